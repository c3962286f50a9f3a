#pragma once

// IClockNameCounter: the canvas document's naming counters of clocks
// (kind 3) and timers (kind 4), which new clocks draw their numbers from.
// The canvas document (CTimelineDoc) implements it next to ISceneDocument
// over its object-naming counters; clocks find it with a dynamic_cast on
// their scene's document. A scene without a document makes names unique
// within the scene only.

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
