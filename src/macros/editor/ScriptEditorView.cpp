#include "macros/editor/ScriptEditorView.h"

#include "macros/editor/MacroEditText.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "platform/prompt/PromptService.h"

#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

namespace orvia::macros {

namespace {

int64_t g_editorTextLimit = CScriptEditorView::kInitialTextLimit;

} // namespace

CScriptEditorView::CScriptEditorView(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(kFontPixelHeight);
    font.setWeight(QFont::Normal);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setObjectName(QStringLiteral("ScriptEditorView"));
    // Every change of the text marks the document.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (m_document && (removed > 0 || added > 0))
            m_document->SetModifiedFlag(true);
    });
}

int64_t CScriptEditorView::SharedTextLimit()
{
    return g_editorTextLimit;
}

void CScriptEditorView::LiftSharedTextLimit()
{
    g_editorTextLimit = -1;
}

bool CScriptEditorView::MayInsert(int64_t added)
{
    if (g_editorTextLimit < 0)
        return true;
    const int64_t selected = textCursor().selectionEnd() - textCursor().selectionStart();
    if (EditorMacroLength(*this) - selected + added <= g_editorTextLimit)
        return true;
    PromptRequest request;
    request.text = QString::fromLatin1(kLimitText);
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
    LiftSharedTextLimit();
    return false;
}

void CScriptEditorView::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !MayInsert(source->text().size()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void CScriptEditorView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_A: selectAll(); return;
        case Qt::Key_F: FindText(); return;
        case Qt::Key_P: PrintText(); return;
        default: break;
        }
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && !MayInsert(event->text().size()))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void CScriptEditorView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    CatchUp();
}

void CScriptEditorView::CatchUp()
{
    if (!m_document)
        return;
    // The same first line stays in view while the shot box's edits go in.
    setUpdatesEnabled(false);
    const int firstLine = verticalScrollBar()->value();
    m_document->SyncIfStale();
    verticalScrollBar()->setValue(firstLine);
    setUpdatesEnabled(true);
}

void CScriptEditorView::FindText()
{
    bool accepted = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                               QLineEdit::Normal, m_lastFind, &accepted);
    if (!accepted || text.isEmpty())
        return;
    m_lastFind = text;
    if (!find(text)) {
        // From the top once more before telling.
        moveCursor(QTextCursor::Start);
        if (!find(text)) {
            PromptRequest request;
            request.text = QStringLiteral("Cannot find \"%1\"").arg(text);
            orvia::ServiceOrDefault<PromptService>().Prompt(request);
        }
    }
}

void CScriptEditorView::PrintText()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

} // namespace orvia::macros
