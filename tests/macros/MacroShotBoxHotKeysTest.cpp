// The shot box's hot keys: registration through the program's hot keys,
// a key in use, a key removed or applied unchanged, the short-cuts
// dialog's icon list, and a pressed key running its macro (its edits
// committed first).

#include "macros/MacroDocumentSupport.h"
#include "macros/controls/MacroHotKeyCtrl.h"
#include "macros/grammar/MacroHotKeys.h"
#include "macros/ports/MacroHotKeyKeys.h"
#include "macros/shotbox/MacroShortCuts.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "platform/prompt/PromptCollector.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

using orvia::macros::CMacroShotBox;
using orvia::macros::CShotBoxEntry;
using orvia::macros::IMacroHotKeyKeys;

constexpr uint32_t kCtrlF5 = orvia::macros::kHotKeyControl | 0x74;

// The program's hot keys as the shot box sees them: one key per identifier.
class HotKeyTable : public IMacroHotKeyKeys
{
public:
    Registration RegisterMacroHotKey(int32_t id, uint32_t hotKey) override
    {
        for (const auto& [other, key] : keys) {
            if (other != id && key == hotKey)
                return Registration::InUse;
        }
        keys[id] = hotKey;
        return Registration::Registered;
    }
    void UnregisterMacroHotKey(int32_t id) override { keys.erase(id); }
    std::map<int32_t, uint32_t> keys;
};

class ShotBoxHotKeys : public ::testing::Test
{
protected:
    CShotBoxEntry* Add(const char* name, const char* code)
    {
        shotBox.AddEntry(nullptr, QString::fromLatin1(name), QString(), QString(), 0, 0, QString::fromLatin1(code));
        return shotBox.FindEntry(QString::fromLatin1(name));
    }
    void Select(const CShotBoxEntry* entry)
    {
        for (int index = 0; index < shotBox.EntryCount(); ++index) {
            if (shotBox.EntryAt(index) == entry)
                shotBox.ShowEntry(index);
        }
    }

    orvia::test::MacroDocumentFixture fixture;
    HotKeyTable table;
    orvia::ScopedService<IMacroHotKeyKeys> installed{&table};
    CMacroShotBox shotBox;
};

TEST_F(ShotBoxHotKeys, ASecondMacroOnOneKeyIsRefusedAsInUse)
{
    CShotBoxEntry* first = Add("First", "");
    Select(first);
    shotBox.ApplyShortCut(kCtrlF5, 2);
    EXPECT_TRUE(first->registered);
    EXPECT_EQ(shotBox.List()->currentItem()->text(1), QStringLiteral("Ctrl+F5"));
    orvia::PromptCollector prompts;
    CShotBoxEntry* second = Add("Second", "");
    Select(second);
    shotBox.ApplyShortCut(kCtrlF5, 3);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Hotkey assignment for 'Second' failed: Key is in use"));
    EXPECT_FALSE(second->registered);
    EXPECT_NE(second->hotKeyId, first->hotKeyId);
    EXPECT_EQ(table.keys.at(first->hotKeyId), kCtrlF5);
}

TEST_F(ShotBoxHotKeys, ZeroRemovesTheKeyAndAnUnchangedKeyStillWorks)
{
    CShotBoxEntry* entry = Add("Keyed", "Orvia.Status = \"keyed\"");
    Select(entry);
    shotBox.ApplyShortCut(kCtrlF5, -1);
    const int32_t id = entry->hotKeyId;
    shotBox.ApplyShortCut(kCtrlF5, -1);
    EXPECT_TRUE(entry->registered);
    EXPECT_EQ(table.keys.at(id), kCtrlF5);
    EXPECT_EQ(shotBox.OnHotKey(id), 0);
    EXPECT_EQ(fixture.root.statuses.value(fixture.root.statuses.size() - 1), QStringLiteral("keyed"));
    shotBox.ApplyShortCut(0, -1);
    EXPECT_EQ(table.keys.count(id), 0u);
    EXPECT_EQ(entry->hotKey, 0u);
    EXPECT_EQ(shotBox.OnHotKey(id + 100), orvia::macros::kMacroHotKeyMapping);
}

TEST_F(ShotBoxHotKeys, AnAlteredEntryIsCommittedBeforeItsKeyRunsIt)
{
    CShotBoxEntry* entry = Add("Edited", "Orvia.Status = \"old\"");
    Select(entry);
    shotBox.ApplyShortCut(kCtrlF5, -1);
    shotBox.ScriptEdit()->setPlainText(QStringLiteral("Orvia.Status = \"new\""));
    EXPECT_TRUE(entry->IsAltered());
    EXPECT_EQ(shotBox.OnHotKey(entry->hotKeyId), 0);
    EXPECT_EQ(fixture.root.statuses.value(fixture.root.statuses.size() - 1), QStringLiteral("new"));
}

TEST_F(ShotBoxHotKeys, TheShortCutsDialogListsTheIconsAndAppliesItsKey)
{
    EXPECT_EQ(orvia::macros::ShortCutIconText(0), QStringLiteral("<none>"));
    const char* colours[] = {"Yellow", "Green", "Red", "Aqua", "Black", "White", "Blue", "Gray"};
    for (int index = 1; index <= 8; ++index)
        EXPECT_EQ(orvia::macros::ShortCutIconText(index), QString::fromLatin1(colours[index - 1])) << index;
    CShotBoxEntry* entry = Add("Dialog", "");
    Select(entry);
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = dynamic_cast<orvia::macros::CMacroShortCuts*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int row = 0; row < dialog->IconList()->count(); ++row)
            shown.append(dialog->IconList()->item(row)->text());
        dialog->HotKeyControl()->SetHotKey(0x74, orvia::macros::CMacroHotKeyCtrl::kControlFlag);
        dialog->SelectIcon(3, true);
        dialog->accept();
    });
    shotBox.OnShortCuts();
    ASSERT_EQ(shown.size(), 9);
    EXPECT_EQ(shown.front(), QStringLiteral("<none>"));
    EXPECT_EQ(shown.back(), QStringLiteral("Gray"));
    EXPECT_EQ(entry->hotKey, kCtrlF5);
    EXPECT_TRUE(entry->registered);
}

} // namespace
