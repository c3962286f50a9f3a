#include "macros/vbscript/ScriptLexer.h"

#include "macros/vbscript/ScriptConversions.h"

#include <cmath>
#include <limits>

namespace orvia::vbscript {

namespace {

constexpr uint16_t kErrInvalidCharacter = 1032;
constexpr uint16_t kErrUnterminatedText = 1033;
constexpr int kMaxHexDigits = 8;
constexpr int kMaxOctalDigits = 11;

bool IsWordStart(QChar c)
{
    return c.isLetter();
}

bool IsWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0) || c == QLatin1Char('\f')
           || c == QLatin1Char('\v');
}

class LexerRun
{
public:
    LexerRun(const QString& text, std::vector<ScriptToken>* tokens, ScriptFailure* failure)
        : m_text(text), m_tokens(tokens), m_failure(failure)
    {
    }

    bool Run();

private:
    QChar At(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }
    bool AtStatementStart() const
    {
        return m_tokens->empty() || m_tokens->back().kind == TokenKind::EndOfStatement;
    }
    ScriptToken& Emit(TokenKind kind, qsizetype start);
    void EmitEndOfStatement(const QString& text, qsizetype start);
    bool Fail(uint16_t number, qsizetype at);
    void SkipToLineEnd();
    bool LineContinues();
    bool ReadNumber();
    bool ReadPrefixedNumber();
    bool ReadText();
    bool ReadDate();
    void ReadWord();
    bool ReadSymbol();

    const QString& m_text;
    std::vector<ScriptToken>* m_tokens;
    ScriptFailure* m_failure;
    qsizetype m_pos = 0;
    qsizetype m_lineStart = 0;
    int32_t m_line = 1;
    bool m_space = false;
};

ScriptToken& LexerRun::Emit(TokenKind kind, qsizetype start)
{
    ScriptToken token;
    token.kind = kind;
    token.line = m_line;
    token.column = static_cast<int32_t>(start - m_lineStart);
    token.spaceBefore = m_space;
    m_space = false;
    m_tokens->push_back(std::move(token));
    return m_tokens->back();
}

void LexerRun::EmitEndOfStatement(const QString& text, qsizetype start)
{
    // Runs of statement ends collapse into one.
    if (!m_tokens->empty() && m_tokens->back().kind == TokenKind::EndOfStatement)
        return;
    Emit(TokenKind::EndOfStatement, start).text = text;
}

bool LexerRun::Fail(uint16_t number, qsizetype at)
{
    *m_failure = ScriptFailure();
    m_failure->code = ScriptErrorCode(number);
    m_failure->number = number;
    m_failure->description = number == kErrInvalidCharacter ? QStringLiteral("Invalid character")
                                                            : LanguageErrorText(number);
    m_failure->source = CompileErrorSource();
    m_failure->line = m_line;
    m_failure->column = static_cast<int32_t>(at - m_lineStart);
    return false;
}

void LexerRun::SkipToLineEnd()
{
    while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n') && m_text.at(m_pos) != QLatin1Char('\r'))
        ++m_pos;
}

// " _" followed by blanks and a line end: the line goes on on the next one.
bool LexerRun::LineContinues()
{
    qsizetype i = m_pos + 1;
    while (IsBlank(At(i)))
        ++i;
    if (i < m_text.size() && At(i) != QLatin1Char('\n') && At(i) != QLatin1Char('\r'))
        return false;
    if (At(i) == QLatin1Char('\r'))
        ++i;
    if (At(i) == QLatin1Char('\n'))
        ++i;
    m_pos = i;
    ++m_line;
    m_lineStart = m_pos;
    m_space = true;
    return true;
}

bool LexerRun::ReadNumber()
{
    const qsizetype start = m_pos;
    bool real = false;
    while (At(m_pos).isDigit())
        ++m_pos;
    if (At(m_pos) == QLatin1Char('.') && At(m_pos + 1).isDigit()) {
        real = true;
        ++m_pos;
        while (At(m_pos).isDigit())
            ++m_pos;
    } else if (At(m_pos) == QLatin1Char('.') && m_pos > start) {
        real = true;
        ++m_pos;
    }
    if ((At(m_pos) == QLatin1Char('e') || At(m_pos) == QLatin1Char('E'))
        && (At(m_pos + 1).isDigit()
            || ((At(m_pos + 1) == QLatin1Char('+') || At(m_pos + 1) == QLatin1Char('-')) && At(m_pos + 2).isDigit()))) {
        real = true;
        m_pos += 2;
        while (At(m_pos).isDigit())
            ++m_pos;
    }
    const QString digits = m_text.mid(start, m_pos - start);
    ScriptToken& token = Emit(TokenKind::Literal, start);
    token.text = digits;
    bool ok = false;
    if (!real) {
        const qlonglong whole = digits.toLongLong(&ok);
        if (ok && whole <= std::numeric_limits<int32_t>::max()) {
            token.literal = ScriptValue::Whole(whole);
            return true;
        }
    }
    const double number = digits.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return Fail(kErrOverflow, start);
    token.literal = ScriptValue::Double(number);
    return true;
}

// "&H1F" and "&O17": four hexadecimal digits or fewer are an Integer (&HFFFF
// is -1), more a Long; a trailing "&" makes it a Long.
bool LexerRun::ReadPrefixedNumber()
{
    const qsizetype start = m_pos;
    const bool hex = At(m_pos + 1).toLower() == QLatin1Char('h');
    m_pos += 2;
    const qsizetype first = m_pos;
    while (hex ? At(m_pos).isDigit() || (At(m_pos).toLower() >= QLatin1Char('a') && At(m_pos).toLower() <= QLatin1Char('f'))
               : (At(m_pos) >= QLatin1Char('0') && At(m_pos) <= QLatin1Char('7')))
        ++m_pos;
    const qsizetype count = m_pos - first;
    if (count == 0 || count > (hex ? kMaxHexDigits : kMaxOctalDigits))
        return Fail(count == 0 ? kErrSyntax : kErrOverflow, start);
    bool ok = false;
    const qulonglong bits = m_text.mid(first, count).toULongLong(&ok, hex ? 16 : 8);
    if (!ok || bits > 0xFFFFFFFFull)
        return Fail(kErrOverflow, start);
    const bool asLong = At(m_pos) == QLatin1Char('&') ? (++m_pos, true) : bits > 0xFFFF;
    ScriptToken& token = Emit(TokenKind::Literal, start);
    token.text = m_text.mid(start, m_pos - start);
    token.literal = asLong ? ScriptValue::Long(static_cast<int32_t>(static_cast<uint32_t>(bits)))
                           : ScriptValue::Integer(static_cast<int16_t>(static_cast<uint16_t>(bits)));
    return true;
}

bool LexerRun::ReadText()
{
    const qsizetype start = m_pos;
    QString text;
    ++m_pos;
    for (;;) {
        if (m_pos >= m_text.size() || At(m_pos) == QLatin1Char('\n') || At(m_pos) == QLatin1Char('\r'))
            return Fail(kErrUnterminatedText, start);
        const QChar c = At(m_pos);
        if (c == QLatin1Char('"')) {
            if (At(m_pos + 1) == QLatin1Char('"')) {
                text += c;
                m_pos += 2;
                continue;
            }
            ++m_pos;
            break;
        }
        text += c;
        ++m_pos;
    }
    ScriptToken& token = Emit(TokenKind::Literal, start);
    token.text = m_text.mid(start, m_pos - start);
    token.literal = ScriptValue::Text(std::move(text));
    return true;
}

// "#1/2/2027#", "#2027-01-02 10:30#", "#3:04:05 PM#": a date literal on one line.
bool LexerRun::ReadDate()
{
    const qsizetype start = m_pos;
    qsizetype close = start + 1;
    while (close < m_text.size() && At(close) != QLatin1Char('#') && At(close) != QLatin1Char('\n')
           && At(close) != QLatin1Char('\r'))
        ++close;
    double date = 0.0;
    if (At(close) != QLatin1Char('#') || !TextToDate(m_text.mid(start + 1, close - start - 1), &date))
        return Fail(kErrSyntax, start);
    m_pos = close + 1;
    ScriptToken& token = Emit(TokenKind::Literal, start);
    token.text = m_text.mid(start, m_pos - start);
    token.literal = ScriptValue::Date(date);
    return true;
}

void LexerRun::ReadWord()
{
    const qsizetype start = m_pos;
    while (IsWordPart(At(m_pos)))
        ++m_pos;
    const QString word = m_text.mid(start, m_pos - start);
    const QString lower = word.toLower();
    if (lower == QLatin1String("rem") && AtStatementStart()) {
        SkipToLineEnd();
        return;
    }
    ScriptToken& token = Emit(TokenKind::Word, start);
    token.text = word;
    token.lower = lower;
}

bool LexerRun::ReadSymbol()
{
    const qsizetype start = m_pos;
    const QChar c = At(m_pos);
    const QChar next = At(m_pos + 1);
    QString symbol(c);
    if ((c == QLatin1Char('<') && (next == QLatin1Char('=') || next == QLatin1Char('>')))
        || (c == QLatin1Char('>') && next == QLatin1Char('=')))
        symbol += next;
    static const QString kSingles = QStringLiteral("(),.=<>+-*/\\^&");
    if (!kSingles.contains(c))
        return Fail(kErrInvalidCharacter, start);
    m_pos += symbol.size();
    Emit(TokenKind::Symbol, start).text = symbol;
    return true;
}

bool LexerRun::Run()
{
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (IsBlank(c)) {
            ++m_pos;
            m_space = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            EmitEndOfStatement(QStringLiteral("\n"), m_pos);
            if (c == QLatin1Char('\r') && At(m_pos + 1) == QLatin1Char('\n'))
                ++m_pos;
            ++m_pos;
            ++m_line;
            m_lineStart = m_pos;
        } else if (c == QLatin1Char(':') && At(m_pos + 1) == QLatin1Char('=')) {
            // "name:=value": a named argument.
            Emit(TokenKind::Symbol, m_pos).text = QStringLiteral(":=");
            m_pos += 2;
        } else if (c == QLatin1Char(':')) {
            EmitEndOfStatement(QStringLiteral(":"), m_pos);
            ++m_pos;
        } else if (c == QLatin1Char('#')) {
            if (!ReadDate())
                return false;
        } else if (c == QLatin1Char('\'')) {
            SkipToLineEnd();
        } else if (c == QLatin1Char('_') && (m_space || m_pos == m_lineStart) && LineContinues()) {
            continue;
        } else if (c == QLatin1Char('"')) {
            if (!ReadText())
                return false;
        } else if (c.isDigit() || (c == QLatin1Char('.') && At(m_pos + 1).isDigit()
                                   && (m_tokens->empty() || m_tokens->back().kind != TokenKind::Word || m_space))) {
            if (!ReadNumber())
                return false;
        } else if (c == QLatin1Char('&') && (At(m_pos + 1).toLower() == QLatin1Char('h') || At(m_pos + 1).toLower() == QLatin1Char('o'))
                   && (At(m_pos + 2).isLetterOrNumber())) {
            if (!ReadPrefixedNumber())
                return false;
        } else if (IsWordStart(c)) {
            ReadWord();
        } else if (c == QLatin1Char('[')) {
            // A bracketed name: any characters but "]" on one line.
            const qsizetype start = m_pos;
            const qsizetype close = m_text.indexOf(QLatin1Char(']'), m_pos);
            const qsizetype lineEnd = m_text.indexOf(QLatin1Char('\n'), m_pos);
            if (close < 0 || (lineEnd >= 0 && close > lineEnd))
                return Fail(kErrInvalidCharacter, start);
            ScriptToken& token = Emit(TokenKind::Word, start);
            token.text = m_text.mid(start + 1, close - start - 1);
            token.lower = token.text.toLower();
            m_pos = close + 1;
        } else if (!ReadSymbol()) {
            return false;
        }
    }
    EmitEndOfStatement(QStringLiteral("\n"), m_pos);
    Emit(TokenKind::End, m_pos);
    return true;
}

} // namespace

bool ScriptLexer::Tokenize(const QString& text, std::vector<ScriptToken>* tokens, ScriptFailure* failure)
{
    tokens->clear();
    LexerRun run(text, tokens, failure);
    return run.Run();
}

} // namespace orvia::vbscript
