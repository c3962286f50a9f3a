#pragma once

// RwLockCore: the thread-aware reader/writer lock behind both lock kinds.
//
// Each thread's read and write holds are counted, so that holds nest:
// - a thread that holds the lock in any way gets a further read hold at once
//   (even while a writer waits: it would otherwise wait for itself);
// - a thread that holds the write side gets a further write hold at once;
// - a thread that holds only read holds may take the write side (upgrade): it
//   waits until it is the only reader left, ahead of writers that hold
//   nothing. Two threads that upgrade at the same time would wait for each
//   other for ever, so the second one is refused at once (UpgradeConflict)
//   and must give up its read holds and try again;
// - a thread that holds nothing waits for readers while no writer is active
//   or waiting (writers go first, so a stream of readers cannot starve them),
//   and for writers while no thread reads or writes.
// Releasing the write side while read holds remain keeps the thread a reader.
//
// Waits honour a time-out in milliseconds (kRwLockInfinite: no limit; 0:
// try once). A writer that gives up withdraws its claim, so readers it held
// back get in again.

#include "core/lock/IRwLock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

class RwLockCore
{
public:
    enum class Result
    {
        Acquired,
        TimedOut,
        UpgradeConflict, // another reader of this thread's lock is already upgrading
    };

    RwLockCore() = default;
    RwLockCore(const RwLockCore&) = delete;
    RwLockCore& operator=(const RwLockCore&) = delete;

    Result LockRead(uint32_t timeoutMs);
    Result LockWrite(uint32_t timeoutMs);
    // False when the calling thread holds no hold of that side.
    bool UnlockRead();
    bool UnlockWrite();

    // State, for diagnostics and tests.
    uint32_t ReadHoldsOfCurrentThread() const;
    uint32_t WriteHoldsOfCurrentThread() const;
    uint32_t ReaderThreadCount() const;
    bool HasWriter() const;
    bool UpgradeWaiting() const;

private:
    struct ThreadHolds
    {
        std::thread::id thread;
        uint32_t reads = 0;
        uint32_t writes = 0;
    };
    using Deadline = std::chrono::steady_clock::time_point;

    ThreadHolds* FindLocked(std::thread::id thread);
    const ThreadHolds* FindLocked(std::thread::id thread) const;
    void DropIfIdleLocked(ThreadHolds* holds);
    // Waits on m_stateChanged until ready() or the time-out; true when ready.
    template <class Ready>
    bool WaitLocked(std::unique_lock<std::mutex>& guard, uint32_t timeoutMs, Ready ready);
    void NotifyLocked();

    Result UpgradeLocked(std::unique_lock<std::mutex>& guard, ThreadHolds* holds, uint32_t timeoutMs);

    mutable std::mutex m_stateLock; // guards every member below
    std::condition_variable m_stateChanged;
    std::vector<ThreadHolds> m_holds;     // one entry per thread that holds anything
    std::thread::id m_writer;             // the thread that holds the write side, or none
    uint32_t m_readerThreads = 0;         // threads with at least one read hold
    uint32_t m_waitingWriters = 0;        // writers waiting, an upgrader included
    bool m_upgraderWaiting = false;       // a reader waits to take the write side
    uint32_t m_sleepers = 0;              // threads blocked in WaitLocked
};

} // namespace orvia
