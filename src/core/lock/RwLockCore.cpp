#include "core/lock/RwLockCore.h"

#include <algorithm>

namespace orvia {

RwLockCore::ThreadHolds* RwLockCore::FindLocked(std::thread::id thread)
{
    for (ThreadHolds& holds : m_holds) {
        if (holds.thread == thread) {
            return &holds;
        }
    }
    return nullptr;
}

const RwLockCore::ThreadHolds* RwLockCore::FindLocked(std::thread::id thread) const
{
    return const_cast<RwLockCore*>(this)->FindLocked(thread);
}

// Forgets a thread that holds nothing any more (the list stays short, and its
// storage is kept, so the uncontended path does not allocate).
void RwLockCore::DropIfIdleLocked(ThreadHolds* holds)
{
    if (holds->reads != 0 || holds->writes != 0) {
        return;
    }
    *holds = m_holds.back();
    m_holds.pop_back();
}

template <class Ready>
bool RwLockCore::WaitLocked(std::unique_lock<std::mutex>& guard, uint32_t timeoutMs, Ready ready)
{
    if (ready()) {
        return true;
    }
    if (timeoutMs == 0) {
        return false;
    }
    ++m_sleepers;
    bool done = true;
    if (timeoutMs == kRwLockInfinite) {
        m_stateChanged.wait(guard, ready);
    } else {
        const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        done = m_stateChanged.wait_until(guard, deadline, ready);
    }
    --m_sleepers;
    return done;
}

void RwLockCore::NotifyLocked()
{
    if (m_sleepers != 0) {
        m_stateChanged.notify_all();
    }
}

RwLockCore::Result RwLockCore::LockRead(uint32_t timeoutMs)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(m_stateLock);
    if (ThreadHolds* holds = FindLocked(self)) {
        // Nested: this thread already reads or writes.
        if (holds->reads++ == 0) {
            ++m_readerThreads;
        }
        return Result::Acquired;
    }
    const bool ready = WaitLocked(guard, timeoutMs, [this] {
        return m_writer == std::thread::id() && m_waitingWriters == 0;
    });
    if (!ready) {
        return Result::TimedOut;
    }
    m_holds.push_back({self, 1, 0});
    ++m_readerThreads;
    return Result::Acquired;
}

RwLockCore::Result RwLockCore::LockWrite(uint32_t timeoutMs)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(m_stateLock);
    ThreadHolds* holds = FindLocked(self);
    if (holds && holds->writes > 0) {
        ++holds->writes;
        return Result::Acquired;
    }
    if (holds) {
        return UpgradeLocked(guard, holds, timeoutMs);
    }
    ++m_waitingWriters;
    const bool ready = WaitLocked(guard, timeoutMs, [this] {
        return m_writer == std::thread::id() && m_readerThreads == 0 && !m_upgraderWaiting;
    });
    --m_waitingWriters;
    if (!ready) {
        NotifyLocked(); // readers held back by this writer may enter now
        return Result::TimedOut;
    }
    m_writer = self;
    m_holds.push_back({self, 0, 1});
    return Result::Acquired;
}

// The calling thread holds read holds only. No other thread can hold the
// write side meanwhile (it would exclude this reader), so the upgrade waits
// for the other readers alone.
RwLockCore::Result RwLockCore::UpgradeLocked(std::unique_lock<std::mutex>& guard, ThreadHolds* holds,
                                             uint32_t timeoutMs)
{
    if (m_upgraderWaiting) {
        return Result::UpgradeConflict;
    }
    const std::thread::id self = holds->thread;
    m_upgraderWaiting = true;
    ++m_waitingWriters;
    const bool ready = WaitLocked(guard, timeoutMs, [this] { return m_readerThreads == 1; });
    m_upgraderWaiting = false;
    --m_waitingWriters;
    if (!ready) {
        NotifyLocked();
        return Result::TimedOut;
    }
    // The list may have moved while this thread slept: find the entry again.
    FindLocked(self)->writes = 1;
    m_writer = self;
    return Result::Acquired;
}

bool RwLockCore::UnlockRead()
{
    std::lock_guard guard(m_stateLock);
    ThreadHolds* holds = FindLocked(std::this_thread::get_id());
    if (!holds || holds->reads == 0) {
        return false;
    }
    if (--holds->reads == 0) {
        --m_readerThreads;
        DropIfIdleLocked(holds);
        NotifyLocked();
    }
    return true;
}

bool RwLockCore::UnlockWrite()
{
    std::lock_guard guard(m_stateLock);
    ThreadHolds* holds = FindLocked(std::this_thread::get_id());
    if (!holds || holds->writes == 0) {
        return false;
    }
    if (--holds->writes == 0) {
        m_writer = std::thread::id();
        DropIfIdleLocked(holds);
        NotifyLocked();
    }
    return true;
}

uint32_t RwLockCore::ReadHoldsOfCurrentThread() const
{
    std::lock_guard guard(m_stateLock);
    const ThreadHolds* holds = FindLocked(std::this_thread::get_id());
    return holds ? holds->reads : 0;
}

uint32_t RwLockCore::WriteHoldsOfCurrentThread() const
{
    std::lock_guard guard(m_stateLock);
    const ThreadHolds* holds = FindLocked(std::this_thread::get_id());
    return holds ? holds->writes : 0;
}

uint32_t RwLockCore::ReaderThreadCount() const
{
    std::lock_guard guard(m_stateLock);
    return m_readerThreads;
}

bool RwLockCore::HasWriter() const
{
    std::lock_guard guard(m_stateLock);
    return m_writer != std::thread::id();
}

bool RwLockCore::UpgradeWaiting() const
{
    std::lock_guard guard(m_stateLock);
    return m_upgraderWaiting;
}

} // namespace orvia
