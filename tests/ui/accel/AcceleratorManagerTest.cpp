// The shortcut manager: its combinations and their refusals, the stored
// form, the settings round trip (built-in keys never stored, a value with no
// header or a malformed one changes nothing, unknown commands skipped),
// "Reset All", copies, and the table it builds for its window.

#include "ui/accel/AcceleratorManager.h"

#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/accel/KeyNames.h"
#include "ui/accel/KeyboardValue.h"

#include <gtest/gtest.h>

namespace {

using orvia::ui::AccelTableEntry;
using orvia::ui::kAccelAlt;
using orvia::ui::kAccelControl;
using orvia::ui::kAccelShift;
using orvia::ui::kAccelVirtKey;

constexpr uint8_t kManagerCtrl = kAccelVirtKey | kAccelControl;
constexpr uint16_t kSave = 57603;
constexpr uint16_t kOpen = 57601;
const QString kShortcutTestKey = QStringLiteral("Shortcut Test");

class FakeWindow : public orvia::ui::IAcceleratorWindow
{
public:
    std::vector<AccelTableEntry> GetAcceleratorTable() const override { return table; }
    bool ReplaceAcceleratorTable(std::vector<AccelTableEntry> replaced) override
    {
        if (refuse)
            return false;
        table = std::move(replaced);
        return true;
    }
    QString GetCommandPrompt(uint16_t command) const override
    {
        return command == kSave ? QStringLiteral("Save the active message\nSave the message under its own name")
                                : QString();
    }

    std::vector<AccelTableEntry> table;
    bool refuse = false;
};

class AcceleratorManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_store.DeleteKey(kShortcutTestKey);
        m_store.CreateKey(kShortcutTestKey);
    }
    // The suites that run after these in the same program get their prompts again.
    void TearDown() override { orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless); }

    // Save with locked Ctrl+S and its own F2; Open with Ctrl+O.
    void Fill(CAcceleratorManager& manager)
    {
        ASSERT_TRUE(manager.SetAccel(kManagerCtrl, kSave, 'S', QStringLiteral("Save"), true));
        ASSERT_TRUE(manager.SetAccel(kAccelVirtKey, kSave, 0x71, QStringLiteral("Save"), false));
        ASSERT_TRUE(manager.SetAccel(kManagerCtrl, kOpen, 'O', QStringLiteral("Open"), false));
    }

    static std::vector<CAccelsOb> Keys(const CAcceleratorManager& manager, uint16_t command)
    {
        const CCmdAccelOb* found = manager.Find(command);
        return found ? found->GetAccels() : std::vector<CAccelsOb>{};
    }

    CRegistryStore& m_store = orvia::ServiceOrDefault<CRegistryStore>();
    bool m_wasHeadless = false;
};

TEST_F(AcceleratorManager, SetAccelRefusesDoubleKeysAndNamesOfOtherCommands)
{
    CAcceleratorManager manager;
    EXPECT_TRUE(manager.SetAccel(kManagerCtrl, kSave, 'S', QStringLiteral("Save"), false));
    EXPECT_FALSE(manager.SetAccel(kManagerCtrl, kSave, 'S', QStringLiteral("Save"), false)) << "Ctrl+S twice";
    EXPECT_FALSE(manager.SetAccel(kManagerCtrl, kOpen, 'O', QStringLiteral("Save"), false)) << "one name, two commands";
    EXPECT_FALSE(manager.SetAccel(kManagerCtrl, kSave, 'W', QStringLiteral("Store"), false)) << "a second name";
    EXPECT_EQ(Keys(manager, kSave).size(), 1u);
    EXPECT_EQ(manager.Find(kOpen), nullptr);
}

TEST_F(AcceleratorManager, PackedFormAndKeyTexts)
{
    const CAccelsOb ctrlShiftF5(kManagerCtrl | kAccelShift, 0x74, false);
    EXPECT_EQ(ctrlShiftF5.Pack(), 0x020D0074u);
    EXPECT_EQ(CAccelsOb::Unpack(0x020D0074u), ctrlShiftF5);
    EXPECT_TRUE(CAccelsOb::Unpack(0x01090041u).IsLocked());
    EXPECT_FALSE(CAccelsOb::Unpack(0x03090041u).IsLocked()) << "only 1 marks a lock";

    const struct
    {
        CAccelsOb accel;
        const char* text;
    } cases[] = {
        {ctrlShiftF5, "Ctrl+Shift+F5"},
        {CAccelsOb(kManagerCtrl | kAccelAlt | kAccelShift, 'K', false), "Ctrl+Alt+Shift+K"},
        {CAccelsOb(kAccelVirtKey, 0x63, false), "NUMPAD3"},
        {CAccelsOb(kAccelVirtKey, 0x0D, false), "RETURN"},
        {CAccelsOb(kAccelVirtKey, 0x87, false), "F24"},
        {CAccelsOb(kManagerCtrl, 0, false), ""},
        {CAccelsOb(kManagerCtrl, 0xBA, false), "Ctrl+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accel.GetString(), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(AcceleratorManager, BuiltInKeysSurviveResetDeleteAndLoadAndAreNeverStored)
{
    CAcceleratorManager manager;
    Fill(manager);
    EXPECT_FALSE(manager.DeleteAccel(kAccelVirtKey, kSave, 0x71)) << "a locked key comes first";
    EXPECT_FALSE(manager.DeleteEntry(kSave));
    EXPECT_TRUE(manager.DeleteAccel(kManagerCtrl, kOpen, 'O'));
    EXPECT_FALSE(manager.DeleteAccel(kManagerCtrl, kOpen, 'O'));
    manager.SetRegistryKey(kShortcutTestKey);
    ASSERT_TRUE(manager.Write());
    std::vector<orvia::ui::StoredCommandKeys> stored;
    ASSERT_EQ(orvia::ui::ReadKeyboardValue(*m_store.GetBinary(kShortcutTestKey, CAcceleratorManager::kValueName), stored),
              orvia::ui::KeyboardValueRead::Commands);
    ASSERT_EQ(stored.size(), 1u) << "Open has no keys left";
    EXPECT_EQ(stored[0].command, kSave);
    EXPECT_EQ(stored[0].accels, (std::vector<CAccelsOb>{CAccelsOb(kAccelVirtKey, 0x71, false)}));

    manager.Default();
    EXPECT_EQ(Keys(manager, kSave), (std::vector<CAccelsOb>{CAccelsOb(kManagerCtrl, 'S', true)}))
        << "without defaults a reset keeps only the locked keys";
    ASSERT_TRUE(manager.Load(kShortcutTestKey));
    EXPECT_EQ(Keys(manager, kSave),
              (std::vector<CAccelsOb>{CAccelsOb(kManagerCtrl, 'S', true), CAccelsOb(kAccelVirtKey, 0x71, false)}));
}

TEST_F(AcceleratorManager, ResetAllGoesBackToTheSavedDefaults)
{
    CAcceleratorManager manager;
    Fill(manager);
    EXPECT_TRUE(manager.SetDefault());
    EXPECT_FALSE(manager.SetDefault()) << "once only";
    manager.Find(kOpen)->RemoveUnlocked();
    manager.Find(kOpen)->Add(CAccelsOb(kManagerCtrl, 'P', false));
    manager.Default();
    EXPECT_EQ(Keys(manager, kOpen), (std::vector<CAccelsOb>{CAccelsOb(kManagerCtrl, 'O', false)}));
    EXPECT_EQ(Keys(manager, kSave).front(), CAccelsOb(kManagerCtrl, 'S', true));
}

TEST_F(AcceleratorManager, LoadChangesNothingForValuesWithoutHeaderOrCutShort)
{
    const auto words = [](std::vector<uint32_t> w) {
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(w.size()), 0};
        for (uint32_t word : w)
            for (int s = 0; s < 32; s += 8)
                bytes.push_back(static_cast<uint8_t>(word >> s));
        return bytes;
    };
    const struct
    {
        const char* name;
        std::vector<uint8_t> value;
        bool loads;
    } cases[] = {
        {"no header mark", words({0x0001FFFE, 0x00010000u | kOpen, 0x02090050}), true},
        {"no commands", words({0x0000FFFF}), true},
        {"unknown command skipped", words({0x0001FFFF, 0x00010000u | 4242, 0x02090050}), true},
        {"a key beyond the end", words({0x0001FFFF, 0x00020000u | kOpen, 0x02090050}), false},
        {"a command beyond the end", words({0x0002FFFF, 0x00010000u | kOpen, 0x02090050}), false},
        {"fewer words than counted", {9, 0, 0xFF, 0xFF, 1, 0}, false},
        {"longer than 4096 bytes", std::vector<uint8_t>(4097, 0), false},
    };
    for (const auto& c : cases) {
        CAcceleratorManager manager;
        Fill(manager);
        m_store.SetBinary(kShortcutTestKey, CAcceleratorManager::kValueName, c.value);
        EXPECT_EQ(manager.Load(kShortcutTestKey), c.loads) << c.name;
        EXPECT_EQ(Keys(manager, kOpen), (std::vector<CAccelsOb>{CAccelsOb(kManagerCtrl, 'O', false)})) << c.name;
    }
    CAcceleratorManager manager;
    Fill(manager);
    m_store.SetBinary(kShortcutTestKey, CAcceleratorManager::kValueName, words({0x0001FFFF, 0x00010000u | kOpen, 0x02090050}));
    ASSERT_TRUE(manager.Load(kShortcutTestKey));
    EXPECT_EQ(Keys(manager, kOpen), (std::vector<CAccelsOb>{CAccelsOb(kManagerCtrl, 'P', false)}));
    m_store.SetDword(kShortcutTestKey, CAcceleratorManager::kValueName, 7);
    EXPECT_FALSE(manager.Load(kShortcutTestKey)) << "only a binary value is read";
    EXPECT_FALSE(manager.Load(QStringLiteral("No Such Key")));
}

TEST_F(AcceleratorManager, TheWideCountOfLongValuesReadsBack)
{
    std::vector<orvia::ui::StoredCommandKeys> many;
    for (uint16_t id = 1; id <= 300; ++id)
        many.push_back({id, std::vector<CAccelsOb>(220, CAccelsOb(kManagerCtrl, 'A', false))});
    const std::vector<uint8_t> bytes = orvia::ui::WriteKeyboardValue(many);
    ASSERT_GT(bytes.size(), 4096u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    std::vector<orvia::ui::StoredCommandKeys> read;
    EXPECT_EQ(orvia::ui::ReadKeyboardValue(bytes, read), orvia::ui::KeyboardValueRead::Malformed) << "too long";
    many.resize(2);
    ASSERT_EQ(orvia::ui::ReadKeyboardValue(orvia::ui::WriteKeyboardValue(many), read),
              orvia::ui::KeyboardValueRead::Commands);
    EXPECT_EQ(read, many);
}

TEST_F(AcceleratorManager, ACopyIsDeepAndTheWindowTableIsBuiltFromAllKeys)
{
    FakeWindow window;
    window.table = {{kManagerCtrl, 'S', kSave}, {kAccelVirtKey, 0x71, kSave}, {kManagerCtrl, 'O', 4242}};
    CAcceleratorManager manager;
    manager.SetWindow(&window, false);
    manager.CreateDefaultTable(true);
    EXPECT_EQ(manager.GetNames().at(QStringLiteral("Save the message under it")), kSave) << "cut to 25";
    EXPECT_EQ(manager.GetNames().at(QStringLiteral("Orvia Function   1")), 4242);

    CAcceleratorManager copy;
    copy = manager;
    ASSERT_TRUE(copy.SetAccel(kManagerCtrl, kSave, 'W', QStringLiteral("Save the message under it"), false));
    EXPECT_EQ(Keys(manager, kSave).size(), 2u) << "the original is untouched";
    manager = copy;
    ASSERT_TRUE(manager.UpdateWndTable());
    EXPECT_EQ(window.table, (std::vector<AccelTableEntry>{{kManagerCtrl, 'O', 4242},
                                                          {kManagerCtrl, 'S', kSave},
                                                          {kAccelVirtKey, 0x71, kSave},
                                                          {kManagerCtrl, 'W', kSave}}))
        << "command by command, each in its own order";
    window.refuse = true;
    EXPECT_FALSE(manager.UpdateWndTable());
    CAcceleratorManager lone;
    EXPECT_FALSE(lone.UpdateWndTable()) << "no window";
}

TEST_F(AcceleratorManager, AChangedManagerStoresItsKeysWhenItGoes)
{
    {
        CAcceleratorManager manager;
        Fill(manager);
        manager.SetRegistryKey(kShortcutTestKey);
        manager.SetChanged(true);
    }
    CAcceleratorManager reread;
    Fill(reread);
    reread.Find(kOpen)->RemoveUnlocked();
    ASSERT_TRUE(reread.Load(kShortcutTestKey));
    EXPECT_EQ(Keys(reread, kOpen), (std::vector<CAccelsOb>{CAccelsOb(kManagerCtrl, 'O', false)}));
}

} // namespace
