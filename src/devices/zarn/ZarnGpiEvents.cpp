#include "devices/zarn/ZarnGpiEvents.h"

namespace orvia::devices {

ThreadEvent* CZarnGpiEvents::Get(const QString& name)
{
    std::lock_guard lock(m_tableLock);
    std::unique_ptr<ThreadEvent>& event = m_events[name];
    if (!event)
        event = std::make_unique<ThreadEvent>(ThreadEvent::ResetMode::Automatic, false);
    return event.get();
}

bool CZarnGpiEvents::Set(const QString& name)
{
    std::lock_guard lock(m_tableLock);
    const auto found = m_events.find(name);
    if (found == m_events.end())
        return false;
    found->second->Set();
    return true;
}

} // namespace orvia::devices
