#pragma once

// COutputWorker: a thread of an output that runs one kind of run (copying
// frames, showing frames) each time it is resumed and parks between runs.
// Quit wakes it and joins it: a worker is never killed, whatever it is doing;
// its runs watch their own stop flags and end by themselves.
//
// A run answers whether it did anything; a run that did nothing sets the
// thread's exit code to 666, as a suspended worker of the original reported.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orvia {

class COutputWorker
{
public:
    static constexpr int32_t kNothingDone = 666;

    COutputWorker() = default;
    ~COutputWorker() { Quit(); }
    COutputWorker(const COutputWorker&) = delete;
    COutputWorker& operator=(const COutputWorker&) = delete;

    // Starts the thread parked; `run` is called once per Resume. The thread
    // asks for time-critical scheduling (granted or not, it runs).
    bool Start(std::string name, std::function<bool()> run);
    bool IsStarted() const { return m_thread.joinable(); }
    // Starts one run (nothing when one is under way or pending).
    void Resume();
    // Waits until no run is under way or pending; false after the time-out.
    bool WaitIdle(uint32_t timeoutMs);
    bool IsIdle() const;
    // Wakes the thread and joins it after its present run.
    void Quit();
    int32_t GetExitCode() const;
    int64_t GetRunCount() const;

private:
    void Loop();

    std::thread m_thread;
    std::function<bool()> m_run;
    std::string m_name;
    mutable std::mutex m_lock; // guards the four fields below
    std::condition_variable m_changed;
    bool m_pending = false;
    bool m_running = false;
    bool m_quit = false;
    int32_t m_exitCode = 0;
    int64_t m_runs = 0;
};

} // namespace orvia
