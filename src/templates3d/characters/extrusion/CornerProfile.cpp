#include "templates3d/characters/extrusion/CornerProfile.h"

#include "core/types/TextObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvia::extrusion {

namespace {

constexpr uint32_t kMinRoundSteps = 2;
constexpr uint32_t kMaxRoundSteps = 32;

bool HasFront(int32_t location)
{
    return location != CTextObject::kBackFaceOnly;
}

bool HasBack(int32_t location)
{
    return location == CTextObject::kBackFaceOnly || location == CTextObject::kBothFaces;
}

// The front corner from the face (ring 0) down to the outline, z from 0 to
// -c (the step styles end at -c / 2).
std::vector<ProfileRing> FrontCorner(int32_t style, double c, uint32_t smoothness)
{
    const uint32_t steps = std::clamp(smoothness, kMinRoundSteps, kMaxRoundSteps);
    std::vector<ProfileRing> rings;
    switch (style) {
    case CTextObject::kBevel:
        rings = {{c, 0.0, true}, {0.0, -c, true}};
        break;
    case CTextObject::kOuterRound:
    case CTextObject::kInnerRound:
        for (uint32_t i = 0; i <= steps; ++i) {
            const double phi = std::numbers::pi / 2.0 * i / steps;
            // Outer: centre (c, -c), bulging out; inner: centre (0, 0), hollow.
            const ProfileRing ring = style == CTextObject::kOuterRound
                ? ProfileRing{c - c * std::sin(phi), -c + c * std::cos(phi), false}
                : ProfileRing{c * std::cos(phi), -c * std::sin(phi), false};
            rings.push_back(ring);
        }
        rings.front().sharp = true;
        // The outer round meets the side along its tangent; the inner one at an edge.
        rings.back().sharp = style == CTextObject::kInnerRound;
        break;
    case CTextObject::kStepDown:
        rings = {{c, 0.0, true}, {c, -c / 2, true}, {0.0, -c / 2, true}};
        break;
    case CTextObject::kStepUp:
        rings = {{c, -c / 2, true}, {c, 0.0, true}, {0.0, 0.0, true}};
        break;
    default:
        rings = {{0.0, 0.0, true}};
        break;
    }
    return rings;
}

} // namespace

double CornerProfile::UsableCornerDepth(int32_t style, int32_t location, double cornerDepth, double depth)
{
    if (style == CTextObject::kSquare || !(cornerDepth > 0.0) || !(depth > 0.0))
        return 0.0;
    const bool both = HasFront(location) && HasBack(location);
    // Keep a side between two corners: each corner takes at most 45 % of the depth.
    const double room = both ? depth * 0.45 : depth * 0.9;
    return std::min(cornerDepth, room);
}

std::vector<ProfileRing> CornerProfile::Make(int32_t style, int32_t location, double cornerDepth, double depth,
                                             uint32_t smoothness)
{
    if (!(depth > 0.0))
        return {{0.0, 0.0, true}};
    const double c = UsableCornerDepth(style, location, cornerDepth, depth);
    const int32_t shape = c > 0.0 ? style : CTextObject::kSquare;
    std::vector<ProfileRing> rings = HasFront(location) ? FrontCorner(shape, c, smoothness)
                                                        : std::vector<ProfileRing>{{0.0, 0.0, true}};
    std::vector<ProfileRing> back = HasBack(location) ? FrontCorner(shape, c, smoothness)
                                                      : std::vector<ProfileRing>{{0.0, 0.0, true}};
    // The back corner is the front one mirrored: reversed, z measured from the back.
    std::reverse(back.begin(), back.end());
    for (ProfileRing& ring : back)
        ring.z = -depth - ring.z;
    for (const ProfileRing& ring : back) {
        const ProfileRing& last = rings.back();
        if (last.inset == ring.inset && last.z == ring.z)
            continue;
        rings.push_back(ring);
    }
    return rings;
}

} // namespace orvia::extrusion
