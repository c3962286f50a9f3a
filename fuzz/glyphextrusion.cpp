// Fuzz target: the glyph extrusion engine of the 3D characters,
// orvia::extrusion::GlyphExtruder (src/templates3d/characters/extrusion/),
// fed outlines as a font could hand them over: huge contours, zero areas,
// repeated points, crossing contours, curves of every kind, units per em 0.
//
// Input: units per em (int16), curve smoothness, corner style, corner
// location, depth and corner depth (bytes, in 1/100 em), the contour count
// (byte); per contour its point count (uint16), then per point x and y
// (int16 each) and its kind (byte: 0 on the curve, 1 quadratic, 2 cubic
// control; other values as the outline gives them).
//
// Checked besides crashes, hangs and over-allocation: an outline gives a
// mesh or none; a mesh indexes only its own positions and normals, no more
// than 16-bit indices reach; its numbers are finite; a solid mesh (depth
// above 0) is closed (every edge in two triangles).

#include "FuzzSupport.h"

#include "templates3d/characters/extrusion/GlyphExtruder.h"

#include <cmath>
#include <cstdint>
#include <string>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    orvia::GlyphOutline outline;
    outline.unitsPerEm = static_cast<int16_t>(in.Byte() | (in.Byte() << 8));
    orvia::extrusion::ExtrusionSettings settings;
    settings.smoothness = in.Byte();
    settings.cornerStyle = in.Byte() % 7;
    settings.cornerLocation = in.Byte() % 3;
    settings.depth = in.Byte() / 100.0;
    settings.cornerDepth = in.Byte() / 100.0;
    const int contours = in.Byte();
    for (int c = 0; c < contours && in.Left() > 0; ++c) {
        const int points = in.Byte() | (in.Byte() << 8);
        for (int p = 0; p < points && in.Left() > 0; ++p) {
            orvia::GlyphOutline::Point point;
            point.x = static_cast<int16_t>(in.Byte() | (in.Byte() << 8));
            point.y = static_cast<int16_t>(in.Byte() | (in.Byte() << 8));
            point.kind = static_cast<orvia::GlyphOutline::PointKind>(in.Byte());
            outline.points.push_back(point);
        }
        if (!outline.points.empty())
            outline.contourEnds.push_back(static_cast<uint32_t>(outline.points.size() - 1));
    }
    outline.advance = outline.unitsPerEm;

    orvia::extrusion::ExtrusionResult result;
    std::string why;
    if (!orvia::extrusion::GlyphExtruder::Extrude(outline, settings, &result, &why)) {
        orvia::fuzz::Note("no mesh: %s", why.c_str());
        if (!result.mesh.Empty())
            Fail("a refused outline left a mesh");
        return 0;
    }
    const auto& mesh = result.mesh;
    if (mesh.positions.size() > 65535 || mesh.normals.size() > 65535)
        Fail("a mesh beyond 16-bit indices");
    for (const auto& triangle : mesh.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            if (triangle.position[corner] >= mesh.positions.size() || triangle.normal[corner] >= mesh.normals.size())
                Fail("a triangle indexes outside its mesh");
        }
        if (triangle.surface < 0 || triangle.surface > 2)
            Fail("a triangle of surface %d", triangle.surface);
    }
    for (const auto& p : mesh.positions) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            Fail("a position that is not finite");
    }
    if (settings.depth > 0.0 && !mesh.Empty() && !mesh.IsClosed())
        Fail("a solid glyph that does not close");
    return 0;
}
