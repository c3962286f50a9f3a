#pragma once

// The GL drawing the image-effect kinds compile into their fields: a flat
// picture as a textured Bezier patch of 2 x 2 control points evaluated on
// a grid, a quad with an alpha per corner, and the curled page of 8 x 8
// control points.

#include "effects/PageCurlGeometry.h"
#include "effects/image/ImageEffectGeometry.h"

#include <cstdint>

namespace orvia::image {

// The patch of `picture` with the bound texture, `cells` x `cells`.
void DrawFlatPatch(const FlatPicture& picture, int32_t cells);
// The grid of a curled page, its texture corners following it, on a mesh of
// `steps` x `steps`.
void DrawCurledPage(const effects::CurlGrid& grid, double texS, double texT, int32_t steps);
// The same, handed to the evaluator in `arrangement` (u along a row of
// control points, v from row to row), the texture corners following.
void DrawCurledPage(const effects::CurlGrid& grid, const TurnArrangement& arrangement, double texS, double texT,
                    int32_t steps);

} // namespace orvia::image
