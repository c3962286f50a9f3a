#pragma once

// The macro text as the catalogue sees it in an editor: every line break is
// CR LF (the editor keeps one break per line, whatever a file had: CR LF,
// a lone CR or a lone LF), offsets and lengths count UTF-16 code units of
// that text. Replacing a span is one undoable edit of the editor.

#include <QString>

class QPlainTextEdit;

namespace orvia::macros {

QString EditorMacroText(const QPlainTextEdit& edit);
// The text with every line break (CR LF, lone CR, lone LF) as CR LF, as an
// editor keeps it.
QString WithCrLfBreaks(const QString& text);
qsizetype EditorMacroLength(const QPlainTextEdit& edit);
// The editor's cursor position of a text offset.
int EditorPosition(const QPlainTextEdit& edit, qsizetype offset);
// Replaces text[offset, offset + length) by `text` (undoable); the caret
// ends after the new text, scrolled into view.
void ReplaceEditorSpan(QPlainTextEdit& edit, qsizetype offset, qsizetype length, const QString& text);
// Puts the caret at the offset and scrolls it into view.
void PlaceEditorCaret(QPlainTextEdit& edit, qsizetype offset);

} // namespace orvia::macros
