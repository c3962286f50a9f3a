#pragma once

// CSharedFrameLead: how far the renderer runs ahead of the frames readers of
// the shared frames have been given. While a display run paces the output,
// the renderer queues each drawn frame for it and the display run publishes
// one frame a period, on the output's own clock. The renderer may run
// kMostAhead frames ahead; once there it waits until the display run has
// published all but kResumeAt of them and then draws the rest back to back,
// so on a light frame it wakes once for several frames instead of once a
// frame, and readers still see one new frame each period. Outside a display
// run the lead is off and never waits.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orvia {

class CSharedFrameLead
{
public:
    // At most this many drawn frames wait to be published (the latency a
    // frame may gain over a renderer that published at once).
    static constexpr int32_t kMostAhead = 5;
    // A renderer held at kMostAhead goes on once this many are left: the
    // display run still has the next period's frame while the renderer draws.
    static constexpr int32_t kResumeAt = 1;
    // The frame the display run paces next.
    static constexpr int32_t kNextDue = 1;

    // A display run begins (frames queued before it were published as they
    // were queued and do not count) or ends (the lead is off; the run dropped
    // what was still queued; a held renderer goes on).
    void Start();
    void Stop();
    // The display run found no frame queued for a whole wait: none is ahead.
    void NoneQueued();
    // Waits, while the lead is on, until a frame may be drawn ahead: at once
    // below kMostAhead; once the lead reached it, until only kResumeAt are
    // left. False after `timeoutMs` with no room (the caller looks at its
    // stop flags and asks again; the lead still holds it back).
    bool WaitForRoom(uint32_t timeoutMs);
    // A drawn frame is being queued: true while a display run is on (it
    // counts, and the run publishes it), false outside one (the caller
    // publishes it itself) / the run published one.
    bool Queued();
    void Published();
    // More frames wait to be published than the one the display run paces
    // next: a frame drawn now is due a period later at the soonest.
    bool HasSpareFrame() const;

private:
    bool HasRoom() const; // lock held

    mutable std::mutex m_aheadLock; // guards the three fields below
    std::condition_variable m_room;
    bool m_on = false;
    bool m_holding = false; // the lead reached kMostAhead and has not fallen to kResumeAt
    int32_t m_ahead = 0;
};

} // namespace orvia
