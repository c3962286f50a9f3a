#pragma once

// PauseWait: where a pausing playout thread waits, and what ends the wait.
// A pause waits for a key press, for a delay measured on the monotonic
// clock, or for a GPI input; every wait also ends when the playout stops
// (Cancel) or the program shuts down (Shutdown: later waits then end at
// once, until Reopen). The waits are process-wide state, as the pauses of
// every scene share one key board and one GPI board.
//
// Lock: `m_lock` guards the waiters; a leaf. Waiters block on `m_changed`
// with the lock released; nothing calls out while it is held.

#include "platform/services/ServiceSlot.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

namespace orvia {

class PauseWait
{
public:
    enum class Kind : int32_t { KeyPress = 1, Delay = 2, Gpi = 3 };
    enum class Outcome : int32_t {
        Released = 0,  // the key, the GPI input or Release ended it
        Elapsed = 1,   // the delay ran out
        Cancelled = 2, // the playout stopped or the program shuts down
    };

    // The process's pause wait when none is installed (ServiceOrDefault<PauseWait>()).
    static std::unique_ptr<PauseWait> MakeProcessDefault();

    // Hands out the ticket of the next wait, so that a GPI input armed
    // before the wait begins can release exactly that wait.
    uint64_t NextTicket();
    // Blocks the calling thread until the wait ends. A Delay wait ends
    // after `delay` on the steady clock; the other kinds have no time-out.
    Outcome Wait(Kind kind, uint64_t ticket, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    Outcome Wait(Kind kind, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        return Wait(kind, NextTicket(), delay);
    }

    // A key other than Escape ends every key-press wait; true when one
    // waited (the key then goes no further).
    bool ReleaseKeyPress();
    // Ends the wait of the ticket (a GPI input); a release that comes
    // before its wait begins is kept for it. False for a ticket that has
    // ended.
    bool Release(uint64_t ticket);
    // Ends every wait now (the playout stops).
    void Cancel();
    // Ends the wait of one ticket now, when it waits.
    void Cancel(uint64_t ticket);
    // Ends every wait now, and every later one at once, until Reopen.
    void Shutdown();
    void Reopen();
    // Waits in progress, all kinds or one.
    int32_t CountWaiting() const;
    int32_t CountWaiting(Kind kind) const;

private:
    struct Waiter
    {
        Kind kind;
        uint64_t ticket;
        bool released = false;
        bool cancelled = false;
    };

    PauseWait() = default;

    mutable std::mutex m_lock; // guards the members below
    std::condition_variable m_changed;
    std::list<Waiter*> m_waiters;
    std::list<uint64_t> m_earlyReleases;
    uint64_t m_nextTicket = 1;
    bool m_shutDown = false;
};

} // namespace orvia
