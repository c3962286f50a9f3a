#pragma once

// IPlayRangeRing: the ring of frame buffers a play item keeps for the frames
// of its play range (an output that renders a range ahead hands them over
// through it). The output subsystem implements it over its pixel ring and
// installs IPlayRangeRingFactory as a service; without a factory a play item
// has no ring.

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

namespace orvia {

class IPlayRangeRing
{
public:
    virtual ~IPlayRangeRing() = default;
    // (Re)creates the ring's buffers: frames of width x height pixels of
    // `bytesPerPixel` bytes, with the ring's mode word and its slot count.
    // False when they cannot be made.
    virtual bool Create(int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t mode, int32_t slots) = 0;
};

class IPlayRangeRingFactory
{
public:
    virtual ~IPlayRangeRingFactory() = default;
    virtual std::unique_ptr<IPlayRangeRing> Make() = 0;
};

} // namespace orvia
