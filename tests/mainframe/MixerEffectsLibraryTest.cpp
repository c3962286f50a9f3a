// The SD mixer library wrapper over a table of entries (the names a library
// exports) and over the program's own simulated mixer library, loaded from
// bin/sdmixer by the setting "Simulated SD Mixer".

#include "mainframe/MixerEffectsLibrary.h"
#include "mainframe/sdmixer/SDMixerAbi.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using orvia::CMixerEffectsLibrary;

struct MixerTableCalls
{
    int reads = 0;
    uint32_t registerValue = 0;
    int32_t readAnswer = 0;
    std::set<std::string> capabilities{"Pause", "Schedule"};
    uint32_t lastHeaderWord = 0;
};
MixerTableCalls g_mixerCalls;

int32_t TableCreate(uintptr_t* effects, const uint32_t* header)
{
    *effects = 7;
    g_mixerCalls.lastHeaderWord = header[13];
    return 0;
}
int32_t TableAddEffect(uintptr_t, int32_t) { return 0; }
int32_t TableAddFields(uintptr_t, int32_t, int32_t, const OrviaSDMixerField*) { return 0; }
int32_t TableSend(uintptr_t) { return ORVIA_SDMIXER_OUT_OF_MEMORY; }
int32_t TableDelete(uintptr_t) { return 0; }
int32_t TableReset() { return 0; }
int32_t TableRead(int32_t, uint32_t* value)
{
    ++g_mixerCalls.reads;
    *value = g_mixerCalls.registerValue;
    return g_mixerCalls.readAnswer;
}
int32_t TableValue(uint32_t) { return 0; }
int32_t TableCapability(const char* name) { return g_mixerCalls.capabilities.count(name) ? 1 : 0; }

class TableModule : public CMixerEffectsLibrary::IModule
{
public:
    explicit TableModule(std::map<std::string, void*> entries, int* freed) : m_entries(std::move(entries)), m_freed(freed)
    {
    }
    ~TableModule() override { ++*m_freed; }
    void* Symbol(const char* name) const override
    {
        auto found = m_entries.find(name);
        return found == m_entries.end() ? nullptr : found->second;
    }
    std::string Path() const override { return "table"; }

private:
    std::map<std::string, void*> m_entries;
    int* m_freed;
};

std::map<std::string, void*> FullMixerTable()
{
    return {
        {"SDMixerCreateEffects", reinterpret_cast<void*>(&TableCreate)},
        {"SDMixerAddEffect", reinterpret_cast<void*>(&TableAddEffect)},
        {"SDMixerAddFields", reinterpret_cast<void*>(&TableAddFields)},
        {"SDMixerSendEffects", reinterpret_cast<void*>(&TableSend)},
        {"SDMixerDeleteEffects", reinterpret_cast<void*>(&TableDelete)},
        {"SDMixerReset", reinterpret_cast<void*>(&TableReset)},
        {"SDMixerReadRegister", reinterpret_cast<void*>(&TableRead)},
        {"SDMixerWriteRegister", reinterpret_cast<void*>(&TableValue)},
        {"SDMixerTimeCode", reinterpret_cast<void*>(&TableValue)},
        {"SDMixerSchedule", reinterpret_cast<void*>(&TableValue)},
        {"SDMixerCancel", reinterpret_cast<void*>(&TableValue)},
        {"SDMixerResume", reinterpret_cast<void*>(&TableValue)},
        {"SDMixerPause", reinterpret_cast<void*>(&TableValue)},
        {"SDMixerCapability", reinterpret_cast<void*>(&TableCapability)},
    };
}

class MixerEffectsLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { g_mixerCalls = MixerTableCalls(); }

    CMixerEffectsLibrary::ModuleOpener Opener(std::map<std::string, void*> entries)
    {
        return [this, entries](std::string*) {
            ++m_opened;
            return std::make_unique<TableModule>(entries, &m_freed);
        };
    }
    CMixerEffectsLibrary::ModuleOpener OpenerWithout(const char* name)
    {
        auto entries = FullMixerTable();
        entries.erase(name);
        return Opener(entries);
    }

    int m_opened = 0;
    int m_freed = 0;
};

TEST_F(MixerEffectsLibraryTest, EachRequiredEntryMissingRefusesAndFreesTheLibraryAndTheNextUseTriesAgain)
{
    for (int entry = 0; entry < CMixerEffectsLibrary::kRequiredEntries; ++entry) {
        SCOPED_TRACE(CMixerEffectsLibrary::kEntryNames[entry]);
        m_opened = m_freed = 0;
        CMixerEffectsLibrary library(OpenerWithout(CMixerEffectsLibrary::kEntryNames[entry]));
        EXPECT_FALSE(library.Load());
        EXPECT_FALSE(library.IsAvailable());
        EXPECT_EQ(m_opened, 2);
        EXPECT_EQ(m_freed, 2);
    }
}

TEST_F(MixerEffectsLibraryTest, ALibraryWithoutPauseLoadsAndCannotPause)
{
    CMixerEffectsLibrary library(OpenerWithout("SDMixerPause"));
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.Load());
    EXPECT_EQ(m_opened, 1);
    EXPECT_FALSE(library.CanPause());
    EXPECT_EQ(library.Capability(orvia::ISDMixerLibrary::kPauseCapability), 0);
    EXPECT_TRUE(library.CanSchedule());
}

TEST_F(MixerEffectsLibraryTest, EnabledZeroMakesBothCapabilitiesFalse)
{
    CMixerEffectsLibrary library(Opener(FullMixerTable()), 0);
    ASSERT_TRUE(library.Load());
    EXPECT_FALSE(library.CanPause());
    EXPECT_FALSE(library.CanSchedule());
    library.SetEnabled(1);
    EXPECT_TRUE(library.CanPause());
    EXPECT_TRUE(library.CanSchedule());
    g_mixerCalls.capabilities.clear();
    EXPECT_FALSE(library.CanPause());
}

TEST_F(MixerEffectsLibraryTest, InputBitsComeFromRegisterZeroAndAnInputOutsideTheThreeIsRefusedUnread)
{
    CMixerEffectsLibrary library(Opener(FullMixerTable()));
    ASSERT_TRUE(library.Load());
    g_mixerCalls.registerValue = 0b101;
    bool bit = false;
    EXPECT_EQ(library.GetInputBit(3, &bit), CMixerEffectsLibrary::kBadArgument);
    EXPECT_EQ(library.GetInputBit(-1, &bit), CMixerEffectsLibrary::kBadArgument);
    EXPECT_EQ(g_mixerCalls.reads, 0);
    EXPECT_EQ(library.GetInputBit(0, nullptr), CMixerEffectsLibrary::kNullOutput);
    const bool expected[] = {true, false, true};
    for (int input = 0; input < 3; ++input) {
        EXPECT_EQ(library.GetInputBit(input, &bit), 0);
        EXPECT_EQ(bit, expected[input]) << input;
    }
    // A failed read still gives the value read (the answer is not looked at).
    g_mixerCalls.readAnswer = 5;
    EXPECT_EQ(library.GetInputBit(2, &bit), 0);
}

TEST_F(MixerEffectsLibraryTest, ControlBitIsBitThreeAndAFailedReadLeavesTheOutput)
{
    CMixerEffectsLibrary library(Opener(FullMixerTable()));
    ASSERT_TRUE(library.Load());
    bool bit = false;
    EXPECT_EQ(library.GetControlBit(4, nullptr), CMixerEffectsLibrary::kBadArgument);
    g_mixerCalls.registerValue = 0x8;
    EXPECT_EQ(library.GetControlBit(4, &bit), 0);
    EXPECT_TRUE(bit);
    g_mixerCalls.registerValue = 0;
    g_mixerCalls.readAnswer = 9;
    EXPECT_EQ(library.GetControlBit(0, &bit), 9);
    EXPECT_TRUE(bit);
}

TEST_F(MixerEffectsLibraryTest, OptionalEntriesMissingGiveTheirStatedAnswers)
{
    auto entries = FullMixerTable();
    entries.erase("SDMixerSchedule");
    entries.erase("SDMixerReadRegister");
    entries.erase("SDMixerCapability");
    CMixerEffectsLibrary library(Opener(entries));
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(library.Schedule(1), CMixerEffectsLibrary::kScheduleMissing);
    bool bit = true;
    EXPECT_EQ(library.GetControlBit(0, &bit), 0);
    EXPECT_FALSE(bit);
    EXPECT_EQ(library.GetInputBit(1, &bit), 0);
    EXPECT_FALSE(bit);
    EXPECT_FALSE(library.CanSchedule());
    EXPECT_FALSE(library.CanPause());
}

TEST_F(MixerEffectsLibraryTest, CreateEffectsKeepsTheHeaderAndSendPassesTheBoardsAnswer)
{
    CMixerEffectsLibrary library(Opener(FullMixerTable()));
    ASSERT_TRUE(library.Load());
    orvia::SDMixEffectHeader header{};
    header[13] = 99;
    orvia::ISDMixerLibrary::Handle effects = 0;
    EXPECT_EQ(library.CreateEffects(header, &effects), 0);
    EXPECT_EQ(effects, 7u);
    EXPECT_EQ(g_mixerCalls.lastHeaderWord, 99u);
    EXPECT_EQ(library.LastEffectHeader()[13], 99u);
    EXPECT_EQ(library.SendEffects(effects), orvia::ISDMixerLibrary::kOutOfMemory);
}

TEST(MixerEffectsSimulated, TheSimulatedMixerLoadsByTheSettingAndPlaysAnEffectSet)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const std::string program = CLogger::ProgramFolder();
    CLogger::SetProgramFolder(orvia::test::buildDir() + "/bin");
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Mixer"), 1);
    CMixerEffectsLibrary library(CMixerEffectsLibrary::FromSettings());
    const bool loaded = library.Load();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Mixer"), 0);
    CLogger::SetProgramFolder(program);
    ASSERT_TRUE(loaded);

    orvia::ISDMixerLibrary::Handle effects = 0;
    ASSERT_EQ(library.CreateEffects(orvia::SDMixEffectHeader{}, &effects), 0);
    EXPECT_EQ(library.AddEffect(effects, 3), 0);
    orvia::SDMixFieldRecord fields[2];
    EXPECT_EQ(library.AddFields(effects, 0, 2, fields), 0);
    EXPECT_EQ(library.SendEffects(effects), 0);
    EXPECT_TRUE(library.CanSchedule());
    EXPECT_TRUE(library.CanPause());
    EXPECT_EQ(library.Schedule(5), 0);
    EXPECT_EQ(library.DeleteEffects(effects), 0);
    EXPECT_NE(library.DeleteEffects(effects), 0);
}

TEST(MixerEffectsSimulated, WithoutTheSettingAMissingPlugInLibraryIsNotLoaded)
{
    orvia::test::TempDir program;
    const std::string saved = CLogger::ProgramFolder();
    CLogger::SetProgramFolder(program.path());
    CMixerEffectsLibrary library(CMixerEffectsLibrary::FromSettings());
    EXPECT_FALSE(library.Load());
    CLogger::SetProgramFolder(saved);
}

} // namespace
