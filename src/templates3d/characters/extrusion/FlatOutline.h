#pragma once

// FlatOutline: a glyph's outline with its curves cut into straight segments,
// in em units (the font's design units divided by its units per em, y up,
// the pen at the origin): closed contours of points, each point joined to
// the next and the last to the first (the first point is not repeated), and
// the glyph's advance in the same units.

#include <cstddef>
#include <vector>

namespace orvia::extrusion {

struct Point2
{
    double x = 0.0;
    double y = 0.0;
};

using Contour = std::vector<Point2>;

struct FlatOutline
{
    std::vector<Contour> contours;
    double advance = 0.0;
};

// Twice the signed area is the shoelace sum; the area is positive for a
// counter-clockwise contour.
double SignedArea(const Contour& contour);
// The area the contours enclose by the nonzero rule, for contours that do
// not cross: the sum of their signed areas, as a positive number.
double FilledArea(const std::vector<Contour>& contours);

} // namespace orvia::extrusion
