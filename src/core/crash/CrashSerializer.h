#pragma once

// CrashSerializer: lets one thread at a time through the crash handler's dump
// path (the dump counter, the request buffer, the last dumped record and the
// exit decision are shared by all threads).
//
// The gate is one atomic word holding the owner's thread id, so that entering
// it is async-signal-safe and a second thread never blocks on a lock that a
// dying thread holds: it sleeps in short slices up to a bound and then gives
// up. A thread that enters again while it owns the gate (a fault inside the
// crash handling itself) is told so instead of waiting for itself.

#include <cstdint>

namespace orvia {

class CrashSerializer
{
public:
    enum class Entry { Acquired, Reentered, TimedOut };

    // Waits at most `boundMs` for the gate. Async-signal-safe.
    static Entry Enter(int boundMs);
    // Opens the gate again (only its owner may). Async-signal-safe.
    static void Leave();
    // The owner's thread id; 0 when open.
    static int32_t Owner();
    // Tests: opens the gate whoever holds it.
    static void ResetForTesting();
};

} // namespace orvia
