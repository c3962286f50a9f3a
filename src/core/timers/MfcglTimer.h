#pragma once

// CMfcglTimer: the canvas view's multimedia timer. Each tick calls the view's
// OnTimerTick on the multimedia-timer thread; without a view a tick does
// nothing. The view holds the timer as a member and sets itself as its view.
//
// The view must call Stop() first thing in its own destructor: by the time
// the timer member is destroyed, the view's own parts are already gone, and a
// tick under way would call into them. Stop waits for such a tick (see
// CTimer). The destructor here stops the timer too, before anything of this
// object goes.

#include "core/timers/MultimediaTimer.h"

#include <atomic>

namespace orvia {
class ITimerTickTarget;
}

class CMfcglTimer : public CMultimediaTimer
{
public:
    CMfcglTimer() = default;
    ~CMfcglTimer() override;

    // May be called while the timer runs; the next tick uses the new view.
    void SetView(orvia::ITimerTickTarget* view) { m_view.store(view, std::memory_order_release); }
    orvia::ITimerTickTarget* GetView() const { return m_view.load(std::memory_order_acquire); }

    void OnTimer() override;

private:
    std::atomic<orvia::ITimerTickTarget*> m_view{nullptr};
};
