#pragma once

// The page that curls off the picture, shared by the Page Turn cut and the
// Page Turn image effect: an 8 x 8 grid of control points over the picture
// (G(i, j) at x = i W/7 - W/2, y = H/2 - j H/7, i left to right, j top to
// bottom) whose fold lines start moving one after another, the named corner
// or edge first, each lifting off the plane and travelling across the
// picture. Pure geometry: the drawing hands the grid to a GL evaluator.

#include <array>
#include <cstdint>

namespace orvia::effects {

// The corner or edge lifted first.
enum class PageLift : int32_t
{
    UpperLeft,
    Left,
    LowerLeft,
    Up,
    Down,
    UpperRight,
    Right,
    LowerRight,
};

constexpr int32_t kCurlGridSide = 8;

struct CurlPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Indexed [j][i]: row j (top to bottom), column i (left to right).
using CurlGrid = std::array<std::array<CurlPoint, kCurlGridSide>, kCurlGridSide>;

bool IsCornerLift(PageLift lift);
// The page's extent along its motion: the diagonal for a corner, W or H for an edge.
double CurlExtent(PageLift lift, double width, double height);
// The curl radius, extent / (4 pi): the highest lift is twice it.
double CurlRadius(PageLift lift, double width, double height);
// The grid at progress p (0 flat, 1 every line but the last moved away);
// `liftSign` +1 lifts towards the viewer, -1 away from it.
CurlGrid CurlPage(PageLift lift, double progress, double width, double height, double liftSign);
// The flat grid at rest.
CurlGrid RestPage(double width, double height);

} // namespace orvia::effects
