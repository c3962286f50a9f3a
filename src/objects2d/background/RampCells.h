#pragma once

// The cells of a ramp background: the rectangle cut by the split lines of
// its anchors in use into four-cornered cells, each corner with the colour
// of an anchor (or, where a row line crosses a column line, a colour mixed
// from the four anchors of the two lines). Drawn as smooth-shaded polygons
// the cells make the gradient.
//
// Geometry: origin (x, y), size w x h; the origin edge is y. Anchors 0, 3,
// 6, 9 are the corners (x, y), (x, y + h), (x + w, y + h), (x + w, y);
// 1, 2 lie on the left side, 4, 5 on the far edge, 7, 8 on the right side,
// 10, 11 on the origin edge. Each anchor's opposite is on the facing edge.

#include "core/types/AnchorInformation.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvia {

struct RampVertex
{
    float x = 0.0f;
    float y = 0.0f;
    // Red, green, blue 0-255 and alpha 0-255 (not masked, see CrossingColour).
    int32_t rgba[4] = {0, 0, 0, 0};
};

// Corners in the order (left, origin edge), (left, far edge), (right, far
// edge), (right, origin edge).
using RampCell = std::array<RampVertex, 4>;

// The opposite anchor on the facing edge (0-9, 1-8, 2-7, 3-6, 4-11, 5-10); -1 above 11.
int32_t OppositeAnchor(int32_t anchor);

// The colour where the row line of side anchor `side` crosses the column
// line of far-edge anchor `far`.
std::array<int32_t, 4> CrossingColour(const AnchorRamp& anchors, int32_t side, int32_t far);

// The cells of drawing case 0-8, column by column from the origin corner;
// none for another case.
std::vector<RampCell> BuildRampCells(const AnchorRamp& anchors, int32_t drawingCase, float x, float y, float w,
                                     float h);

} // namespace orvia
