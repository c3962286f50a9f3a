// Running macros from the shot box and recording into it: the fallback to
// an entry's code, refusals while another macro runs, an abort's status
// text, the error text with its two lines, Record and Stop, recorded lines
// at the end of the Script tab, and the record listeners.

#include "macros/MacroDocumentSupport.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/MacroSourceDlg.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "mainframe/ports/FrameWindow.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using orvia::macros::CMacroShotBox;
using orvia::macros::CShotBoxEntry;
using orvia::test::MacroDocumentFixture;

// Every prompt runs `during` (a macro is executing then) and answers Yes.
class RunPresenter : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord&) override
    {
        if (during)
            during();
        return orvia::IDYES;
    }
    void Dismiss(uint64_t, int32_t) override {}
    std::function<void()> during;
};

class RunFrameWindow : public orvia::IFrameWindow
{
public:
    void ShowStatusMessage(const QString& text) override { statuses.append(text); }
    void SetStatusText(const QString& text, uint32_t) override { statuses.append(text); }
    void SetPositionText(const QString&, uint32_t) override {}
    void CloseErrorMessage() override {}
    void ShowErrorMessage(const QString&) override {}
    bool IsModalPromptOpen() const override { return false; }
    bool IsPlayoutMode() const override { return false; }
    QStringList statuses;
};

// The source dialog's text when it comes up; it is cancelled.
void ReadSourceDialog(QStringList* texts, int answer = QDialog::Rejected)
{
    QTimer::singleShot(0, [texts, answer] {
        auto* dialog = dynamic_cast<orvia::macros::CMacroSourceDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no source dialog";
            return;
        }
        texts->append(dialog->Text());
        dialog->done(answer);
    });
}

class ShotBoxRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = std::make_shared<RunPresenter>();
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
    }
    void TearDown() override { orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr); }

    // A document of these macros, published to the shot box.
    orvia::macros::CScriptEditorDoc* Publish(const QString& text)
    {
        orvia::macros::CScriptEditorDoc* document = fixture.NewDocument(text);
        EXPECT_GE(shotBox.Library().ReloadAll(), 0);
        shotBox.Library().PublishToShotBox(nullptr);
        document->Data().textStamp = 0;
        for (int index = 0; index < shotBox.EntryCount(); ++index)
            shotBox.EntryAt(index)->altered = 0;
        return document;
    }
    int IndexOf(const char* name)
    {
        int index = -1;
        shotBox.FindEntry(QString::fromLatin1(name), &index);
        return index;
    }
    QAbstractButton* Button(const char* name)
    {
        return shotBox.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    MacroDocumentFixture fixture;
    CMacroShotBox shotBox;
    std::shared_ptr<RunPresenter> presenter;
};

TEST_F(ShotBoxRun, PlayRunsTheDocumentsProcedureAndAMissingOneRunsItsCode)
{
    Publish(QStringLiteral("Sub Hello\r\nOrvia.Status = \"hello\"\r\nEnd Sub\r\n"));
    shotBox.ShowEntry(IndexOf("Hello"));
    Button("Play")->click();
    EXPECT_EQ(fixture.root.statuses.value(fixture.root.statuses.size() - 1), QStringLiteral("hello"));
    // An unaltered macro the engine does not hold: its error names it, so its code runs.
    ASSERT_EQ(shotBox.AddEntry(shotBox.EntryAt(0)->document, QStringLiteral("Lost"), QString(), QString(), 3, 0,
                               QStringLiteral("Orvia.Status = \"lost\"")),
              0);
    CShotBoxEntry* lost = shotBox.FindEntry(QStringLiteral("Lost"));
    lost->altered = 0;
    EXPECT_EQ(shotBox.ExecuteEntry(lost), 0);
    EXPECT_EQ(fixture.root.statuses.value(fixture.root.statuses.size() - 1), QStringLiteral("lost"));
    EXPECT_TRUE(Button("Play")->isEnabled());
    EXPECT_FALSE(Button("Stop")->isEnabled());
}

TEST_F(ShotBoxRun, ADoubleClickDuringAnotherMacroIsRefusedWithTheButtonsKept)
{
    Publish(QStringLiteral("Sub Waits\r\nOrvia.Ask\r\nEnd Sub\r\nSub Other\r\nOrvia.Status = \"other\"\r\nEnd Sub\r\n"));
    QStringList texts;
    bool playDuring = true;
    bool stopDuring = false;
    int32_t refused = 0;
    presenter->during = [&] {
        playDuring = Button("Play")->isEnabled();
        stopDuring = Button("Stop")->isEnabled();
        refused = shotBox.ExecuteIndex(IndexOf("Other"));
        ReadSourceDialog(&texts);
        shotBox.OnItemActivated(IndexOf("Other"));
        EXPECT_FALSE(Button("Play")->isEnabled());
        EXPECT_TRUE(Button("Stop")->isEnabled());
    };
    EXPECT_EQ(shotBox.ExecuteIndex(IndexOf("Waits")), 0);
    EXPECT_FALSE(playDuring);
    EXPECT_TRUE(stopDuring);
    EXPECT_EQ(refused, orvia::macros::kMacroExecuting);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("Error executing macro: Macro Executing\r\n"))) << texts.front().toStdString();
    EXPECT_FALSE(fixture.root.statuses.contains(QStringLiteral("other")));
}

TEST_F(ShotBoxRun, AnAbortSetsTheStatusTextAndShowsNoDialog)
{
    RunFrameWindow window;
    orvia::ScopedService<orvia::IFrameWindow> installed(&window);
    Publish(QStringLiteral("Sub Stopped\r\nOrvia.Ask\r\nOrvia.Status = \"after\"\r\nEnd Sub\r\n"));
    presenter->during = [&] { fixture.host.host.AbortMacro(); };
    const int32_t result = shotBox.ExecuteIndex(IndexOf("Stopped"));
    EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFF, orvia::macros::kMacrosExitingCode);
    ASSERT_FALSE(window.statuses.isEmpty());
    EXPECT_EQ(window.statuses.back(), fixture.host.host.GetMacroErrorText());
    EXPECT_FALSE(fixture.root.statuses.contains(QStringLiteral("after")));
}

TEST_F(ShotBoxRun, ErrorsNameTheLineInTheScriptTabAndInTheDocument)
{
    Publish(QStringLiteral("Sub Fine\r\nEnd Sub\r\nSub Broken\r\nOrvia.Status = \"a\"\r\nOrvia.NoSuchMember\r\nEnd Sub\r\n"));
    QStringList texts;
    ReadSourceDialog(&texts);
    EXPECT_LT(shotBox.ExecuteIndex(IndexOf("Broken")), 0);
    ASSERT_EQ(texts.size(), 1);
    // Document line 5 is the code's second line.
    EXPECT_TRUE(texts.front().endsWith(QStringLiteral("\r\nat Shot Box line: 2\r\nat Source line: 5")))
        << texts.front().toStdString();
    // Edited in the shot box, the code runs from there: its line 3 is the document's 6.
    shotBox.ShowEntry(IndexOf("Broken"));
    shotBox.ScriptEdit()->setPlainText(QStringLiteral("Orvia.Status = \"a\"\nOrvia.Status = \"b\"\nOrvia.NoSuchMember"));
    ReadSourceDialog(&texts, orvia::macros::CMacroSourceDlg::kShotBoxAnswer);
    EXPECT_LT(shotBox.ExecuteIndex(IndexOf("Broken")), 0);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.back().endsWith(QStringLiteral("\r\nat Shot Box line: 3\r\nat Source line: 6")))
        << texts.back().toStdString();
    // "Shot Box" puts the caret on the failing line of the Script tab.
    EXPECT_EQ(shotBox.ScriptEdit()->textCursor().blockNumber(), 2);
    // Without an entry the error's line is the source line.
    int32_t shotBoxLine = 0;
    int32_t sourceLine = 0;
    shotBox.FormatMacroError(orvia::macros::kMacroBadArgument, nullptr, &shotBoxLine, &sourceLine);
    EXPECT_EQ(shotBoxLine, -1);
    EXPECT_EQ(sourceLine, fixture.host.host.ErrorLine());
}

TEST_F(ShotBoxRun, RecordWithoutSelectionMakesAMacroAndAnotherSelectionStops)
{
    shotBox.AddEntry(nullptr, QStringLiteral("Kept"), QString(), QString(), 1, 0, QStringLiteral("x = 1\r\n"));
    shotBox.ClearEditors();
    ASSERT_EQ(shotBox.SelectedIndex(), -1);
    shotBox.OnRecord();
    EXPECT_TRUE(shotBox.IsRecording());
    ASSERT_NE(shotBox.FindEntry(QStringLiteral("Macro1")), nullptr);
    EXPECT_EQ(shotBox.EntryAt(shotBox.SelectedIndex())->name, QStringLiteral("Macro1"));
    EXPECT_FALSE(Button("New")->isEnabled());
    EXPECT_TRUE(Button("Stop")->isEnabled());
    shotBox.List()->setCurrentItem(shotBox.List()->topLevelItem(IndexOf("Kept")));
    EXPECT_FALSE(shotBox.IsRecording());
    EXPECT_TRUE(Button("New")->isEnabled());
    EXPECT_EQ(shotBox.AppendRecordedLine(QStringLiteral("y = 2\r\n")), orvia::macros::kMacroNotRecording);
}

TEST_F(ShotBoxRun, RecordedLinesLandAtTheEndAndOneUndoTakesEachBack)
{
    shotBox.NewMacro();
    shotBox.ScriptEdit()->setPlainText(QStringLiteral("first\nsecond"));
    QTextCursor start = shotBox.ScriptEdit()->textCursor();
    start.movePosition(QTextCursor::Start);
    shotBox.ScriptEdit()->setTextCursor(start);
    shotBox.SetRecording(true);
    EXPECT_EQ(shotBox.Tabs()->currentWidget(), shotBox.ScriptEdit());
    EXPECT_EQ(orvia::macros::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Select 1")), 0);
    EXPECT_EQ(shotBox.ScriptEdit()->toPlainText(), QStringLiteral("first\nsecondActiveCanvas.Scene.Select 1\n"));
    shotBox.ScriptEdit()->undo();
    EXPECT_EQ(shotBox.ScriptEdit()->toPlainText(), QStringLiteral("first\nsecond"));
    shotBox.OnStop();
    EXPECT_FALSE(shotBox.IsRecording());
}

class ShotBoxListener : public orvia::automation::IMacroDispatchLink
{
public:
    void SetRecording(bool on) override { changes.push_back(on); }
    void OnRecordLine(const QString& line) override { lines.append(line); }
    std::vector<bool> changes;
    QStringList lines;
};

class ListenerObject : public orvia::CDispatchObject
{
public:
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "ListenerObject"; }

protected:
    void OnFinalRelease() override {}
};

TEST_F(ShotBoxRun, AListenerAddedTwiceIsRefusedAndKeepsOneReference)
{
    ShotBoxListener listener;
    ListenerObject object;
    const uint32_t before = object.AddRef() - 1;
    object.Release();
    EXPECT_EQ(orvia::automation::AddMacroDispatchLink(listener, object), 0);
    EXPECT_EQ(orvia::automation::AddMacroDispatchLink(listener, object), orvia::macros::kMacroInvalidItem);
    EXPECT_EQ(object.AddRef() - 1, before + 1);
    object.Release();
    shotBox.NewMacro();
    shotBox.SetRecording(true);
    shotBox.AppendRecordedLine(QStringLiteral("z = 3\r\n"));
    shotBox.SetRecording(false);
    EXPECT_EQ(listener.changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.lines, QStringList{QStringLiteral("z = 3\r\n")});
    EXPECT_EQ(orvia::automation::RemoveMacroDispatchLink(listener), 0);
    EXPECT_EQ(orvia::automation::RemoveMacroDispatchLink(listener), orvia::macros::kMacroInvalidItem);
    EXPECT_EQ(object.AddRef() - 1, before);
    object.Release();
}

} // namespace
