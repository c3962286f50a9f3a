// The canvas view's selection object: the statements its key-downs record,
// the keys and characters its members send to the view, commands by name,
// and its members as scripts call them (the default member, conversions).

#include "macros/MacroSupport.h"
#include "macros/selection/Selection.h"
#include "macros/selection/SelectionKeys.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::macros::CSelection;
using orvia::test::CMacroTestRoot;
using orvia::test::CRecordingShotBox;
using orvia::test::MacroHostFixture;
using orvia::views::SelectionKeyState;

SelectionKeyState Keys(bool ctrl, bool alt, bool shift, bool capsLock = false)
{
    SelectionKeyState state;
    state.ctrl = ctrl;
    state.alt = alt;
    state.shift = shift;
    state.capsLock = capsLock;
    return state;
}

TEST(SelectionKeyStatements, EachKeyDownAsTheStatementThatReplaysIt)
{
    const struct
    {
        const char* prefix;
        uint32_t key;
        uint32_t repeat;
        uint32_t flags;
        SelectionKeyState state;
        const char* statement;
    } cases[] = {
        {"", 9, 3, 0, {}, "Selection.Tab , 2\r\n"},
        {"", 9, 1, 0, {}, "Selection.Tab \r\n"},
        {"ActiveCanvas", 37, 1, 0, Keys(true, false, true), "ActiveCanvas.Selection.Left scCtrlShift\r\n"},
        {"", 8, 2, 0, Keys(false, true, false), "Selection.Backspace scAlt, 1\r\n"},
        {"", 27, 4, 0, {}, "Selection.Escape \r\n"},
        {"", 13, 1, 0, Keys(true, true, true), "Selection.NewLine scCtrlAltShift\r\n"},
        {"", 13, 1, orvia::macros::kExtendedKeyFlag, {}, ""},
        {"", 16, 1, 0, Keys(false, false, true), ""},
        {"", 17, 1, 0, {}, ""},
        {"", 18, 1, 0, {}, ""},
        {"", 20, 1, 0, {}, ""},
        {"", 144, 1, 0, {}, ""},
        {"", 'A', 3, 0, {}, "Selection = \"aaa\"\r\n"},
        {"", 'A', 1, 0, Keys(false, false, false, true), "Selection = \"A\"\r\n"},
        {"", 'A', 1, 0, Keys(false, false, true, true), "Selection = \"a\"\r\n"},
        {"", '5', 1, 0, Keys(false, false, true, true), "Selection = \"%\"\r\n"},
        {"", 0xDE, 2, 0, Keys(false, false, true), "Selection = \"\"\"\"\"\"\r\n"},
        {"", 0xDE, 1, 0, {}, "Selection = \"'\"\r\n"},
        {"", 0x70, 2, 0, {}, "Selection = \"  \"\r\n"},
        {"", 'Q', 1, 0, Keys(false, true, false), "Selection = \" \"\r\n"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(orvia::macros::SelectionKeyStatement(QString::fromLatin1(row.prefix), row.key, row.repeat, row.flags,
                                                       row.state),
                  QString::fromLatin1(row.statement))
            << "key " << row.key << " repeat " << row.repeat;
    }
}

// The view as a selection object drives it: what reached it, in order.
class FakeSelectionTarget : public orvia::views::ISelectionTarget
{
public:
    void SendSelectionKey(uint32_t virtualKey, uint32_t repeat, const SelectionKeyState& modifiers,
                          const QString& text) override
    {
        events.append(QStringLiteral("key %1 x%2%3%4%5 '%6'")
                          .arg(virtualKey)
                          .arg(repeat)
                          .arg(modifiers.ctrl ? QStringLiteral(" ctrl") : QString())
                          .arg(modifiers.alt ? QStringLiteral(" alt") : QString())
                          .arg(modifiers.shift ? QStringLiteral(" shift") : QString())
                          .arg(text));
    }
    void SendSelectionCharacter(char16_t character) override
    {
        events.append(QStringLiteral("char %1").arg(static_cast<int>(character)));
    }
    void TypeUnicodeCharacter(char16_t character) override
    {
        events.append(QStringLiteral("unicode %1").arg(static_cast<int>(character)));
    }
    void SendSelectionCommand(uint32_t command) override { events.append(QStringLiteral("command %1").arg(command)); }
    bool SelectionCommandState(uint32_t command, bool* enabled, bool* checked) override
    {
        if (command != kTwoState)
            return false;
        *enabled = twoStateEnabled;
        *checked = twoStateChecked;
        return true;
    }

    static constexpr uint32_t kOneShot = 32794;
    static constexpr uint32_t kTwoState = 32964;
    bool twoStateEnabled = true;
    bool twoStateChecked = false;
    QStringList events;
};

// A selection object over the fake view, reached by scripts as "Sel".
class SelectionScript : public ::testing::Test
{
protected:
    SelectionScript() : fixture(root)
    {
        selection = new CSelection(&target);
        selection->RegisterCommand(FakeSelectionTarget::kOneShot, QStringLiteral("Select All Text"));
        selection->RegisterCommand(FakeSelectionTarget::kTwoState, QStringLiteral("Make FullScreen"));
        selection->RegisterCommand(FakeSelectionTarget::kOneShot, QStringLiteral("Another Name"));
        fixture.Site().Engine().AddNamedItem(QStringLiteral("Sel"), selection, false);
    }
    ~SelectionScript() override { selection->Detach(); }

    int32_t Run(const char* statement) { return fixture.host.ExecuteStatement(QString::fromLatin1(statement)); }

    FakeSelectionTarget target;
    CMacroTestRoot root;
    MacroHostFixture fixture;
    CSelection* selection = nullptr;
};

TEST_F(SelectionScript, TextIsTypedKeyByKeyAndReadsEmpty)
{
    ASSERT_EQ(Run("Sel.Text = \"Hi\" & Chr(233)\r\nSel.Text = \"!\""), 0) << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(target.events, QStringList({QStringLiteral("key 72 x0 shift 'H'"), QStringLiteral("key 73 x0 'i'"),
                                          QStringLiteral("char 233"), QStringLiteral("key 49 x0 shift '!'")}));
    target.events.clear();
    ASSERT_EQ(Run("Sel.UnicodeText = ChrW(1488) & \"a\""), 0) << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(target.events, QStringList({QStringLiteral("unicode 1488"), QStringLiteral("unicode 97")}));
    ASSERT_EQ(Run("Orvia.Status \"[\" & Sel.Text & \"][\" & Sel & \"]\" & IsEmpty(Sel.UnicodeText)"), 0)
        << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(root.statuses.last(), QStringLiteral("[][]True"));
}

TEST_F(SelectionScript, KeyMembersTakeTheModifierMaskAndTheRepeatCount)
{
    ASSERT_EQ(Run("Sel.Tab\r\nSel.Left scCtrlShift, 3\r\nSel.NewLine , 2\r\nSel.Delete scAlt\r\nSel.Escape"), 0)
        << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(target.events, QStringList({QStringLiteral("key 9 x0 '\t'"), QStringLiteral("key 37 x3 ctrl shift ''"),
                                          QStringLiteral("key 13 x2 '\r'"), QStringLiteral("key 46 x0 alt ''"),
                                          QStringLiteral("key 27 x0 '\x1b'")}));
    target.events.clear();
    const int32_t result = Run("Sel.Tab \"x\"");
    EXPECT_NE(result, 0);
    EXPECT_TRUE(fixture.host.ErrorText().startsWith(QStringLiteral("Unable to convert to integer")))
        << fixture.host.ErrorText().toStdString();
    EXPECT_TRUE(target.events.isEmpty());
}

TEST_F(SelectionScript, CommandsRunByTheirFirstRegisteredNameAndUnknownNamesDoNothing)
{
    ASSERT_EQ(Run("Sel.Execute \"select all text\"\r\nSel.Execute \"No Such Command\"\r\nSel.Execute \"Another Name\""), 0)
        << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(target.events, QStringList({QStringLiteral("command 32794")}));
    const struct
    {
        bool enabled;
        bool checked;
        const char* statement;
        bool sent;
    } toggles[] = {
        {true, false, "Sel.Toggle \"Make FullScreen\", True", true},
        {true, true, "Sel.Toggle \"Make FullScreen\", True", false},
        {true, true, "Sel.Toggle \"Make FullScreen\", False", true},
        {false, false, "Sel.Toggle \"Make FullScreen\", True", false},
        {true, false, "Sel.Toggle \"Not Registered\", True", false},
        {true, false, "Sel.Toggle \"Select All Text\", True", false},
    };
    for (const auto& row : toggles) {
        target.events.clear();
        target.twoStateEnabled = row.enabled;
        target.twoStateChecked = row.checked;
        ASSERT_EQ(Run(row.statement), 0) << row.statement;
        EXPECT_EQ(target.events.size(), row.sent ? 1 : 0) << row.statement;
    }
}

TEST_F(SelectionScript, RecordsKeysAndCommandsIntoTheRecording)
{
    CRecordingShotBox shotBox;
    orvia::ScopedService<orvia::macros::IMacroShotBox> published(&shotBox);
    shotBox.recording = true;
    EXPECT_EQ(selection->RecordKey(QStringLiteral("ActiveCanvas"), 9, 3, 0, {}), 0);
    EXPECT_EQ(selection->RecordKey(QString(), 16, 1, 0, {}), 0);
    EXPECT_EQ(selection->RecordCommand(FakeSelectionTarget::kOneShot, false, false), 0);
    EXPECT_EQ(selection->RecordCommand(FakeSelectionTarget::kTwoState, true, true), 0);
    EXPECT_EQ(selection->RecordCommand(1, false, false), orvia::macros::kMacroDoesNotExist);
    EXPECT_EQ(shotBox.lines, QStringList({QStringLiteral("ActiveCanvas.Selection.Tab , 2\r\n"),
                                          QStringLiteral("ActiveCanvas.Selection.Execute(\"Select All Text\")\r\n"),
                                          QStringLiteral("ActiveCanvas.Selection.Toggle \"Make FullScreen\", true\r\n")}));
    shotBox.recording = false;
    EXPECT_EQ(selection->RecordKey(QString(), 9, 1, 0, {}), orvia::macros::kMacroNotRecording);
}

TEST(Selection, ADetachedObjectReachesNoViewAndImportTextTypesTheFilesLines)
{
    FakeSelectionTarget target;
    auto* selection = new CSelection(&target);
    selection->AddRef(); // a script's reference
    EXPECT_FALSE(selection->ImportText(QStringLiteral("/nonexistent/lines.txt")));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("ab\n\nC\n");
    file.close();
    EXPECT_TRUE(selection->ImportText(file.fileName()));
    EXPECT_EQ(target.events, QStringList({QStringLiteral("key 65 x0 'a'"), QStringLiteral("key 66 x0 'b'"),
                                          QStringLiteral("key 67 x0 shift 'C'")}))
        << "the empty line types nothing";
    target.events.clear();
    selection->Detach();
    selection->SetText(QStringLiteral("x"));
    selection->Execute(QStringLiteral("Select All Text"));
    EXPECT_TRUE(target.events.isEmpty());
    selection->Release();
}

} // namespace
