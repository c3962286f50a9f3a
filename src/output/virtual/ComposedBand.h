#pragma once

// WriteComposedBand: gives a frame in memory (rows of `stride` bytes, the
// bottom row first, as the output reads frames back) what a box cleared to
// transparent black and one copy into it would have left there: the box's
// pixels transparent black, the copy's rows from the copy's pixels. The box
// and the copy are clipped to the frame's rows and `stride`.

#include "platform/egl/DeferredColour.h"

#include <cstddef>
#include <cstdint>

namespace orvia {

void WriteComposedBand(uint8_t* frame, size_t stride, int32_t rows, const DeferredColour::Frame& composed);

} // namespace orvia
