#pragma once

// CQueltaReady: the clip server's browse-ready event, one for the process
// (made signalled at start-up, a service). A thumbnail run of a clip-server
// list clears it while it talks to the server and sets it again when it
// ends; a list that stops a running fetch sets it once it has stopped. A run
// waits for it before its first request, so that the browser windows'
// thumbnail runs reach the clip server one at a time and a run stopped for
// a new page never overlaps the next. The wait also ends on the run's own
// stop event, and after kMostWaitMs the run goes on regardless (logged).

#include "platform/threads/ThreadEvent.h"

#include <cstdint>
#include <memory>

namespace orvia::assetbrowser {

class CQueltaReady
{
public:
    static constexpr uint32_t kMostWaitMs = 15000;
    static constexpr uint32_t kWaitSliceMs = 50;

    CQueltaReady();

    // The event, shared with the runs that hold it.
    const std::shared_ptr<ThreadEvent>& Event() const { return m_event; }
    bool IsReady() const { return m_event->IsSet(); }
    void SetReady() { m_event->Set(); }

    // A run's turn: waits until the event is set or `stop` is, at most
    // `limitMs`, then clears the event. False when `stop` ended the wait
    // (the event is left as it was).
    static bool TakeTurn(ThreadEvent& ready, const ThreadEvent& stop, uint32_t limitMs = kMostWaitMs);

private:
    std::shared_ptr<ThreadEvent> m_event;
};

} // namespace orvia::assetbrowser
