#include "app/SignalWaiter.h"

#include <cerrno>
#include <signal.h>

namespace orvia {

namespace {

// The signal Wake sends: a real-time one nothing else in the program uses.
int WakeSignal()
{
    return SIGRTMIN + 3;
}

sigset_t ShutdownSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

sigset_t WaitedSignals()
{
    sigset_t set = ShutdownSignals();
    sigaddset(&set, WakeSignal());
    return set;
}

} // namespace

void SignalWaiter::Block()
{
    const sigset_t set = WaitedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int SignalWaiter::WaitFor(std::chrono::milliseconds limit)
{
    const sigset_t set = WaitedSignals();
    int signal = -1;
    if (limit < std::chrono::milliseconds::zero()) {
        do {
            signal = sigwaitinfo(&set, nullptr);
        } while (signal < 0 && errno == EINTR);
    } else {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>(std::chrono::nanoseconds(limit - seconds).count())};
        signal = sigtimedwait(&set, nullptr, &timeout);
    }
    return signal > 0 && signal != WakeSignal() ? signal : 0;
}

void SignalWaiter::Wake(pthread_t thread)
{
    pthread_kill(thread, WakeSignal());
}

} // namespace orvia
