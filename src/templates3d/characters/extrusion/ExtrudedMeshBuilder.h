#pragma once

// ExtrudedMeshBuilder: builds the mesh of a glyph from its clean contours
// (the filled region on the left of every contour: outer contours
// counter-clockwise, holes clockwise, none crossing another) and a corner
// profile (CornerProfile): one ring of the contours per profile entry, moved
// inwards along each point's mitre, bands of quads between neighbouring
// rings, the front face filling the first ring and the back face the last.
//
// Normals: a band's normal follows the profile (Sides straight out, Bevels
// tilted towards the face); along a contour, points where the outline turns
// by less than kSmoothTurnDegrees share one normal (curves look round),
// sharper turns keep each side's own (corners stay crisp); across the
// profile, rings that are not sharp share the normal of both bands.
//
// The build fails (false) when the mesh would need more than kMaxIndices
// positions or normals (the character's mesh indexes them with 16 bits), or
// when a face could not be cut into triangles without new points (an inset
// ring that crosses itself): the caller then tries a smaller corner.

#include "templates3d/characters/extrusion/CornerProfile.h"
#include "templates3d/characters/extrusion/ExtrudedMesh.h"
#include "templates3d/characters/extrusion/FlatOutline.h"

#include <string>
#include <vector>

namespace orvia::extrusion {

class ExtrudedMeshBuilder
{
public:
    static constexpr double kSmoothTurnDegrees = 40.0;
    static constexpr double kMitreLimit = 4.0;
    static constexpr std::size_t kMaxIndices = 65535;

    static bool Build(const std::vector<Contour>& contours, const std::vector<ProfileRing>& profile,
                      ExtrudedMesh* out, std::string* why);

    // The deepest inset the contours take before opposite sides of a stroke
    // meet (with a margin), measured along each point's mitre.
    static double MaximumInset(const std::vector<Contour>& contours);
};

} // namespace orvia::extrusion
