#pragma once

// GlyphOutline: a glyph's outline as the font stores it, in font design units
// (y up, the pen at the origin): closed contours of points, each point on the
// curve or a control point of a quadratic (TrueType) or cubic (CFF) segment.
// Size-independent, so the 3D extruder scales it to any height.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

struct GlyphOutline
{
    enum class PointKind : uint8_t { OnCurve = 0, Conic = 1, Cubic = 2 };

    struct Point
    {
        int32_t x = 0;
        int32_t y = 0;
        PointKind kind = PointKind::OnCurve;
    };

    std::vector<Point> points;
    // Index of the last point of each contour, ascending.
    std::vector<uint32_t> contourEnds;
    int32_t advance = 0;
    int32_t unitsPerEm = 0;
    int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    size_t ContourCount() const { return contourEnds.size(); }
    size_t ByteSize() const
    {
        return sizeof(GlyphOutline) + points.capacity() * sizeof(Point) + contourEnds.capacity() * sizeof(uint32_t);
    }
};

} // namespace orvia
