#include "pel/xml/ErrorHandler.h"

namespace orvia::pel {

long CErrorHandler::Release()
{
    const long count = --m_count;
    if (count == 0)
        delete this;
    return count;
}

void CErrorHandler::error(const char* message, int line, int column)
{
    if (m_hasError)
        return;
    m_hasError = true;
    m_first.message = message ? message : "";
    while (!m_first.message.empty() && (m_first.message.back() == '\n' || m_first.message.back() == '\r'))
        m_first.message.pop_back();
    m_first.line = line;
    m_first.column = column;
}

void CErrorHandler::fatalError(const char* message, int line, int column)
{
    error(message, line, column);
}

} // namespace orvia::pel
