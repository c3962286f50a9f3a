#pragma once

// Waits for SIGINT or SIGTERM so that the headless program can shut down
// cleanly. Block() must run on the main thread before any other thread starts,
// so that every thread inherits the blocked mask and the signals are taken only
// by WaitFor(). A waiting thread is woken without a shutdown by Wake (a
// real-time signal of its own, blocked with the others), so that it can wait
// without a time limit instead of waking a few times a second to look.

#include <chrono>
#include <pthread.h>

namespace orvia {

class SignalWaiter
{
public:
    // No time limit for WaitFor.
    static constexpr std::chrono::milliseconds kForever{-1};

    // Blocks SIGINT, SIGTERM and the wake signal for the calling thread and
    // its future threads.
    static void Block();
    // Waits at most `limit` (kForever: no limit) for SIGINT or SIGTERM; its
    // number, or 0 when none came (the limit passed, or a Wake).
    static int WaitFor(std::chrono::milliseconds limit);
    // Ends the WaitFor of `thread` (or its next one) with 0. The thread must
    // have the wake signal blocked (Block).
    static void Wake(pthread_t thread);
};

} // namespace orvia
