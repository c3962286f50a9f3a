#pragma once

// CTimer: a periodic timer that gives its owner a virtual OnTimer call at a
// fixed interval without a window of its own. Two kinds implement it:
//   CStdTimer         window timers: ticks run on the thread that started the
//                     timer, from its message loop;
//   CMultimediaTimer  multimedia timers: ticks run on the process's
//                     multimedia-timer thread, paced at absolute deadlines.
//
// Start(interval in ms) returns false when the timer is already running (the
// first interval stays) or the system refuses the timer; a stopped timer may
// be started again. Stop returns 1 when the timer was not running, otherwise
// the result of ending the system timer (see each kind).
//
// Stop waits for a tick that is under way on another thread, so once it
// returns no OnTimer of this run is running or will start. Called from
// OnTimer itself it does not wait (a tick may stop, and even delete, its own
// timer). A tick must therefore never wait for a thread that may be stopping
// its timer. Destroying a running timer stops it the same way; a class that
// overrides OnTimer calls Stop() in its own destructor, so that no tick
// reaches it while it is half destroyed.
//
// Start, Stop and IsActive may be called from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvia {
class TickGate;
}

class CTimer
{
public:
    CTimer();
    virtual ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    virtual bool Start(uint32_t intervalMs) = 0;
    virtual int32_t Stop() = 0;
    virtual bool IsActive() const { return m_active.load(std::memory_order_acquire); }
    virtual void OnTimer() = 0;

    // The system timer's id while running, 0 otherwise.
    uint32_t GetId() const { return m_id.load(std::memory_order_acquire); }

protected:
    std::mutex m_controlLock; // serialises Start and Stop; never held while waiting for a tick
    std::atomic<bool> m_active{false};
    std::atomic<uint32_t> m_id{0};
    std::shared_ptr<orvia::TickGate> m_gate; // this run's gate (guarded by m_controlLock)
};
