#pragma once

// The catalogue of the effects the "Effects" page offers: 38 entries, each
// a display name and its entry number (the number travels with the list
// line). Entries 0-8 make particle systems from presets, 9-16 and 36-37
// object effects, 17-35 the image effects of a 2D picture, 14 the 3D edge
// border on every eligible top-level object of the scene.

#include <QString>

class CPrimitive;

#include <cstdint>
#include <vector>

namespace orvia::ui::effects_catalogue {

inline constexpr int32_t kEntryCount = 38;

enum Entry : int32_t
{
    kFire = 0,
    kFireAndSmoke = 1,
    kLastParticle = 8,
    kEdgeRays = 9,
    kSketch = 10,
    kMetallicPaint = 11,
    kToon = 12,
    kRefraction = 13,
    kEdgeBorder3D = 14,
    kSoftMask = 15,
    kGlow = 16,
    kFirstImageEffect = 17,
    kLastImageEffect = 35,
    kColorShift = 36,
    kEdgeBorder2D = 37,
};

// The display name of an entry ("" outside the catalogue).
QString EntryName(int32_t entry);
// The entry of a display name; -1 for none.
int32_t FindEntry(const QString& name);
// The entries offered for an object of `typeId`; `hasChildren` tells
// whether its node has child nodes (a group then offers the soft mask).
std::vector<int32_t> EntriesFor(int32_t typeId, bool hasChildren);

bool IsParticleEntry(int32_t entry);
bool IsImageEffectEntry(int32_t entry);
// The image-effect kind an image-effect entry makes; 0 for other entries.
int32_t ImageEffectKind(int32_t entry);
// The object-effect kind an object-effect entry makes; 0 for the particle,
// image-effect and out-of-range entries.
int32_t ObjectEffectKind(int32_t entry);
// Whether the entry's effect draws the object with a shader program of its
// own, of which an object and its ancestors may carry only one.
bool NeedsOwnShaderProgram(int32_t entry);
// Whether the object is a 3D object whose mesh is optimised into triangle
// strips, on which edge rays and sketch lines cannot be drawn.
bool IsTriangleStripMesh(const CPrimitive* object);
// The particle presets an entry adds, in order ("Fire + Smoke" two).
std::vector<int32_t> ParticlePresets(int32_t entry);

} // namespace orvia::ui::effects_catalogue
