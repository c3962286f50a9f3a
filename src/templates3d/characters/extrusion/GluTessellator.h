#pragma once

// GluTessellator: one run of Mesa's GLU polygon tessellator over a set of
// closed contours in the plane z = 0, seen along +z, with the nonzero
// winding rule. It needs no GL context.
//
// Two uses:
//   - Boundaries: the contours that separate the filled region from the
//     empty one (overlaps merged, crossings cut), each oriented so that the
//     filled region lies on its left: outer contours counter-clockwise,
//     holes clockwise.
//   - Triangles: the filled region cut into triangles, each given as three
//     point numbers. The points of the input contours are numbered in order
//     (the first contour's from 0, then the next contour's); a point that the
//     tessellator had to make where edges cross gets the next free number and
//     is listed in Triangulation::madePoints. Points that only meet a point
//     of the input at the same place are merged into that point.
//
// Failures (an error reported by the tessellator) answer false.

#include "templates3d/characters/extrusion/FlatOutline.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::extrusion {

class GluTessellator
{
public:
    struct Triangulation
    {
        std::vector<std::array<uint32_t, 3>> triangles;
        // Points made at crossings, numbered from the input's point count on.
        std::vector<Point2> madePoints;
    };

    static bool Boundaries(const std::vector<Contour>& contours, std::vector<Contour>* out);
    static bool Triangulate(const std::vector<Contour>& contours, Triangulation* out);
};

} // namespace orvia::extrusion
