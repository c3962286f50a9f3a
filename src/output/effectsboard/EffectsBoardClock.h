#pragma once

// IEffectsBoardClock: the settling waits of the effects-board back-end (a
// standard change, the keyer, the input routing) go through this clock, so
// that a test can count them instead of sleeping. The pipeline's own waits
// follow the board's fields and stay on real time.

#include <cstdint>
#include <memory>

namespace orvia {

class IEffectsBoardClock
{
public:
    virtual ~IEffectsBoardClock() = default;
    virtual void Sleep(int32_t milliseconds) = 0;
};

// The steady clock.
std::shared_ptr<IEffectsBoardClock> MakeSteadyEffectsBoardClock();

} // namespace orvia
