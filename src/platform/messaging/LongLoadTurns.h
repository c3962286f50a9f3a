#pragma once

// A long load on the user-interface thread (a message of many nodes) turns
// that thread's Qt loop between its steps, so that what the loop serves
// besides the program's own messages is served during the load: the
// sockets and clock of telnet on this thread ("Synchronous Telnet"), the
// signal thread's quit, Qt's timers. The program's own messages wait while
// the loop turns (the thread's queue is held): a read, take or erase posted
// or sent from another thread runs after the load, in the order it came.
// What the turns run on this thread itself reaches the owner of the load,
// which refuses what must not run in the middle of it (the main frame
// answers busy).
//
// The owner holds a LongLoadScope for the length of the load; the load
// calls TurnLoopDuringLoad between two steps (the scene streams do between
// two nodes). Without a scope, on a thread without a Qt loop, or inside a
// turn already, the call does nothing. User input waits for the end of the
// load.

#include <chrono>
#include <cstdint>

namespace orvia {

// The most time a load runs between two turns of the loop.
inline constexpr std::chrono::milliseconds kLoadTurnInterval{20};

class LongLoadScope
{
public:
    LongLoadScope();
    ~LongLoadScope();
    LongLoadScope(const LongLoadScope&) = delete;
    LongLoadScope& operator=(const LongLoadScope&) = delete;

    // Whether a load runs on the calling thread.
    static bool IsActive();
    // Whether the calling thread turns its loop in the middle of a load now:
    // what runs then runs in the middle of the load.
    static bool IsTurning();
    // How often the loop turned during the loads of the calling thread so far.
    static uint64_t TurnCount();
};

// Turns the calling thread's loop once when a load runs on it and
// kLoadTurnInterval has passed since the load began or the loop last turned.
void TurnLoopDuringLoad();

} // namespace orvia
