#include "app/SignalWaiter.h"

#include <cerrno>
#include <pthread.h>
#include <signal.h>

namespace orvia {

namespace {
sigset_t ShutdownSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}
} // namespace

void SignalWaiter::Block()
{
    const sigset_t set = ShutdownSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int SignalWaiter::Wait()
{
    const sigset_t set = ShutdownSignals();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
        // sigwait only fails for an invalid set; keep waiting rather than spin.
    }
    return signal;
}

} // namespace orvia
