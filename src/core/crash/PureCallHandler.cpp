#include "core/crash/PureCallHandler.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace {

std::atomic<orvia::PureCallHandler> g_pureCallHandler{nullptr};

} // namespace

namespace orvia {

PureCallHandler SetPureCallHandler(PureCallHandler handler)
{
    return g_pureCallHandler.exchange(handler);
}

} // namespace orvia

// Replaces the run-time's own, which ends the process through std::terminate
// (and would report the call as an unhandled exception).
extern "C" [[noreturn]] void __cxa_pure_virtual()
{
    if (const orvia::PureCallHandler handler = g_pureCallHandler.load())
        handler();
    static const char kText[] = "pure virtual method called\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
    std::abort();
}
