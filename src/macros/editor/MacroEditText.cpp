#include "macros/editor/MacroEditText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace orvia::macros {

namespace {

const QString kEditLineBreak = QStringLiteral("\r\n");

} // namespace

QString EditorMacroText(const QPlainTextEdit& edit)
{
    QString text = edit.toPlainText();
    text.replace(QLatin1Char('\n'), kEditLineBreak);
    return text;
}

QString WithCrLfBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text.at(at);
        if (unit == QLatin1Char('\r') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n'))
            continue;
        if (unit == QLatin1Char('\r') || unit == QLatin1Char('\n'))
            out += kEditLineBreak;
        else
            out += unit;
    }
    return out;
}

qsizetype EditorMacroLength(const QPlainTextEdit& edit)
{
    const QTextDocument* document = edit.document();
    // Each block's break is one position in the editor and two characters
    // of the text; the last block has none.
    return (document->characterCount() - 1) + (document->blockCount() - 1);
}

int EditorPosition(const QPlainTextEdit& edit, qsizetype offset)
{
    const QTextDocument* document = edit.document();
    qsizetype consumed = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qsizetype length = block.length() - 1; // without its break
        const bool last = !block.next().isValid();
        const qsizetype withBreak = length + (last ? 0 : 2);
        if (offset < consumed + withBreak || last) {
            const qsizetype inside = std::min(offset - consumed, length + (last ? 0 : 1));
            return block.position() + static_cast<int>(std::max<qsizetype>(0, inside));
        }
        consumed += withBreak;
    }
    return 0;
}

void ReplaceEditorSpan(QPlainTextEdit& edit, qsizetype offset, qsizetype length, const QString& text)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(EditorPosition(edit, offset));
    cursor.setPosition(EditorPosition(edit, offset + length), QTextCursor::KeepAnchor);
    cursor.insertText(text);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
}

void PlaceEditorCaret(QPlainTextEdit& edit, qsizetype offset)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(EditorPosition(edit, offset));
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
}

} // namespace orvia::macros
