#include "app/ShutdownSignals.h"

#include "app/SignalWaiter.h"
#include "platform/ipc/OwnedSharedMemoryNames.h"
#include "platform/log/Logger.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <unistd.h>

namespace orvia {

namespace {

// During the grace, how long one wait for a second signal lasts before the
// thread looks whether the shutdown has finished or the grace ran out.
constexpr std::chrono::milliseconds kWaitStep{50};

} // namespace

CShutdownSignals::CShutdownSignals(StopRequest& stop, std::function<void()> quit, std::function<void()> saveSettings)
    : m_stop(stop), m_quit(std::move(quit)), m_saveSettings(std::move(saveSettings))
{
    // The thread starts with the signals blocked, whatever the caller's mask:
    // a wake that came before its own Block would otherwise end the process.
    sigset_t previous;
    pthread_sigmask(SIG_SETMASK, nullptr, &previous);
    SignalWaiter::Block();
    m_thread = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

CShutdownSignals::~CShutdownSignals()
{
    Finished();
    m_thread.join();
}

void CShutdownSignals::Finished()
{
    m_finished.store(true);
    // The first wait has no time limit: the thread is woken to see it.
    if (m_thread.joinable())
        SignalWaiter::Wake(m_thread.native_handle());
}

void CShutdownSignals::Run()
{
    // The signals stay blocked here too, so that only the wait below takes
    // them (also in a process whose main thread did not block them).
    SignalWaiter::Block();
    int signal = 0;
    // Until a signal comes the thread sleeps: Finished wakes it.
    while (!m_finished.load() && (signal = SignalWaiter::WaitFor(SignalWaiter::kForever)) == 0) {
    }
    if (m_finished.load())
        return;
    CLogger::Instance().Log(1, "Main", "Shutting down on signal %d", signal);
    m_stop.Raise();
    m_quit();
    const auto deadline = std::chrono::steady_clock::now() + kGrace;
    while (!m_finished.load()) {
        if (const int again = SignalWaiter::WaitFor(kWaitStep); again != 0 && !m_finished.load()) {
            CLogger::Instance().Log(1, "Main", "Signal %d again: exiting at once", again);
            ForceExit("a second signal");
        }
        if (std::chrono::steady_clock::now() >= deadline && !m_finished.load()) {
            CLogger::Instance().Log(1, "Main", "The shutdown did not finish within %lld ms: exiting at once",
                                    static_cast<long long>(kGrace.count()));
            ForceExit("the shutdown took too long");
        }
    }
}

void CShutdownSignals::ForceExit(const char* why)
{
    m_saveSettings();
    // The shared frames (and every other shared-memory object this process
    // made) would otherwise stay in /dev/shm: their names go with their
    // owners' destructors, which an exit at once does not run.
    const int removed = OwnedSharedMemoryNames::RemoveAll();
    CLogger::Instance().Log(1, "Main", "Exit forced (%s), settings saved, %d shared-memory objects removed", why, removed);
    std::printf("Shutting down at once (%s).\n", why);
    // The log file and standard output are C streams: what they hold goes
    // out before the process ends without its exit handlers.
    std::fflush(nullptr);
    _exit(0);
}

} // namespace orvia
