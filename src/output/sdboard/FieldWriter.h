#pragma once

// CFieldWriter: the thread that writes an SD board's field buffers while it
// plays from field memory. A worker at time-critical priority (SCHED_FIFO,
// else nice -10) that stays parked on a condition variable until resumed;
// each resume runs the pass once, then it parks again. Join ends the thread
// and waits for it, so that nothing it uses is freed under it.

#include "platform/threads/WatchedValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvia {

class WorkerThread;

class CFieldWriter
{
public:
    // `name`: the thread's name; `pass`: what one resume runs.
    CFieldWriter(const std::string& name, std::function<void()> pass);
    ~CFieldWriter();
    CFieldWriter(const CFieldWriter&) = delete;
    CFieldWriter& operator=(const CFieldWriter&) = delete;

    // False when the thread could not be made.
    bool IsStarted() const { return m_started; }
    // One more pass (a resume while a pass runs is kept for after it).
    void Resume();
    // Whether a pass runs or is asked for.
    bool IsBusy() const;
    // Ends the thread after the pass that runs and waits for it.
    void Join();

private:
    void Body();

    std::function<void()> m_pass;
    std::unique_ptr<WorkerThread> m_thread;
    bool m_started = false;
    // What the thread is asked for and whether it runs a pass; it parks
    // until a resume or the quit.
    struct Park
    {
        int32_t resumes = 0;
        bool running = false;
        bool quit = false;
    };
    WatchedValue<Park> m_park;
};

} // namespace orvia
