// The effects boards' driver binding and board vocabulary: which drivers
// load (newer or older open entry, missing optional entries), the guarded
// calls of missing entries, the load's log lines, the simulated board count
// and model, and the tables of standard codes, pixel formats and names.

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "core/types/VideoFormatCodes.h"
#include "platform/prompt/PromptCollector.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <dlfcn.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using orvia::CLtvDdrEntries;
using orvia::CLtvDdrLibrary;
using orvia::LtvDdrSettings;

// Settings for the simulated driver build in bin/<folder>.
LtvDdrSettings SimSettings(const std::string& folder, int boards, int vexo2 = 0)
{
    LtvDdrSettings settings;
    settings.programFolder = orvia::test::buildDir() + "/bin";
    settings.simulatedBoards = boards;
    settings.simulatedVexo2 = vexo2;
    if (folder != "effectsboard") {
        // An older driver in the program folder itself.
        settings.programFolder = orvia::test::buildDir() + "/bin/" + folder;
        settings.simulatedBoards = 0;
    }
    return settings;
}

// A lookup that knows every name but the hidden ones (answers a dummy address).
CLtvDdrEntries::Lookup HidingLookup(std::set<std::string> hidden)
{
    return [hidden](const char* name) -> void* {
        static int dummy = 0;
        return hidden.count(name) ? nullptr : &dummy;
    };
}

struct BindCase
{
    const char* label;
    std::set<std::string> hidden;
    bool loads;
    std::string firstMissing;
};

class EffectsBoardBindTable : public testing::TestWithParam<BindCase>
{
};

TEST_P(EffectsBoardBindTable, LoadsWhenEveryRequiredEntryHasOneOfItsNames)
{
    const BindCase& c = GetParam();
    CLtvDdrEntries entries;
    std::string missing;
    EXPECT_EQ(entries.Bind(HidingLookup(c.hidden), &missing), c.loads);
    EXPECT_EQ(missing, c.firstMissing);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EffectsBoardBindTable,
    testing::Values(BindCase{"all", {}, true, ""},
                    BindCase{"older_open", {"LtvDdrOpenDevice62"}, true, ""},
                    BindCase{"no_open", {"LtvDdrOpenDevice62", "LtvDdrOpenDevice"}, false, "LtvDdrOpenDevice62"},
                    BindCase{"older_layer", {"LtvMixSetMixLayer61"}, true, ""},
                    BindCase{"no_layer", {"LtvMixSetMixLayer61", "LtvMixSetMixLayer"}, false, "LtvMixSetMixLayer61"},
                    BindCase{"no_vbi", {"LtvClockGetVbiCount"}, true, ""},
                    BindCase{"no_optionals",
                             {"LtvSdiGetAncPassThrough", "LtvSdiSetAncPassThrough2", "LtvMixSetMatte",
                              "LtvClockGetVbiCountAndTimeFraction"},
                             true, ""},
                    BindCase{"no_transcode", {"LtvGfxTransCodeImage61"}, false, "LtvGfxTransCodeImage61"},
                    BindCase{"first_required", {"LtvDdrQueryNumDevices", "LtvGfxWrite"}, false,
                             "LtvDdrQueryNumDevices"}),
    [](const testing::TestParamInfo<BindCase>& info) { return std::string(info.param.label); });

TEST(EffectsBoardBinding, MissingRequiredEntryStopsTheRequiredListButOptionalsAreStillLookedUp)
{
    std::set<std::string> asked;
    CLtvDdrEntries entries;
    std::string missing;
    static int dummy = 0;
    EXPECT_FALSE(entries.Bind(
        [&asked](const char* name) -> void* {
            asked.insert(name);
            return std::string(name) == "LtvDdrReset" ? nullptr : &dummy;
        },
        &missing));
    EXPECT_EQ(missing, "LtvDdrReset");
    EXPECT_EQ(asked.count("LtvVideoSetStandard"), 0u);
    EXPECT_EQ(asked.count("LtvSdiGetAncPassThrough"), 1u);
    EXPECT_EQ(asked.count("LtvClockGetVbiCount"), 1u);
}

TEST(EffectsBoardBinding, AMissingEntryAnswersNotImplemented)
{
    CLtvDdrEntries entries;
    int64_t count = 0;
    EXPECT_EQ(entries.ClockGetVbiCount(nullptr, &count), orvia::E_NOTIMPL);
    int32_t devices = 0;
    EXPECT_EQ(entries.QueryNumDevices(&devices), orvia::E_NOTIMPL);
}

class EffectsBoardLibraryTest : public testing::Test
{
protected:
    void TearDown() override { CLtvDdrLibrary::Process().UnloadLeitchLibraries(); }
    orvia::test::LogCapture log;
};

TEST_F(EffectsBoardLibraryTest, SimulatedDriverLoadsOnceAndCountsItsBoards)
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    EXPECT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 2)), orvia::S_OK);
    EXPECT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 2)), orvia::S_OK);
    EXPECT_EQ(library.CountVexoBoards(SimSettings("effectsboard", 2)), 2);
    EXPECT_FALSE(library.UsesJitLibrary()) << "no plug-in titled Rondel Vexo";
    EXPECT_EQ(log.Count("SplashScreen", "loaded successfully"), 1u);
}

TEST_F(EffectsBoardLibraryTest, OlderDriverLoadsAndItsMissingVbiCountAnswersNotImplemented)
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    ASSERT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard-older", 0)), orvia::S_OK);
    EXPECT_STREQ(library.Entries().BoundName(CLtvDdrEntries::kOpenDevice), "LtvDdrOpenDevice");
    int64_t count = 0;
    EXPECT_EQ(library.Entries().ClockGetVbiCount(nullptr, &count), orvia::E_NOTIMPL);
    std::string version = "kept";
    EXPECT_EQ(library.GetLtvDdrVersion(&version), orvia::E_NOTIMPL) << "the older driver does not tell its version";
    EXPECT_EQ(version, "kept");
}

TEST_F(EffectsBoardLibraryTest, VersionTextWritesTheBuildAsItsLastNumber)
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    std::string version;
    EXPECT_EQ(library.GetLtvDdrVersion(&version), orvia::E_NOTIMPL) << "nothing loaded";
    ASSERT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 1)), orvia::S_OK);
    EXPECT_EQ(library.GetLtvDdrVersion(nullptr), orvia::E_POINTER);
    ASSERT_EQ(library.GetLtvDdrVersion(&version), orvia::S_OK);
    EXPECT_EQ(version, "6.1.104");
}

TEST_F(EffectsBoardLibraryTest, DriverWithoutAnOpenEntryFailsAndSaysSo)
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    EXPECT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard-broken", 0)), CLtvDdrLibrary::kProcNotFound);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(log.Count("SplashScreen", "One or more functions not found in "), 1u);
    EXPECT_EQ(log.Count("SplashScreen", "(err=8007007f)"), 1u);
    EXPECT_EQ(library.CountVexoBoards(SimSettings("effectsboard-broken", 0)), 0);
}

TEST_F(EffectsBoardLibraryTest, NoDriverInTheProgramFolderLeavesNoBoards)
{
    LtvDdrSettings settings;
    settings.programFolder = orvia::test::buildDir() + "/no-such-folder";
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    EXPECT_EQ(library.LoadLtvDdrLibrary(settings), CLtvDdrLibrary::kModuleNotFound);
    EXPECT_EQ(log.Count("SplashScreen", "Error 8007007e when loading LtvDdr.so"), 1u);
    EXPECT_EQ(library.CountVexoBoards(settings), 0);
}

TEST_F(EffectsBoardLibraryTest, UnloadedDriverAnswersNotImplementedUntilLoadedAgain)
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    ASSERT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 1)), orvia::S_OK);
    library.UnloadLeitchLibraries();
    int32_t count = -1;
    EXPECT_EQ(library.QueryNumDevices(&count), orvia::E_NOTIMPL);
    ASSERT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 1)), orvia::S_OK);
    EXPECT_EQ(library.QueryNumDevices(&count), orvia::S_OK);
    EXPECT_EQ(count, 1);
}

TEST_F(EffectsBoardLibraryTest, DriverThatThrowsOnTheCountLosesTheEntryAndTellsTheOperatorOnce)
{
    orvia::PromptCollector prompts;
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    ASSERT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 1)), orvia::S_OK);
    auto set = reinterpret_cast<void (*)(const char*, long long)>(
        dlsym(dlopen((orvia::test::buildDir() + "/bin/effectsboard/LtvDdr.so").c_str(), RTLD_NOW | RTLD_NOLOAD),
              "ltvSimSet"));
    ASSERT_NE(set, nullptr);
    set("query_throws", 1);
    EXPECT_EQ(library.CountVexoBoards(SimSettings("effectsboard", 1)), 0);
    EXPECT_EQ(library.CountVexoBoards(SimSettings("effectsboard", 1)), 0);
    set("query_throws", 0);
    EXPECT_FALSE(library.Entries().Has(CLtvDdrEntries::kQueryNumDevices));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text.toStdString(), "Error loading LtvDdr.so\nCannot query number of devices");
}

TEST_F(EffectsBoardLibraryTest, SecondModelIsToldByItsStreamKind)
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    ASSERT_EQ(library.LoadLtvDdrLibrary(SimSettings("effectsboard", 2, 1)), orvia::S_OK);
    const CLtvDdrEntries& entries = library.Entries();
    for (int32_t index = 0; index < 2; ++index) {
        LtvDevice device = nullptr;
        ASSERT_EQ(entries.OpenDevice(index, &device), orvia::S_OK);
        int32_t streams = -1;
        ASSERT_EQ(entries.QueryNumStreams(device, LTV_STREAM_SECOND_MODEL, &streams), orvia::S_OK);
        LtvSystemInfo info{};
        info.size = sizeof info;
        ASSERT_EQ(entries.GetSystemInfo(device, &info), orvia::S_OK);
        EXPECT_EQ(streams != 0 ? "Vexo2" : "Vexo", orvia::GetVexoModelName(info.boardId).toStdString());
        EXPECT_EQ(entries.ObjDereference(device), orvia::S_OK);
    }
}

struct WordCase
{
    int32_t word;
    int32_t code;
    int32_t back;
};

class EffectsBoardStandardWords : public testing::TestWithParam<WordCase>
{
};

TEST_P(EffectsBoardStandardWords, MapToTheBoardCodeAndBack)
{
    EXPECT_EQ(orvia::BoardCodeFromStandardWord(GetParam().word), GetParam().code);
    if (GetParam().code >= 0) {
        EXPECT_EQ(orvia::StandardWordFromBoardCode(GetParam().code), GetParam().back);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, EffectsBoardStandardWords,
                         testing::Values(WordCase{0, 525, 528}, WordCase{528, 525, 528}, WordCase{1, 625, 785},
                                         WordCase{785, 625, 785}, WordCase{2, 159, 530}, WordCase{3, 359, 547},
                                         WordCase{274, 160, 274}, WordCase{291, 360, 291}, WordCase{786, 150, 786},
                                         WordCase{803, 350, 803}, WordCase{1586, 225, 1586},
                                         WordCase{1842, 224, 1842}, WordCase{2098, 223, 2098},
                                         WordCase{4, -1, -1}, WordCase{529, -1, -1}));

TEST(EffectsBoardVocabulary, UnknownCodesMapBackToNothing)
{
    EXPECT_EQ(orvia::StandardWordFromBoardCode(229), -1);
    EXPECT_EQ(orvia::StandardWordFromBoardCode(0), -1);
}

TEST(EffectsBoardVocabulary, BytesPerPixelOfEachFormat)
{
    const std::pair<int32_t, int32_t> table[] = {{0, 4},   {17, 4},  {22, 4},  {1, 3},   {2, 2},   {3, 2},
                                                 {4, 2},   {16, 2},  {21, 2},  {64, 2},  {23, 6},  {128, 8},
                                                 {129, 8}, {260, 1}, {261, 1}, {512, 1}, {513, 2}, {5, 0},
                                                 {-1, 0}};
    for (const auto& [format, bytes] : table)
        EXPECT_EQ(orvia::VexoBytesPerPixel(format), bytes) << "format " << format;
    for (int32_t format : {16, 17, 21, 260, 261, 512, 513})
        EXPECT_TRUE(orvia::IsVexoNativeFormat(format)) << format;
    for (int32_t format : {0, 1, 22, 23, 128})
        EXPECT_FALSE(orvia::IsVexoNativeFormat(format)) << format;
}

TEST(EffectsBoardVocabulary, ModelAndObjectNames)
{
    EXPECT_EQ(orvia::GetVexoModelName(0x965610B5u), "Vexo");
    EXPECT_EQ(orvia::GetVexoModelName(0x777711E8u), "Vexo2");
    EXPECT_EQ(orvia::GetVexoModelName(0), "Unknown");
    const std::pair<int32_t, const char*> names[] = {{1, "Vexo Clip"},      {2, "Vexo Clip"},
                                                     {4, "Vexo Video Mix"}, {6, "Vexo Video Mix"},
                                                     {7, "Vexo Video Mix"}, {8, "Vexo Video Mix"},
                                                     {5, "Vexo DVE"},       {21, "Vexo Audio Mix"},
                                                     {3, "Vexo Stream"},    {0, "Vexo Stream"}};
    for (const auto& [type, name] : names)
        EXPECT_EQ(orvia::GetVexoObjectName(type).toStdString(), name) << type;
}

TEST(EffectsBoardVocabulary, StandardPropertiesAndLookups)
{
    orvia::VexoStandardInfo info;
    ASSERT_TRUE(orvia::GetVexoStandardInfo(525, &info));
    EXPECT_EQ(info.width, 720);
    EXPECT_EQ(info.height, 486);
    EXPECT_EQ(info.samplesPerLine, 858);
    EXPECT_EQ(info.linesPerField, 2);
    EXPECT_FALSE(info.hd);
    ASSERT_TRUE(orvia::GetVexoStandardInfo(224, &info));
    EXPECT_EQ(info.height, 1080);
    EXPECT_EQ(info.samplesPerLine, 2750);
    EXPECT_TRUE(info.hd);
    EXPECT_EQ(info.linesPerField, 1);
    ASSERT_TRUE(orvia::GetVexoStandardInfo(325, &info));
    EXPECT_EQ(info.samplesPerLine, 0) << "no value given for this code";
    EXPECT_FALSE(orvia::GetVexoStandardInfo(999, &info));

    EXPECT_TRUE(orvia::IsSDFormatCode(626));
    EXPECT_FALSE(orvia::IsSDFormatCode(159));
    EXPECT_DOUBLE_EQ(orvia::FormatCodeFrameRate(359), 60000.0 / 1001.0);
    EXPECT_DOUBLE_EQ(orvia::FormatCodeFrameRate(626), 25.0);
    EXPECT_DOUBLE_EQ(orvia::FormatCodeFrameRate(1), 0.0);
    EXPECT_EQ(orvia::FormatCodeLineWidth(330), 1280);
    EXPECT_EQ(orvia::FormatCodeLineWidth(229), 1920);
    EXPECT_EQ(orvia::FormatCodeLineWidth(529), 720);
    EXPECT_EQ(orvia::FormatCodeLineWidth(7), 0);
}

} // namespace
