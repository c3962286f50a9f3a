#pragma once

// OutlineFlattener: turns a font outline (GlyphOutline: contours of on-curve
// points and quadratic or cubic control points, in design units) into
// straight segments in em units. Each curve is cut into `smoothness` equal
// steps of its parameter, so the curve smoothness of a 3D character is the
// number of segments per curve.
//
// Contours are read as FreeType lays them out: a quadratic control point
// between two others implies an on-curve point half way; a contour may start
// with a quadratic control point; two cubic control points lie between each
// pair of on-curve points. Points repeated one after another are dropped.
//
// Bad outlines give an explanation and no contours, never a crash: units per
// em below 1, coordinates beyond kMaxEms em, more than kMaxInputPoints points
// or more than kMaxFlatPoints points after flattening, contour ends that do
// not ascend inside the point list. A single contour that cannot be read (a
// cubic control point without its pair) is left out and the rest kept.

#include "templates3d/characters/extrusion/FlatOutline.h"
#include "text/fonts/GlyphOutline.h"

#include <cstdint>
#include <string>

namespace orvia::extrusion {

class OutlineFlattener
{
public:
    static constexpr uint32_t kMinSmoothness = 1;
    static constexpr uint32_t kMaxSmoothness = 64;
    static constexpr int32_t kMaxEms = 64;
    static constexpr std::size_t kMaxInputPoints = 1u << 17;
    static constexpr std::size_t kMaxFlatPoints = 1u << 14;

    // False, with the reason in *why, when the outline cannot be read; a
    // glyph without contours (a space) is a good outline with none.
    static bool Flatten(const GlyphOutline& outline, uint32_t smoothness, FlatOutline* out, std::string* why);
};

} // namespace orvia::extrusion
