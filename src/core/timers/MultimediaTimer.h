#pragma once

// CMultimediaTimer: a CTimer on the process's multimedia-timer thread (a
// TimerPacer at the finest resolution the kernel gives, paced at absolute
// deadlines so that ticks do not drift). All multimedia timers share that one
// thread: a long OnTimer delays the other timers' ticks, and ticks run
// concurrently with every other thread.
//
// Start: false when running already, for an interval of 0, or when the timer
// thread cannot run. Stop: 1 when not running; otherwise 0 when the system
// timer was ended (97 if it was already gone), after waiting for a tick under
// way on the timer thread (see CTimer).

#include "core/timers/Timer.h"

#include <cstddef>
#include <cstdint>

class CMultimediaTimer : public CTimer
{
public:
    static constexpr int32_t kNoError = 0;
    static constexpr int32_t kCannotDo = 97;

    CMultimediaTimer() = default;
    // Stops the timer when it runs.
    ~CMultimediaTimer() override;

    bool Start(uint32_t intervalMs) override;
    int32_t Stop() override;
    void OnTimer() override {}

    // The tick of the system timer `id`: runs the registered timer's OnTimer;
    // an id that is not (or no longer) registered is ignored.
    static void TimeProc(uint32_t id);
    // How many multimedia timers are registered (diagnostics, tests).
    static std::size_t RegisteredCount();
};
