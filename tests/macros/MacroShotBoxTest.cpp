// The macro shot box over its catalogue: duplicates, new macros, Clear,
// the Globals tab, deletion and the selection after it, blinking edited
// macros, and edits written back into a document's text.

#include "macros/MacroDocumentSupport.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroIcons.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "support/AnsweringPresenter.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::macros::CMacroShotBox;
using orvia::macros::CShotBoxEntry;
using orvia::test::MacroDocumentFixture;

// Every prompt answered with one button while it lives.
class ShotBoxAnswers
{
public:
    explicit ShotBoxAnswers(int32_t answer) : presenter(std::make_shared<orvia::test::AnsweringPresenter>(answer))
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
    }
    ~ShotBoxAnswers() { orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr); }
    ShotBoxAnswers(const ShotBoxAnswers&) = delete;
    ShotBoxAnswers& operator=(const ShotBoxAnswers&) = delete;
    std::shared_ptr<orvia::test::AnsweringPresenter> presenter;
};

bool ShotBoxIconShown(const CMacroShotBox& shotBox, int index)
{
    return !shotBox.List()->topLevelItem(index)->icon(0).isNull();
}

QStringList ShotBoxNames(const CMacroShotBox& shotBox)
{
    QStringList names;
    for (int index = 0; index < shotBox.EntryCount(); ++index)
        names.append(shotBox.EntryAt(index)->name);
    return names;
}

TEST(MacroShotBox, DuplicatesOfOneDocumentAreRefusedAndOthersReplaced)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    auto* first = fixture.NewDocument(QString());
    auto* second = fixture.NewDocument(QString());
    const struct
    {
        orvia::macros::CScriptEditorDoc* document;
        const char* name;
        int32_t result;
        const char* file;
    } rows[] = {
        {first, "Hello", 0, ""},
        {first, "HELLO", orvia::macros::kMacroDuplicate, ""},
        {second, "hello", 0, ""},
        {nullptr, "Fresh", 0, "[new]"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(shotBox.AddEntry(row.document, QString::fromLatin1(row.name), QStringLiteral("d"),
                                   QStringLiteral("green"), 5, 0x20074, QStringLiteral("code")),
                  row.result)
            << row.name;
    }
    ASSERT_EQ(shotBox.EntryCount(), 2);
    int index = -1;
    const CShotBoxEntry* hello = shotBox.FindEntry(QStringLiteral("HeLLo"), &index);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->document, second);
    EXPECT_EQ(hello->icon, 2);
    EXPECT_EQ(hello->hotKeyId, 5);
    EXPECT_EQ(shotBox.List()->topLevelItem(index)->text(1), QStringLiteral("Ctrl+F5"));
    const CShotBoxEntry* fresh = shotBox.FindEntry(QStringLiteral("Fresh"), &index);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->savedName.isEmpty());
    EXPECT_EQ(shotBox.List()->topLevelItem(index)->text(2), QStringLiteral("[new]"));
    EXPECT_EQ(fresh->code, QStringLiteral("code"));
    EXPECT_EQ(shotBox.EntryAt(99), nullptr);
}

TEST(MacroShotBox, NewMacrosTakeTheFirstFreeNumber)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    ASSERT_EQ(shotBox.AddEntry(nullptr, QStringLiteral("macro1"), QString(), QString(), 1, 0, QString()), 0);
    shotBox.NewMacro();
    const CShotBoxEntry* made = shotBox.FindEntry(QStringLiteral("Macro2"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->icon, orvia::macros::MacroIconIndex(QStringLiteral("White")));
    EXPECT_EQ(made->hotKeyId, orvia::macros::CMacroLibrary::kFirstNewMacroId);
    EXPECT_EQ(shotBox.EntryAt(shotBox.SelectedIndex()), made);
    EXPECT_FALSE(made->description.isEmpty());
    shotBox.NewMacro();
    EXPECT_NE(shotBox.FindEntry(QStringLiteral("Macro3")), nullptr);
}

TEST(MacroShotBox, ClearAskedCancelKeepsAndOkLeavesNoNewMacro)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    ASSERT_EQ(shotBox.AddEntry(nullptr, QStringLiteral("Loose"), QString(), QString(), 1, 0, QString()), 0);
    {
        ShotBoxAnswers cancel(orvia::IDCANCEL);
        shotBox.OnClear();
        ASSERT_EQ(cancel.presenter->texts.size(), 1);
        EXPECT_EQ(cancel.presenter->texts.front(), QStringLiteral("Clear All Macros?"));
    }
    EXPECT_EQ(shotBox.EntryCount(), 1);
    {
        ShotBoxAnswers ok(orvia::IDOK);
        shotBox.OnClear();
    }
    EXPECT_EQ(shotBox.EntryCount(), 0);
    EXPECT_EQ(shotBox.SelectedIndex(), -1);
}

TEST(MacroShotBox, ABadGlobalsLineIsToldAndTheLinesAfterItRead)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    orvia::PromptCollector prompts;
    shotBox.GlobalsEdit()->setPlainText(QStringLiteral("Public a\n= nonsense\nPrivate b, c\n\n"));
    shotBox.LoadGlobals();
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QStringLiteral("Badly formed global variable: = nonsense"));
    EXPECT_EQ(shotBox.GlobalsEdit()->textCursor().selectedText(), QStringLiteral("= nonsense"));
    EXPECT_EQ(shotBox.Library().GlobalDeclarationCount(), 3);
    shotBox.ShowGlobals();
    EXPECT_EQ(shotBox.GlobalsEdit()->toPlainText(), QStringLiteral("Public a\nPrivate b\nPrivate c"));
}

TEST(MacroShotBox, DeletingMovesTheSelection)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(shotBox.AddEntry(nullptr, QString::fromLatin1(name), QString(), QString(), 1, 0, QString()), 0);
    ShotBoxAnswers ok(orvia::IDOK);
    shotBox.DeleteEntry(2, true);
    EXPECT_EQ(ShotBoxNames(shotBox), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(shotBox.SelectedIndex(), 1);
    EXPECT_EQ(ok.presenter->texts.front(), QStringLiteral("Delete Macro \"C\"?"));
    shotBox.DeleteEntry(0, false);
    EXPECT_EQ(shotBox.SelectedIndex(), 0);
    shotBox.DeleteEntry(0, false);
    EXPECT_EQ(shotBox.EntryCount(), 0);
    EXPECT_EQ(shotBox.SelectedIndex(), -1);
    EXPECT_TRUE(shotBox.ScriptEdit()->toPlainText().isEmpty());
}

TEST(MacroShotBox, AnEditedMacroBlinksOnceASecond)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    ASSERT_EQ(shotBox.AddEntry(nullptr, QStringLiteral("Blink"), QString(), QStringLiteral("RED"), 1, 0, QString()), 0);
    ASSERT_EQ(shotBox.AddEntry(nullptr, QStringLiteral("Still"), QString(), QStringLiteral("RED"), 1, 0, QString()), 0);
    int blink = -1;
    int still = -1;
    shotBox.FindEntry(QStringLiteral("Blink"), &blink);
    shotBox.FindEntry(QStringLiteral("Still"), &still);
    shotBox.ShowEntry(blink);
    shotBox.ScriptEdit()->setPlainText(QStringLiteral("Orvia.Status = 1"));
    EXPECT_TRUE(shotBox.EntryAt(blink)->IsAltered());
    EXPECT_FALSE(shotBox.EntryAt(still)->IsAltered());
    shotBox.ChangeSettled();
    ASSERT_TRUE(shotBox.IsBlinking());
    EXPECT_EQ(CMacroShotBox::kBlinkIntervalMs, 1000);
    const bool before = ShotBoxIconShown(shotBox, blink);
    shotBox.BlinkTick();
    EXPECT_NE(ShotBoxIconShown(shotBox, blink), before);
    shotBox.BlinkTick();
    EXPECT_EQ(ShotBoxIconShown(shotBox, blink), before);
    EXPECT_TRUE(ShotBoxIconShown(shotBox, still));
}

TEST(MacroShotBox, EditsGoBackIntoTheDocumentText)
{
    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    auto* document = fixture.NewDocument(QStringLiteral("Sub Go\r\n'ICON:BLUE\r\nOrvia.Status = \"old\"\r\nEnd Sub\r\n"));
    ASSERT_EQ(shotBox.Library().AddDocument(document), 0);
    int index = -1;
    ASSERT_NE(shotBox.FindEntry(QStringLiteral("Go"), &index), nullptr);
    shotBox.ShowEntry(index);
    EXPECT_EQ(shotBox.ScriptEdit()->toPlainText(), QStringLiteral("Orvia.Status = \"old\"\n"));
    shotBox.ScriptEdit()->setPlainText(QStringLiteral("Orvia.Status = \"new\""));
    // The document is behind the shot box now; it catches up when asked.
    EXPECT_GT(document->Data().syncStamp, document->Data().textStamp);
    document->SyncIfStale();
    EXPECT_EQ(document->Text(), QStringLiteral("Sub Go\r\n'DESC:\r\n'ICON:BLUE\r\n'HKEY:\r\nOrvia.Status = \"new\"\r\nEnd Sub\r\n"));
    EXPECT_FALSE(shotBox.EntryAt(index)->IsAltered());
    // A closed document takes its macros with it.
    fixture.documents.CloseDocument(document, false);
    EXPECT_EQ(shotBox.FindEntry(QStringLiteral("Go")), nullptr);
}

} // namespace
