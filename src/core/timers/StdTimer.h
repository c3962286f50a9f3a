#pragma once

// CStdTimer: a CTimer on window timers. Ticks run on the thread that called
// Start, from its message loop, so that thread must pump messages (the
// user-interface thread's Qt loop, a WorkerThread's loop, or WaitPumping /
// PumpMessages). A shared pacer thread posts one WM_TIMER message per due
// tick to that thread; as with window timers, at most one such message waits
// per timer, so a busy thread is not flooded and catches up with one tick.
//
// Start: false when running already or for an interval of 0. Stop: 1 when not
// running; otherwise non-zero when the system timer was ended (0 if it was
// already gone). Called from another thread, Stop waits for a tick under way
// on the timer's thread (see CTimer); the timer's thread must then not be
// waiting for the stopping thread. A WM_TIMER still queued when Stop returns
// is dropped.

#include "core/timers/Timer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvia {
class MessageReceiver;
}

class CStdTimer : public CTimer
{
public:
    // The message that carries a tick, with the timer's id in wParam.
    static constexpr uint32_t kTimerMessage = 0x0113; // WM_TIMER

    CStdTimer();
    // Stops the timer when it runs.
    ~CStdTimer() override;

    bool Start(uint32_t intervalMs) override;
    int32_t Stop() override;
    void OnTimer() override {}

    // The tick of the window timer `id` on its thread: runs the registered
    // timer's OnTimer; an id that is not (or no longer) registered is ignored.
    static void TimerProc(uint32_t id);
    // How many window timers are registered (diagnostics, tests).
    static std::size_t RegisteredCount();

private:
    // Receives this run's WM_TIMER messages on the starting thread
    // (guarded by m_controlLock).
    std::unique_ptr<orvia::MessageReceiver> m_receiver;
};
