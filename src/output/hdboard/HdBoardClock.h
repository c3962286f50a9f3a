#pragma once

// IHdBoardClock: what an HD board output waits on (the driver's settle
// times, busy retries, the driver installer's grace). The steady clock by
// default; a test hands in one that only counts.

#include <cstdint>
#include <memory>

namespace orvia {

class IHdBoardClock
{
public:
    virtual ~IHdBoardClock() = default;
    virtual void Sleep(int32_t milliseconds) = 0;
    // Milliseconds on a clock that never goes back.
    virtual int64_t NowMs() const = 0;
};

// The process's steady clock.
std::shared_ptr<IHdBoardClock> SteadyHdBoardClock();

} // namespace orvia
