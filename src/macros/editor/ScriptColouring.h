#pragma once

// The colouring of script text, line by line: comments (from the comment
// character, or the comment keyword, to the end of the line), strings
// (from a delimiter to the same delimiter or the end of the line), numbers
// (as far as a floating-point reading goes), keywords and named constants
// (found in blank-separated lists, and rewritten in the list's spelling
// when the syntax is not case sensitive). CScriptColouring paints a
// document's lines with it; ScanScriptLine is the scan alone.

#include <QColor>
#include <QString>
#include <QSyntaxHighlighter>

#include <vector>

namespace orvia::macros {

enum class ScriptTokenKind { Comment, String, Number, Keyword, Constant };

struct ScriptToken
{
    int start = 0;
    int length = 0;
    ScriptTokenKind kind = ScriptTokenKind::Comment;
    // The list's spelling of a keyword or constant (empty: as typed).
    QString spelling;
};

struct ScriptSyntax
{
    bool caseSensitive = false;
    bool changeCase = true;
    QChar comment1 = QLatin1Char('\'');
    QChar comment2;
    QString commentKeyword;
    QString delimiters = QStringLiteral("\"");
    // " word word " with a blank before the first and after the last.
    QString keywords;
    QString constants;

    struct Style
    {
        QColor colour;
        bool bold = false;
    };
    Style comment{QColor(0x00, 0x80, 0x00), false};
    Style number{QColor(0xFF, 0x00, 0xFF), false};
    Style string{QColor(0xFF, 0x00, 0xFF), false};
    Style keyword{QColor(0x00, 0x00, 0xFF), false};
    Style constant{QColor(0x00, 0x00, 0x00), true};

    const Style& StyleOf(ScriptTokenKind kind) const;
    // The list's word for a word (by its search form), or empty.
    QString FindInList(const QString& list, const QString& word) const;
};

// The VBScript lists and settings the property script editor uses.
ScriptSyntax VBScriptSyntax();

std::vector<ScriptToken> ScanScriptLine(const QString& line, const ScriptSyntax& syntax);

class CScriptColouring : public QSyntaxHighlighter
{
public:
    CScriptColouring(QTextDocument* document, const ScriptSyntax& syntax);

    const ScriptSyntax& Syntax() const { return m_syntax; }
    void SetSyntax(const ScriptSyntax& syntax);
    // How many lines were coloured since the count was last taken.
    int TakeColouredLines();

protected:
    void highlightBlock(const QString& text) override;

private:
    ScriptSyntax m_syntax;
    int m_coloured = 0;
};

} // namespace orvia::macros
