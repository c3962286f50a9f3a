#pragma once

// IsRectOnMonitor: whether a window rectangle (left, top, right, bottom;
// right and bottom exclusive) can be kept on one of the monitors' work
// areas (the areas desktop panels leave free).
//
// With `whole` the rectangle must lie strictly inside a work area (each edge
// strictly within the area's edges, so a rectangle equal to the area is not
// on it). Without it the rectangle must overlap an area horizontally and its
// top edge must lie strictly inside the area vertically (a window whose
// title bar cannot be reached is not on it). False when no area holds it,
// and for an empty list.

#include <QRect>

#include <cstdint>
#include <vector>

namespace orvia {

bool IsRectOnMonitor(int32_t left, int32_t top, int32_t right, int32_t bottom, bool whole,
                     const std::vector<QRect>& workAreas);

} // namespace orvia
