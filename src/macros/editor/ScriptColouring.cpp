#include "macros/editor/ScriptColouring.h"

#include <QTextCharFormat>

#include <cstdlib>

namespace orvia::macros {

namespace {

const QString kVBScriptKeywords = QStringLiteral(
    " Call Const Dim Do Loop Erase Exit For To Step Next Each Function If Then Else On Error Resume Option Explicit "
    "Private Public Randomize ReDim Rem Select Case Set Sub End While Wend And Eqv Imp Is Mod Not Or Xor ");
const QString kVBScriptConstants = QStringLiteral(
    " Empty False True Nothing Null vbBlack vbRed vbGreen vbYellow vbBlue vbMagenta vbCyan vbWhite vbBinaryCompare "
    "vbTextCompare vbDatabaseCompare vbGeneralDate vbLongDate vbShortDate vbLongTime vbShortTime vbSunday vbMonday "
    "vbTuesday vbWednesday vbThursday vbFriday vbSaturday vbFirstJan1 vbFirstFourDays vbFirstFullWeek vbUseSystem "
    "vbUseSystemDayOfWeek vbObjectError vbOKOnly vbOKCancel vbAbortRetryIgnore vbYesNoCancel vbYesNo vbRetryCancel "
    "vbCritical vbQuestion vbExclamation vbInformation vbDefaultButton1 vbDefaultButton2 vbDefaultButton3 "
    "vbDefaultButton4 vbApplicationModal vbSystemModal vbCr vbCrLf vbFormFeed vbLf vbNewLine vbNullChar vbNullString "
    "vbTab vbVerticalTab vbEmpty vbNull vbInteger vbLong vbSingle vbDouble vbCurrency vbDate vbString vbObject "
    "vbError vbBoolean vbVariant vbDataObject vbDecimal vbByte vbArray ");

bool IsScriptWordStart(QChar character)
{
    return character.isLetter() || character == QLatin1Char('_');
}

bool IsScriptWordPart(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

// Where a floating-point reading of the text from `start` stops.
int NumberEnd(const QString& line, int start)
{
    const QByteArray bytes = line.mid(start).toLatin1();
    char* end = nullptr;
    std::strtod(bytes.constData(), &end);
    const int read = end ? static_cast<int>(end - bytes.constData()) : 0;
    return start + (read > 0 ? read : 1);
}

} // namespace

const ScriptSyntax::Style& ScriptSyntax::StyleOf(ScriptTokenKind kind) const
{
    switch (kind) {
    case ScriptTokenKind::Comment: return comment;
    case ScriptTokenKind::String: return string;
    case ScriptTokenKind::Number: return number;
    case ScriptTokenKind::Keyword: return keyword;
    case ScriptTokenKind::Constant: return constant;
    }
    return comment;
}

QString ScriptSyntax::FindInList(const QString& list, const QString& word) const
{
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype at = list.indexOf(QLatin1Char(' ') + word + QLatin1Char(' '), 0, sensitivity);
    return at < 0 ? QString() : list.mid(at + 1, word.size());
}

ScriptSyntax VBScriptSyntax()
{
    ScriptSyntax syntax;
    syntax.commentKeyword = QStringLiteral("rem");
    syntax.keywords = kVBScriptKeywords;
    syntax.constants = kVBScriptConstants;
    return syntax;
}

std::vector<ScriptToken> ScanScriptLine(const QString& line, const ScriptSyntax& syntax)
{
    std::vector<ScriptToken> tokens;
    const int size = static_cast<int>(line.size());
    int at = 0;
    const auto commentFrom = [&](int start) {
        tokens.push_back({start, size - start, ScriptTokenKind::Comment, QString()});
        at = size;
    };
    while (at < size) {
        const QChar character = line.at(at);
        if (character == syntax.comment1
            && (syntax.comment2.isNull() || (at + 1 < size && line.at(at + 1) == syntax.comment2))) {
            commentFrom(at);
            continue;
        }
        if (syntax.delimiters.contains(character)) {
            const int close = static_cast<int>(line.indexOf(character, at + 1));
            const int end = close < 0 ? size : close + 1;
            tokens.push_back({at, end - at, ScriptTokenKind::String, QString()});
            at = end;
            continue;
        }
        if (character.isDigit()) {
            const int end = NumberEnd(line, at);
            tokens.push_back({at, end - at, ScriptTokenKind::Number, QString()});
            at = end;
            continue;
        }
        if (IsScriptWordStart(character)) {
            int end = at + 1;
            while (end < size && IsScriptWordPart(line.at(end)))
                ++end;
            const QString word = line.mid(at, end - at);
            if (!syntax.commentKeyword.isEmpty() && word.compare(syntax.commentKeyword, Qt::CaseInsensitive) == 0) {
                commentFrom(at);
                continue;
            }
            const bool rewrite = !syntax.caseSensitive && syntax.changeCase;
            if (const QString keyword = syntax.FindInList(syntax.keywords, word); !keyword.isEmpty())
                tokens.push_back({at, end - at, ScriptTokenKind::Keyword, rewrite ? keyword : QString()});
            else if (const QString constant = syntax.FindInList(syntax.constants, word); !constant.isEmpty())
                tokens.push_back({at, end - at, ScriptTokenKind::Constant, rewrite ? constant : QString()});
            at = end;
            continue;
        }
        ++at;
    }
    return tokens;
}

CScriptColouring::CScriptColouring(QTextDocument* document, const ScriptSyntax& syntax)
    : QSyntaxHighlighter(document), m_syntax(syntax)
{
}

void CScriptColouring::SetSyntax(const ScriptSyntax& syntax)
{
    m_syntax = syntax;
    rehighlight();
}

int CScriptColouring::TakeColouredLines()
{
    const int coloured = m_coloured;
    m_coloured = 0;
    return coloured;
}

void CScriptColouring::highlightBlock(const QString& text)
{
    ++m_coloured;
    for (const ScriptToken& token : ScanScriptLine(text, m_syntax)) {
        const ScriptSyntax::Style& style = m_syntax.StyleOf(token.kind);
        QTextCharFormat format;
        format.setForeground(style.colour);
        format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
        setFormat(token.start, token.length, format);
    }
}

} // namespace orvia::macros
