#pragma once

// ITimerTickTarget: what a CMfcglTimer calls on each tick - the canvas view's
// per-tick routine (advance what the tick drives, then ask for a repaint).
// The canvas view implements it; the call comes on the multimedia-timer
// thread, concurrently with the user-interface thread.

namespace orvia {

class ITimerTickTarget
{
public:
    virtual void OnTimerTick() = 0;

protected:
    ~ITimerTickTarget() = default;
};

} // namespace orvia
