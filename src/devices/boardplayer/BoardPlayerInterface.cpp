#include "devices/boardplayer/BoardPlayerInterface.h"

namespace orvia::devices {

QString CBoardPlayerInterface::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastError;
}

void CBoardPlayerInterface::SetLastError(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_lastError = text;
}

} // namespace orvia::devices
