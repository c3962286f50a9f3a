#pragma once

// The transport control of one output: a frame timer that ticks at the
// message's rate, the frame it stands at, the pauses queued for it and the
// transport window it reports frames to.
//
// IOutputTransport: one output's transport. A frame buffer owns the one made
// for it and calls it from the user-interface thread and from its playout
// threads, so an implementation guards its own state; Wait may block, every
// other call returns at once.
//
// IOutputTransportFactory: installed as a service, it makes each frame
// buffer's transport when the buffer is made; without a factory (or when it
// makes none) the buffer makes its own frame clock (CTransportMgr).
//
// Implemented by: output/playout/TransportMgr (CTransportMgr and its Factory)

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

namespace orvia {

class CFrameBuffer;

class IOutputTransport
{
public:
    virtual ~IOutputTransport() = default;

    // Starts the periodic timer of `intervalMs` from `frame` (a running one
    // is stopped first): with `callback` the transport runs its own step
    // every tick, else each tick signals the timer event. False when the
    // timer cannot be started.
    virtual bool Start(int32_t intervalMs, int32_t frame, bool callback) = 0;
    // Ends the timer and its event, and pulses the frame event.
    virtual void Stop() = 0;
    // Stop, then the frame event reset and the pause countdown 0.
    virtual void Reset() = 0;
    virtual bool IsTimerRunning() const = 0;
    // Waits up to `timeoutMs` for the timer event; true when it was signalled.
    virtual bool Wait(uint32_t timeoutMs) = 0;

    virtual void SetFrame(int32_t frame) = 0;
    virtual int32_t GetFrame() const = 0;
    // A frame change: the frame event is signalled and, when the transport
    // control is shown, the frame posted to its window.
    virtual void Refresh() = 0;
    // Posts the frame to the transport window; false when it was not posted.
    virtual bool PostFrame() = 0;

    // A pause of `value` at `frame`, queued for the timer's step.
    virtual void AddPause(int32_t frame, int32_t value) = 0;
    // A jump to `target` at `frame`, queued for the timer's step.
    virtual void AddJump(int32_t frame, int32_t target) = 0;
    // Whether the transport follows the frame changes of its buffer: while
    // it does, a frame change of a buffer shown in the canvas view that
    // renders field 2 queues a jump (MoveFollowingTransport); a software
    // play ends it.
    virtual void SetFollowing(bool on) = 0;
    virtual bool IsFollowing() const = 0;
    virtual void ClearPauseCountdown() = 0;
    // The timer's step: pauses that are due are applied (the output's status
    // shows "Paused for Delay"); whether the transport still runs.
    virtual bool Tick() = 0;
};

class IOutputTransportFactory
{
public:
    virtual ~IOutputTransportFactory() = default;
    // The transport of `buffer`, bound to it for its whole life; null: none.
    virtual std::unique_ptr<IOutputTransport> CreateTransport(CFrameBuffer& buffer) = 0;
};

} // namespace orvia
