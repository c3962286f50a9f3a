#pragma once

// TimerPacer: one thread that runs periodic ticks at absolute deadlines on
// CLOCK_MONOTONIC. Tick k of a schedule is due at start + k * period, so
// ticks do not drift however long each takes; when a tick comes so late that
// further deadlines have passed too, those are skipped rather than run in a
// burst. The thread sleeps on a timerfd armed for the earliest deadline
// (TFD_TIMER_ABSTIME) and an eventfd that wakes it when the schedule changes;
// it asks for the finest timer slack the kernel gives.
//
// Ticks run on the pacer's thread one after another, without the pacer's
// lock, so a tick may add and remove schedules (its own included). Remove
// does not wait for a tick under way: the callers (the timer classes) do
// that with their TickGate.
//
// Two pacers serve the whole process and are never destroyed, so that ticks
// may still arrive while the process exits: MultimediaTimers, whose ticks
// call the timers' OnTimer directly, and WindowTimers, whose ticks only post
// WM_TIMER messages to the threads that started window timers.

#include "platform/threads/ThreadPriority.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvia {

class TimerPacer
{
public:
    using Tick = std::function<void(uint32_t id)>;

    // The thread starts with the first schedule. `name` is the thread's name
    // (its first 15 bytes); `priority` is applied when the process may use
    // real-time scheduling.
    TimerPacer(std::string name, ThreadPriority priority);
    // Ends the thread (from the pacer's own thread it is detached instead).
    ~TimerPacer();
    TimerPacer(const TimerPacer&) = delete;
    TimerPacer& operator=(const TimerPacer&) = delete;

    static TimerPacer& MultimediaTimers();
    static TimerPacer& WindowTimers();

    // Schedules `tick` every periodMs, first one period from now. Returns the
    // schedule's id (never 0), or 0 when the period is 0 or the thread could
    // not be started (logged).
    uint32_t Add(uint32_t periodMs, Tick tick);
    // False when no schedule has that id. No tick of it starts afterwards.
    bool Remove(uint32_t id);

    bool IsScheduled(uint32_t id) const;
    // The period of a schedule, 0 when there is none.
    uint32_t PeriodOf(uint32_t id) const;
    bool IsPacerThread() const;

private:
    struct Schedule
    {
        uint32_t id;
        int64_t periodNs;
        int64_t deadlineNs;              // the next tick's CLOCK_MONOTONIC time
        std::shared_ptr<const Tick> tick;
    };
    struct DueTick
    {
        int64_t deadlineNs;
        uint32_t id;
        std::shared_ptr<const Tick> tick;
    };

    bool StartThreadLocked();
    void Wake();
    void ThreadMain();
    // Arms the timerfd for the earliest deadline (disarms it when idle).
    void ArmLocked();
    std::vector<DueTick> TakeDueLocked(int64_t nowNs);
    uint32_t NextIdLocked();
    const Schedule* FindLocked(uint32_t id) const;

    const std::string m_name;
    const ThreadPriority m_priority;
    int m_timerFd = -1;
    int m_wakeFd = -1;

    mutable std::mutex m_scheduleLock; // guards everything below
    std::vector<Schedule> m_schedules;
    uint32_t m_lastId = 0;
    bool m_stopping = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};

} // namespace orvia
