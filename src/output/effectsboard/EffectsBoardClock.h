#pragma once

// IEffectsBoardClock: the settling waits of the effects-board back-end (a
// standard change, the keyer, the input routing) go through this clock, so
// that a test can count them instead of sleeping; so does the time the
// Notify thread gives a silent JIT library before it leaves (Milliseconds).
// The pipeline's own waits follow the board's fields and stay on real time.

#include <cstdint>
#include <memory>

namespace orvia {

class IEffectsBoardClock
{
public:
    virtual ~IEffectsBoardClock() = default;
    virtual void Sleep(int32_t milliseconds) = 0;
    // A steady count of milliseconds; the steady clock's unless replaced.
    virtual int64_t Milliseconds();
};

// The steady clock.
std::shared_ptr<IEffectsBoardClock> MakeSteadyEffectsBoardClock();

} // namespace orvia
