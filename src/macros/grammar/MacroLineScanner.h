#pragma once

// CMacroLineScanner: walks a macro text line by line and matches its
// expressions (CRegexExpr) against the current line. A line ends at CR LF,
// at a lone CR or at a lone LF and includes its line break, so "(.*)" and
// "([^ ]*)" take the break too. Offsets and lengths count UTF-16 code
// units, as the editor does; the expressions see the line as UTF-8.

#include "macros/grammar/RegexExpr.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace orvia::macros {

class CMacroLineScanner
{
public:
    // Positioned on line 0 (an empty text has one empty line).
    explicit CMacroLineScanner(const QString& text);

    // The index of the next line, or -1 past the end of the text.
    int NextLine();
    // Its index, or -1 when the expression cannot be made.
    int AddExpression(const char* pattern, int compileFlags, int executeFlags);
    // Compiles one expression, or every one for -1 (stopping at the first
    // failure): 0 or the library's code; -1 for a bad index.
    int Compile(int index = -1);
    // Runs the expression on the current line: 0 on a match,
    // CRegexExpr::kNoMatch, a library code, or -1 for a bad index or when
    // the scanner is past the end.
    int Match(int index);
    // The groups of the last match of an expression (group 0 the whole match).
    size_t CaptureCount(int index) const;
    QString Capture(int index, size_t group) const;
    // The library's message for a code of an expression.
    QString ErrorText(int index, int code) const;

    int LineIndex() const { return m_lineIndex; }
    qsizetype LineOffset() const { return m_lineOffset; }
    qsizetype LineLength() const { return m_lineLength; }
    const QString& Text() const { return m_text; }

private:
    void TakeLine(qsizetype offset);
    const CRegexExpr* Expression(int index) const;

    QString m_text;
    int m_lineIndex = 0;
    qsizetype m_lineOffset = 0;
    qsizetype m_lineLength = 0;
    std::string m_lineBytes;
    std::vector<std::unique_ptr<CRegexExpr>> m_expressions;
};

// The length of the line of `text` that starts at `offset`, its line break
// included (CR LF, lone CR or lone LF).
qsizetype MacroLineLength(const QString& text, qsizetype offset);

} // namespace orvia::macros
