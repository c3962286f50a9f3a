#include "media/quicktime/CriticalSection.h"

namespace orvia::qt {

bool ICriticalSection::Lock(uint32_t /*timeoutMs*/)
{
    m_section.lock();
    return true;
}

bool ICriticalSection::Unlock()
{
    m_section.unlock();
    return true;
}

} // namespace orvia::qt
