#pragma once

// GlyphExtruder: the glyph extrusion engine of the 3D characters. It takes a
// font outline and the character's extrusion settings and makes the glyph's
// mesh: the outline flattened by the curve smoothness (OutlineFlattener),
// its overlaps merged into clean contours by the nonzero rule (the GLU
// tessellator's boundaries), scaled, then extruded along -z with the corner
// profile (CornerProfile) into rings, bands and two faces
// (ExtrudedMeshBuilder). Depth 0 gives a flat glyph: the front face alone.
//
// Corners never close a glyph's counters or cross a stroke: the corner depth
// is held below what the thinnest stroke allows (the character object's
// maximum corner depth), and when an inset face still crosses itself the
// corner is halved, then dropped, until the solid closes. A mesh too large
// for 16-bit indices is built again with fewer curve steps.
//
// Bad outlines (see OutlineFlattener) give no mesh and a reason, never a
// crash; a glyph without contours (a space) gives an empty mesh and its
// advance.

#include "templates3d/characters/extrusion/ExtrudedMesh.h"
#include "templates3d/characters/extrusion/FlatOutline.h"
#include "text/fonts/GlyphOutline.h"

#include <cstdint>
#include <string>
#include <vector>

class CMeshObject;

namespace orvia::extrusion {

struct ExtrusionSettings
{
    int32_t cornerStyle = 0;      // CTextObject::CornerStyle
    int32_t cornerLocation = 0;   // CTextObject::CornerLocation
    double cornerDepth = 0.0;     // em units
    uint32_t smoothness = 5;      // segments per curve
    double depth = 0.0;           // em units; 0 = flat
    double scaleX = 1.0;
    double scaleY = 1.0;
};

struct ExtrusionResult
{
    ExtrudedMesh mesh;
    // The clean contours, scaled (the front face fills them with square corners).
    std::vector<Contour> contours;
    double advance = 0.0;            // scaled by scaleX
    double cornerDepthUsed = 0.0;
    // The deepest corner the thinnest stroke allows (measured only when a
    // corner is asked for; 0 otherwise).
    double maximumCornerDepth = 0.0;
    uint32_t smoothnessUsed = 0;
};

class GlyphExtruder
{
public:
    static bool Extrude(const GlyphOutline& outline, const ExtrusionSettings& settings, ExtrusionResult* out,
                        std::string* why);
    // Puts the mesh into a character's mesh arrays (replacing theirs): its
    // vertices, normals and triangles, each triangle tagged with its surface.
    static void Store(const ExtrudedMesh& mesh, CMeshObject* target);
};

} // namespace orvia::extrusion
