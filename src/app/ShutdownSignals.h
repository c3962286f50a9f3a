#pragma once

// CShutdownSignals: ends the program on SIGINT or SIGTERM whatever the
// user-interface thread is doing. The signals are blocked in every thread
// (SignalWaiter::Block, before any thread starts), and this object's thread
// takes them:
//
//   - the first is logged ("Shutting down on signal %d"), the program's stop
//     request is raised (a message load in progress ends between two nodes)
//     and the loop is asked to quit; the program then has kGrace to finish
//     its shutdown (Finished, or the destruction of this object);
//   - a second signal, or the grace running out, writes the settings of a
//     clean exit from this thread, removes the shared-memory objects the
//     process made (its shared frames above all), logs why, and ends the
//     process at once with exit code 0.

#include "platform/threads/StopRequest.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace orvia {

class CShutdownSignals
{
public:
    static constexpr std::chrono::milliseconds kGrace{1500};

    // `quit` asks the user-interface loop to end (from this object's thread);
    // `saveSettings` writes what a clean exit records, before a forced exit.
    CShutdownSignals(StopRequest& stop, std::function<void()> quit, std::function<void()> saveSettings);
    ~CShutdownSignals();
    CShutdownSignals(const CShutdownSignals&) = delete;
    CShutdownSignals& operator=(const CShutdownSignals&) = delete;

    // The shutdown is done: no signal forces the exit any more.
    void Finished();

private:
    void Run();
    // Writes the settings and ends the process with exit code 0.
    [[noreturn]] void ForceExit(const char* why);

    StopRequest& m_stop;
    std::function<void()> m_quit;
    std::function<void()> m_saveSettings;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;   // takes SIGINT and SIGTERM
};

} // namespace orvia
