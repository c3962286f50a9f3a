#pragma once

// WaitHandle: what the wait wrappers (SyncWaits.h) wait on: an event
// (signalled while set; an automatic event is taken by the wait that sees
// it) or a worker thread (signalled once it no longer runs). A default
// handle is null.

#include <cstdint>

namespace orvia {

class ThreadEvent;
class WorkerThread;

class WaitHandle
{
public:
    WaitHandle() = default;
    WaitHandle(ThreadEvent* event) : m_event(event) {}          // NOLINT: a handle of the event
    WaitHandle(const WorkerThread* thread) : m_thread(thread) {} // NOLINT: a handle of the thread

    bool IsNull() const { return !m_event && !m_thread; }
    // Whether the object is signalled now (nothing taken).
    bool IsSignalled() const;
    // Takes the signal of an automatic event; nothing for the others.
    void Take() const;
    ThreadEvent* Event() const { return m_event; }

private:
    ThreadEvent* m_event = nullptr;
    const WorkerThread* m_thread = nullptr;
};

} // namespace orvia
