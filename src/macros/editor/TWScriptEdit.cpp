#include "macros/editor/TWScriptEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace orvia::macros {

CTWScriptEdit::CTWScriptEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_colouring(new CScriptColouring(document(), VBScriptSyntax()))
{
    setObjectName(QStringLiteral("CTWScriptEdit"));
    setTabChangesFocus(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { OnContentsChange(position, removed, added); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { RewritePending(); });
}

void CTWScriptEdit::SetSyntax(const ScriptSyntax& syntax)
{
    m_colouring->SetSyntax(syntax);
    ColourAll();
}

void CTWScriptEdit::OnContentsChange(int position, int removed, int added)
{
    (void)removed;
    if (m_rewriting)
        return;
    const int first = position;
    const int last = position + added;
    m_pendingFirst = m_pendingFirst < 0 ? first : std::min(m_pendingFirst, first);
    m_pendingLast = std::max(m_pendingLast, last);
}

void CTWScriptEdit::RewritePending()
{
    if (m_rewriting || m_pendingFirst < 0)
        return;
    const int first = m_pendingFirst;
    const int last = m_pendingLast;
    m_pendingFirst = -1;
    m_pendingLast = -1;
    m_rewriting = true;
    QTextBlock block = document()->findBlock(first);
    const QTextBlock end = document()->findBlock(last);
    while (block.isValid()) {
        RewriteLine(block);
        if (block == end)
            break;
        block = block.next();
    }
    m_rewriting = false;
}

void CTWScriptEdit::RewriteLine(const QTextBlock& block)
{
    const std::vector<ScriptToken> tokens = ScanScriptLine(block.text(), m_colouring->Syntax());
    const QString text = block.text();
    // From the end, so that earlier positions stay where they are.
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        if (token->spelling.isEmpty() || text.mid(token->start, token->length) == token->spelling)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(block.position() + token->start);
        cursor.setPosition(block.position() + token->start + token->length, QTextCursor::KeepAnchor);
        cursor.joinPreviousEditBlock();
        cursor.insertText(token->spelling);
        cursor.endEditBlock();
    }
}

void CTWScriptEdit::ColourLines(int first, int last)
{
    QTextBlock block = document()->findBlock(std::min(first, last));
    const QTextBlock end = document()->findBlock(std::max(first, last));
    m_rewriting = true;
    while (block.isValid()) {
        RewriteLine(block);
        m_colouring->rehighlightBlock(block);
        if (block == end)
            break;
        block = block.next();
    }
    m_rewriting = false;
}

void CTWScriptEdit::ColourAll()
{
    if (document()->isEmpty())
        return;
    ColourLines(0, document()->characterCount() - 1);
}

} // namespace orvia::macros
