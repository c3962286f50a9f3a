#pragma once

// Waits for SIGINT or SIGTERM so that the headless program can shut down
// cleanly. Block() must run on the main thread before any other thread starts,
// so that every thread inherits the blocked mask and the signals are taken only
// by WaitFor().

#include <chrono>

namespace orvia {

class SignalWaiter
{
public:
    // Blocks SIGINT and SIGTERM for the calling thread and its future threads.
    static void Block();
    // Waits at most `limit` for one; its number, or 0 when none came.
    static int WaitFor(std::chrono::milliseconds limit);
};

} // namespace orvia
