#include "platform/threads/WaitHandle.h"

#include "platform/threads/ThreadEvent.h"
#include "platform/threads/WorkerThread.h"

namespace orvia {

bool WaitHandle::IsSignalled() const
{
    if (m_event) {
        return m_event->IsSet();
    }
    return m_thread && !m_thread->IsRunning();
}

void WaitHandle::Take() const
{
    if (m_event) {
        m_event->TryWait();
    }
}

} // namespace orvia
