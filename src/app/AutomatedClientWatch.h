#pragma once

// CAutomatedClientWatch: while the program runs automated for a controlling
// program, that program may name its window or its process; a background
// thread then looks once a second whether it is still there, and when it is
// gone reports it once (the application then leaves automation and closes,
// so that a hidden server never outlives its client).
//
// A process is watched through a process descriptor (pidfd), which stays
// valid for that very process even when its id is reused. A window is
// watched through the window probe the application gives; without one the
// window is recorded (a later process watch is still refused) and no thread
// starts, which the log shows as watch thread id -1.
//
// The gone report runs on the watch thread; the application posts what it
// does to its own loop.

#include "platform/threads/WatchedValue.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvia {

class CAutomatedClientWatch
{
public:
    struct WindowProbe
    {
        // Whether the window still exists.
        std::function<bool(uint64_t window)> exists;
        // The window's title (logged; cut to 100 characters).
        std::function<std::string(uint64_t window)> title;
        // Whether windows can be looked for at all (asked when a window is
        // named; without it they can). When they cannot, the window is
        // recorded and not watched.
        std::function<bool()> available;
    };

    static constexpr std::chrono::milliseconds kPollInterval{1000};

    // `clientGone` is called once per watch whose client went away.
    explicit CAutomatedClientWatch(std::function<void()> clientGone,
                                   std::chrono::milliseconds pollInterval = kPollInterval);
    ~CAutomatedClientWatch();
    CAutomatedClientWatch(const CAutomatedClientWatch&) = delete;
    CAutomatedClientWatch& operator=(const CAutomatedClientWatch&) = delete;

    void SetWindowProbe(WindowProbe probe) { m_windowProbe = std::move(probe); }

    // Watches the client's window; a second call, or any call once a window
    // is watched, does nothing.
    void SetAutomatedClientHwnd(uint64_t window);
    // Watches the client's process: true when a watch started; false when a
    // window is watched, or the process cannot be opened or has ended (logged).
    // Each call with a live process starts one more watch; the id kept is the latest.
    bool SetAutomatedClientProcess(int32_t pid);

    uint64_t GetClientWindow() const { return m_window; }
    int32_t GetClientProcess() const { return m_pid; }
    // The watch threads running or ended and not yet joined.
    size_t WatchCount() const { return m_threads.size(); }

private:
    void WatchWindow(uint64_t window);
    void WatchProcess(int pidfd);
    // Waits one poll interval; false once the watch is told to stop.
    bool WaitInterval();
    void ReportGone();

    std::function<void()> m_clientGone;
    std::chrono::milliseconds m_interval;
    WindowProbe m_windowProbe;
    uint64_t m_window = 0;
    int32_t m_pid = 0;
    WatchedValue<bool> m_stop; // set once, when the watch ends; the waits end on it
    std::vector<std::thread> m_threads; // the watches; made and joined on the owner's thread
};

} // namespace orvia
