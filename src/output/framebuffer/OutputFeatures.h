#pragma once

// The feature word of a frame buffer: 13 numbered bits (CFrameBuffer::
// GetFeature, SetFeature); a number outside them reads 0 and sets nothing.

#include <cstdint>

namespace orvia::OutputFeature {

inline constexpr int32_t kCount = 13;
// Frames draw through the buffer's feature target (made again when set).
inline constexpr int32_t kFeatureTarget = 9;
// The back-end takes its frames from the drawing itself: the render loop
// reads nothing back.
inline constexpr int32_t kNoReadback = 11;
// A play starts without the operator's confirmation (the start gate and a
// transfer's confirmation pass at once).
inline constexpr int32_t kStartsUnconfirmed = 12;

} // namespace orvia::OutputFeature
