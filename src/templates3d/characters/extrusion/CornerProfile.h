#pragma once

// CornerProfile: the cross-section of an extruded glyph's rim, from the
// front face to the back face: a list of rings, each the glyph's outline
// moved inwards by `inset` (em units, 0 = the outline itself) at depth `z`
// (0 at the front face, -depth at the back). Neighbouring rings are joined
// by a band of quads; the front face fills the first ring and the back face
// the last.
//
// The corner styles (CTextObject::CornerStyle) shape the rim where it meets
// a face; the corner location says which faces have one (front, back,
// both). With corner depth c:
//   square       no corner: the side runs from face to face;
//   bevel        a 45 degree chamfer c wide and c deep;
//   outer round  a convex quarter circle of radius c;
//   inner round  a concave quarter circle of radius c;
//   step down    the face stands c / 2 above a ledge c wide;
//   step up      the face lies c / 2 below a rim c wide.
// Round corners take `smoothness` steps.
//
// A band is Sides when both of its rings lie on the outline (inset 0),
// Bevels otherwise. `sharpAfter` marks a ring where the band before and the
// band after meet at an edge (their normals are not shared).

#include <cstdint>
#include <vector>

namespace orvia::extrusion {

struct ProfileRing
{
    double inset = 0.0;
    double z = 0.0;
    bool sharp = true;   // the bands on either side of this ring meet at an edge
};

class CornerProfile
{
public:
    // The corner depth is clamped to what the depth leaves room for (the
    // whole depth with one corner, half of it with two); a depth of 0 gives
    // a single ring (a flat glyph: the front face only).
    static std::vector<ProfileRing> Make(int32_t style, int32_t location, double cornerDepth, double depth,
                                         uint32_t smoothness);
    // The corner depth Make uses for these settings.
    static double UsableCornerDepth(int32_t style, int32_t location, double cornerDepth, double depth);
};

} // namespace orvia::extrusion
