#include "devices/boardplayer/BoardPlayerInterface.h"

namespace orvia::devices {

QString CBoardPlayerInterface::GetLastError() const
{
    return m_lastError.Get();
}

void CBoardPlayerInterface::SetLastError(const QString& text)
{
    m_lastError.Set(text);
}

} // namespace orvia::devices
