#include "templates3d/characters/extrusion/GlyphExtruder.h"

#include "core/types/MeshObject.h"
#include "templates3d/characters/extrusion/CornerProfile.h"
#include "templates3d/characters/extrusion/ExtrudedMeshBuilder.h"
#include "templates3d/characters/extrusion/GluTessellator.h"
#include "templates3d/characters/extrusion/OutlineFlattener.h"

#include <cmath>

namespace orvia::extrusion {

namespace {

// A contour smaller than this (em units squared) holds nothing that shows.
constexpr double kMinimumArea = 1e-10;
// Halvings of the corner before it is dropped.
constexpr int kCornerAttempts = 4;
// The scale factors and depth a character may have: beyond them the mesh's
// coordinates (stored as floats) overflow, or a glyph shrinks to nothing.
constexpr double kSmallestScale = 1e-6;
constexpr double kLargestScale = 1e6;

std::vector<Contour> Scaled(const std::vector<Contour>& contours, double sx, double sy)
{
    std::vector<Contour> scaled = contours;
    for (Contour& contour : scaled) {
        for (Point2& p : contour) {
            p.x *= sx;
            p.y *= sy;
        }
    }
    return scaled;
}

// Drops points that repeat their neighbour and contours that enclose nothing.
std::vector<Contour> Cleaned(std::vector<Contour> contours)
{
    std::vector<Contour> kept;
    for (Contour& contour : contours) {
        Contour clean;
        for (const Point2& p : contour) {
            if (clean.empty() || clean.back().x != p.x || clean.back().y != p.y)
                clean.push_back(p);
        }
        while (clean.size() > 1 && clean.back().x == clean.front().x && clean.back().y == clean.front().y)
            clean.pop_back();
        if (clean.size() >= 3 && std::fabs(SignedArea(clean)) > kMinimumArea)
            kept.push_back(std::move(clean));
    }
    return kept;
}

bool ScaleUsable(double value)
{
    return std::isfinite(value) && std::fabs(value) > kSmallestScale && std::fabs(value) < kLargestScale;
}

// A depth of 0 is a flat character.
bool DepthUsable(double value)
{
    return std::isfinite(value) && std::fabs(value) < kLargestScale;
}

} // namespace

bool GlyphExtruder::Extrude(const GlyphOutline& outline, const ExtrusionSettings& settings, ExtrusionResult* out,
                            std::string* why)
{
    *out = ExtrusionResult{};
    std::string reason;
    if (!ScaleUsable(settings.scaleX) || !ScaleUsable(settings.scaleY) || !DepthUsable(settings.depth)
        || !std::isfinite(settings.cornerDepth)) {
        if (why)
            *why = "the character's scale or depth is not a usable number";
        return false;
    }
    const double depth = std::fabs(settings.depth);
    uint32_t smoothness = settings.smoothness;
    for (;;) {
        FlatOutline flat;
        if (!OutlineFlattener::Flatten(outline, smoothness, &flat, &reason)) {
            if (why)
                *why = reason;
            return false;
        }
        out->advance = flat.advance * settings.scaleX;
        std::vector<Contour> contours = Cleaned(Scaled(flat.contours, settings.scaleX, settings.scaleY));
        if (contours.empty())
            return true;
        std::vector<Contour> resolved;
        if (!GluTessellator::Boundaries(contours, &resolved)) {
            if (why)
                *why = "the outline's contours could not be resolved";
            return false;
        }
        resolved = Cleaned(std::move(resolved));
        out->contours = resolved;
        out->smoothnessUsed = std::max<uint32_t>(1, std::min(smoothness, OutlineFlattener::kMaxSmoothness));
        if (resolved.empty())
            return true;
        // The thinnest stroke limits the corner (measured only when there is one).
        double corner = CornerProfile::UsableCornerDepth(settings.cornerStyle, settings.cornerLocation,
                                                         settings.cornerDepth, depth);
        if (corner > 0.0) {
            out->maximumCornerDepth = ExtrudedMeshBuilder::MaximumInset(resolved);
            corner = std::min(corner, out->maximumCornerDepth);
        }
        bool built = false;
        bool tooLarge = false;
        for (int attempt = 0; attempt <= kCornerAttempts && !built; ++attempt) {
            if (attempt == kCornerAttempts)
                corner = 0.0;
            const std::vector<ProfileRing> profile = CornerProfile::Make(
                corner > 0.0 ? settings.cornerStyle : 0, settings.cornerLocation, corner, depth, smoothness);
            ExtrudedMesh mesh;
            reason.clear();
            if (ExtrudedMeshBuilder::Build(resolved, profile, &mesh, &reason)) {
                if (depth == 0.0 || mesh.IsClosed()) {
                    out->mesh = std::move(mesh);
                    out->cornerDepthUsed = corner;
                    built = true;
                    break;
                }
                reason = "the solid did not close";
            } else if (reason.find("index") != std::string::npos) {
                tooLarge = true;
                break;
            }
            corner *= 0.5;
        }
        if (built)
            return true;
        if (tooLarge && smoothness > 1) {
            smoothness = std::max<uint32_t>(1, std::min(smoothness, OutlineFlattener::kMaxSmoothness) / 2);
            continue;
        }
        if (why)
            *why = reason.empty() ? std::string("the glyph could not be extruded") : reason;
        return false;
    }
}

void GlyphExtruder::Store(const ExtrudedMesh& mesh, CMeshObject* target)
{
    CSVectorArray& vertices = *target->GetVerticies();
    CSVectorArray& normals = *target->GetNormals();
    CMeshTriangleArray& triangles = *target->GetTriangles();
    vertices.RemoveAll();
    normals.RemoveAll();
    triangles.RemoveAll();
    for (const auto& p : mesh.positions)
        vertices.Add(CSVector(p[0], p[1], p[2]));
    for (const auto& n : mesh.normals)
        normals.Add(CSVector(n[0], n[1], n[2]));
    for (const ExtrudedTriangle& t : mesh.triangles) {
        CMeshTriangle triangle(static_cast<uint16_t>(t.position[0]), static_cast<uint16_t>(t.position[1]),
                               static_cast<uint16_t>(t.position[2]), static_cast<uint16_t>(t.normal[0]),
                               static_cast<uint16_t>(t.normal[1]), static_cast<uint16_t>(t.normal[2]));
        triangle.SetSmooth();
        triangle.SetSurface(t.surface);
        triangles.Add(triangle);
    }
    target->SetNormalsCalculated();
    target->SetBoundsCalculated();
}

} // namespace orvia::extrusion
