#pragma once

// CZarnGpiEvents: the named events the Zarn boards' GPI inputs set
// ("WaitForGPIInput%d" with the GPI id). Asking for a name that exists
// gives the same event again; each is an automatic-reset event, so that
// one firing wakes one waiter, and lives as long as the table, so that a
// waiter never holds a freed event. The board library sets them by name
// from a thread of its own.

#include "platform/threads/ThreadEvent.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace orvia::devices {

class CZarnGpiEvents
{
public:
    // The event of `name`, made clear when new.
    ThreadEvent* Get(const QString& name);
    // Sets the event of `name`; false when there is none.
    bool Set(const QString& name);

private:
    std::mutex m_tableLock; // guards m_events
    std::map<QString, std::unique_ptr<ThreadEvent>> m_events;
};

} // namespace orvia::devices
