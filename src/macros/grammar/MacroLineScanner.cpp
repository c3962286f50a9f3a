#include "macros/grammar/MacroLineScanner.h"

namespace orvia::macros {

qsizetype MacroLineLength(const QString& text, qsizetype offset)
{
    const qsizetype size = text.size();
    for (qsizetype at = offset; at < size; ++at) {
        const QChar unit = text.at(at);
        if (unit == QLatin1Char('\n'))
            return at + 1 - offset;
        if (unit == QLatin1Char('\r')) {
            const bool pair = at + 1 < size && text.at(at + 1) == QLatin1Char('\n');
            return at + (pair ? 2 : 1) - offset;
        }
    }
    return size - offset;
}

CMacroLineScanner::CMacroLineScanner(const QString& text) : m_text(text)
{
    TakeLine(0);
}

void CMacroLineScanner::TakeLine(qsizetype offset)
{
    m_lineOffset = offset;
    m_lineLength = MacroLineLength(m_text, offset);
    m_lineBytes = QStringView(m_text).mid(offset, m_lineLength).toUtf8().toStdString();
}

int CMacroLineScanner::NextLine()
{
    if (m_lineIndex < 0)
        return -1;
    const qsizetype next = m_lineOffset + m_lineLength;
    if (next >= m_text.size()) {
        m_lineIndex = -1;
        m_lineOffset = m_text.size();
        m_lineLength = 0;
        m_lineBytes.clear();
        return -1;
    }
    TakeLine(next);
    return ++m_lineIndex;
}

int CMacroLineScanner::AddExpression(const char* pattern, int compileFlags, int executeFlags)
{
    if (!pattern)
        return -1;
    m_expressions.push_back(std::make_unique<CRegexExpr>(pattern, compileFlags, executeFlags));
    return static_cast<int>(m_expressions.size()) - 1;
}

int CMacroLineScanner::Compile(int index)
{
    if (index == -1) {
        for (const auto& expression : m_expressions) {
            if (const int code = expression->Compile(); code != 0)
                return code;
        }
        return 0;
    }
    if (index < 0 || index >= static_cast<int>(m_expressions.size()))
        return -1;
    return m_expressions[static_cast<size_t>(index)]->Compile();
}

int CMacroLineScanner::Match(int index)
{
    if (index < 0 || index >= static_cast<int>(m_expressions.size()) || m_lineIndex < 0)
        return -1;
    return m_expressions[static_cast<size_t>(index)]->Execute(m_lineBytes, 0, m_lineBytes.size());
}

const CRegexExpr* CMacroLineScanner::Expression(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_expressions.size()))
        return nullptr;
    return m_expressions[static_cast<size_t>(index)].get();
}

size_t CMacroLineScanner::CaptureCount(int index) const
{
    const CRegexExpr* expression = Expression(index);
    return expression ? expression->CaptureCount() : 0;
}

QString CMacroLineScanner::Capture(int index, size_t group) const
{
    const CRegexExpr* expression = Expression(index);
    const std::string* capture = expression ? expression->Capture(group) : nullptr;
    return capture ? QString::fromStdString(*capture) : QString();
}

QString CMacroLineScanner::ErrorText(int index, int code) const
{
    const CRegexExpr* expression = Expression(index);
    return expression ? QString::fromStdString(expression->ErrorText(code)) : QString();
}

} // namespace orvia::macros
