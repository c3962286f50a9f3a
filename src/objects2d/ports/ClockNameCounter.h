#pragma once

// IClockNameCounter: the canvas document's naming counters of clocks
// (kind 3) and timers (kind 4), which new clocks draw their numbers from.
// The document implements it next to ISceneDocument; clocks find it with a
// dynamic_cast on their scene's document. Without it names are only made
// unique within the scene.

#include <cstdint>

namespace orvia {

class IClockNameCounter
{
public:
    virtual ~IClockNameCounter() = default;
    // Advances the kind's 16-bit counter by one and answers it.
    virtual int32_t NextNameNumber(int32_t kind) = 0;
    virtual void SetNameCounter(int32_t kind, int32_t value) = 0;
};

} // namespace orvia
