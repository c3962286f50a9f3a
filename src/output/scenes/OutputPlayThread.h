#pragma once

// COutputPlayThread: the play thread of a scene manager. It is created
// parked; Resume hands it one play, which it runs and then parks again until
// the next Resume. Quit asks it to end and joins it: nothing that the play
// touches may be deleted before Quit has returned.
//
// Parking is a wait on a condition variable (there is no suspended thread):
// Resume while a play runs is remembered and starts the next play at once.
// The thread applies its priority itself when it starts.

#include "platform/threads/ThreadPriority.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace orvia {

class COutputPlayThread
{
public:
    // One play; it runs on the thread and may sleep through the thread it gets.
    using Play = std::function<void(COutputPlayThread&)>;
    // Runs once when the thread ends (the frame buffer's end-of-thread clean-up).
    using Exit = std::function<void()>;

    COutputPlayThread(Play play, Exit onExit, ThreadPriority priority);
    // Quits and joins.
    ~COutputPlayThread();
    COutputPlayThread(const COutputPlayThread&) = delete;
    COutputPlayThread& operator=(const COutputPlayThread&) = delete;

    // Wakes the thread for one play.
    void Resume();
    // Asks the thread to end (the running play must end by itself: the
    // caller cancels it first) and waits until it has.
    void Quit();
    // Asks the thread to end after its play, without waiting.
    void RequestQuit();
    bool IsQuitting() const;

    // The kernel id of the thread (0 until it has started), and whether the
    // calling thread is this one.
    int32_t GetThreadId() const;
    bool IsThisThread() const;

    // Waits, in the play, until `deadline` or until Quit or Wake is called.
    // Answers false when the thread is quitting.
    bool SleepUntil(std::chrono::steady_clock::time_point deadline);
    // Ends a SleepUntil early.
    void Wake();

private:
    void Run();

    Play m_play;
    Exit m_onExit;
    const ThreadPriority m_priority;
    mutable std::mutex m_parkLock; // guards the three flags below
    std::condition_variable m_parked;
    bool m_resumeRequested = false;
    bool m_quit = false;
    bool m_wakeRequested = false;
    std::atomic<int32_t> m_threadId{0};
    std::thread::id m_stdId;
    std::thread m_thread;
};

} // namespace orvia
