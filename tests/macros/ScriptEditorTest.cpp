// The script editor: its face, Ctrl+A, the shared text limit, closing the
// editor of a document the shot box lists (hidden, kept with its undo) or of
// one it does not (closed), and a save on closing that cannot be written.

#include "macros/MacroDocumentSupport.h"
#include "macros/editor/ScriptEditorFrame.h"
#include "macros/editor/ScriptEditorView.h"
#include "macros/library/MacroLibrary.h"
#include "macros/shotbox/MacroShotBox.h"
#include "platform/prompt/PromptCollector.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using orvia::macros::CScriptEditorView;
using orvia::test::MacroDocumentFixture;

TEST(ScriptEditor, AMonospaceFaceAndSelectAll)
{
    MacroDocumentFixture fixture;
    auto* document = fixture.NewDocument(QStringLiteral("Sub A\r\nEnd Sub\r\n"));
    CScriptEditorView* view = document->EditView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->font().pixelSize(), CScriptEditorView::kFontPixelHeight);
    EXPECT_TRUE(view->font().fixedPitch());
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QCoreApplication::sendEvent(view, &ctrlA);
    EXPECT_EQ(view->textCursor().selectedText().size(), view->toPlainText().size());
    // Typing marks the document modified and stamps its text.
    EXPECT_FALSE(document->IsModified());
    view->moveCursor(QTextCursor::End);
    view->insertPlainText(QStringLiteral("' more"));
    EXPECT_TRUE(document->IsModified());
    EXPECT_GT(document->Data().textStamp, 0u);
}

TEST(ScriptEditor, APastePastTheLimitIsToldOnceAndTheLimitLifted)
{
    MacroDocumentFixture fixture;
    orvia::PromptCollector prompts;
    auto* document = fixture.NewDocument(QString(CScriptEditorView::kInitialTextLimit - 4, QLatin1Char('x')));
    CScriptEditorView* view = document->EditView();
    view->moveCursor(QTextCursor::End);
    QMimeData pasted;
    pasted.setText(QStringLiteral("0123456789"));
    ASSERT_FALSE(view->MayInsert(10));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records().front().text, QString::fromLatin1(CScriptEditorView::kLimitText));
    EXPECT_EQ(CScriptEditorView::SharedTextLimit(), -1);
    // The paste done again goes in, and no further message comes.
    EXPECT_TRUE(view->MayInsert(10));
    view->insertPlainText(pasted.text());
    EXPECT_EQ(view->toPlainText().size(), CScriptEditorView::kInitialTextLimit + 6);
    EXPECT_EQ(prompts.Records().size(), 1u);
}

TEST(ScriptEditor, ClosingHidesAListedDocumentAndClosesAnother)
{
    MacroDocumentFixture fixture;
    orvia::macros::CMacroShotBox shotBox;
    auto* listed = fixture.NewDocument(QStringLiteral("Sub A\r\nEnd Sub\r\n"));
    ASSERT_EQ(shotBox.Library().AddDocument(listed), 0);
    listed->ShowEditor();
    listed->EditView()->insertPlainText(QStringLiteral("' typed\r\n"));
    listed->SetModifiedFlag(false);
    ASSERT_TRUE(listed->Frame()->isVisible());
    listed->Frame()->close();
    EXPECT_FALSE(listed->Frame()->isVisible());
    ASSERT_EQ(fixture.documents.Documents().size(), 1u);
    EXPECT_TRUE(listed->EditView()->document()->isUndoAvailable());
    // Shown again: the same document and text.
    listed->GoToLine(1);
    EXPECT_TRUE(listed->Frame()->isVisible());
    EXPECT_TRUE(listed->Text().startsWith(QStringLiteral("' typed")));

    shotBox.Library().RemoveDocument(listed);
    listed->Frame()->close();
    EXPECT_TRUE(fixture.documents.Documents().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closing saves the changes; when the file cannot be written whole (here no
// file may grow past the old one's size, as on a full disk) the old file
// stays as it was, nothing is left beside it, the operator is told and the
// editor stays open with its changes.
TEST(ScriptEditor, ASaveOnClosingThatCannotBeWrittenKeepsTheOldFileAndTheEditor)
{
    MacroDocumentFixture fixture;
    const QByteArray old("Sub Kept\r\nx = 1\r\nEnd Sub\r\n");
    const QString path = fixture.WriteFile("kept.omx", old.toStdString());
    auto* document = orvia::macros::OpenMacroDocument(path, true, false);
    ASSERT_NE(document, nullptr);
    document->ShowEditor();
    document->EditView()->moveCursor(QTextCursor::End);
    document->EditView()->insertPlainText(QStringLiteral("' a longer text than the disk holds\r\n").repeated(64));
    document->Data().saveWithoutAsking = true;
    orvia::PromptCollector prompts;
    {
        orvia::test::ScopedFileSizeLimit full(static_cast<rlim_t>(old.size()));
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(fixture.documents.CloseDocument(document, true));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("kept.omx")});
    EXPECT_EQ(prompts.Count(), 1u);
    ASSERT_EQ(fixture.documents.Documents().size(), 1u);
    EXPECT_TRUE(document->Text().contains(QStringLiteral("longer text")));
}

} // namespace
