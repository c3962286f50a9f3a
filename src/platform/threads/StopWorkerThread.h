#pragma once

// StopWorkerThread: stops a worker thread politely. The thread's stop
// event is set and the caller waits for the thread to end in steps of at
// most a second, setting the event again before each step (a worker that
// reset it meanwhile sees it again), until the time-out is spent; without
// an event it waits once for the whole time-out. While it waits the thread
// runs at the highest normal priority, and gets its own priority back.
//
// A thread that does not end in time is left running and logged: it is
// never ended by force, since a thread killed in the middle of its work
// leaves the locks it holds locked for good. The answer is then false even
// when `terminate` asks for the forced end, so that the caller never takes
// a thread that still runs for a stopped one.
//
// The thread is reached through WorkerStopHooks: a wait for its end (true
// once it has ended; the one clock of the stop) and, when it has one, its
// priority. Runs on the calling thread and blocks for at most the time-out.

#include "platform/threads/ThreadPriority.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvia {

class ThreadEvent;

struct WorkerStopHooks
{
    // Waits at most `ms` for the thread to end; true when it has ended
    // (at once for a thread that already has). Empty: no thread.
    std::function<bool(uint32_t ms)> waitForEnd;
    // The thread's priority and its setter; both empty when it has none.
    std::function<ThreadPriority()> priority;
    std::function<void(ThreadPriority)> setPriority;
    // How the log names the thread.
    std::string name;
};

// A time-out without a limit: the stop waits as long as the thread runs.
inline constexpr uint32_t kStopWithoutLimit = 0xFFFFFFFFu;
// The longest wait between two settings of the stop event.
inline constexpr uint32_t kStopWaitStep = 1000;

bool StopWorkerThread(const WorkerStopHooks& thread, ThreadEvent* stopEvent, uint32_t timeoutMs, bool terminate);

} // namespace orvia
