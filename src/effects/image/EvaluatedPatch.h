#pragma once

// Draws a control net of side x side points (point (a, b) at side a + b)
// with the texture corners (a 0 b 0, a 0 b last, a last b 0, a last b
// last) through GL's two-dimensional evaluators as a cells x cells mesh,
// into the list being compiled.

#include "effects/image/EffectPiece.h"

#include <array>
#include <cstdint>

namespace orvia::image {

void DrawEvaluatedPatch(const Vec3f* net, int32_t side, const std::array<Vec2f, 4>& corners, int32_t cells);

} // namespace orvia::image
