#include "ui/effectdialogs/EffectCatalogue.h"

#include "effects/ObjectEffect.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <array>

namespace orvia::ui::effects_catalogue {

namespace {

constexpr std::array<const char*, kEntryCount> kNames = {
    "Fire", "Fire + Smoke", "Glitter", "Smoke", "Magic Trail", "Snow", "Frost", "Pixie Dust", "Burst",
    "Edge Rays", "Sketch", "Metallic Paint", "Toon", "Refraction", "3DEdge - Border", "Soft Mask", "Glow",
    "Assemble", "Bulge", "Crumble", "Curtain", "Detonate", "Explosion", "Flag", "Flipboard", "Focus", "Globe",
    "Leaf", "Matrix", "Ripple", "Page Roll", "Slide", "Page Turn", "Venetian", "Page Wipe", "Zoom",
    "Color Shift", "Edge - Border",
};

// The image-effect kinds of entries 17-35, in entry order.
constexpr std::array<int32_t, kLastImageEffect - kFirstImageEffect + 1> kImageKinds = {
    17, 21, 15, 12, 18, 2, 19, 16, 10, 14, 3, 4, 5, 6, 11, 7, 8, 13, 9,
};

// The particle presets of entries 0-8: each entry its own preset, "Fire +
// Smoke" the fire and the smoke.
constexpr std::array<int32_t, kLastParticle + 1> kFirstPreset = {0, 0, 4, 3, 5, 7, 2, 8, 9};
constexpr int32_t kSmokePreset = 3;

void AddRange(std::vector<int32_t>& entries, int32_t first, int32_t last)
{
    for (int32_t entry = first; entry <= last; ++entry) {
        entries.push_back(entry);
    }
}

} // namespace

QString EntryName(int32_t entry)
{
    if (entry < 0 || entry >= kEntryCount) {
        return {};
    }
    return QString::fromLatin1(kNames[static_cast<size_t>(entry)]);
}

int32_t FindEntry(const QString& name)
{
    for (int32_t entry = 0; entry < kEntryCount; ++entry) {
        if (name == QLatin1String(kNames[static_cast<size_t>(entry)])) {
            return entry;
        }
    }
    return -1;
}

std::vector<int32_t> EntriesFor(int32_t typeId, bool hasChildren)
{
    using namespace orvia::ptype;
    std::vector<int32_t> entries;
    switch (typeId) {
    case Character3D:
    case WavefrontObject:
    case StudioObject:
    case Template3D:
    case PluginObject:
        AddRange(entries, kFire, kSoftMask);
        break;
    case Image2D:
    case Media:
        AddRange(entries, kFire, kLastParticle);
        AddRange(entries, kGlow, kLastImageEffect);
        entries.insert(entries.end(), {kColorShift, kEdgeBorder3D, kSoftMask});
        break;
    case TextWindow:
        AddRange(entries, kFire, kLastParticle);
        AddRange(entries, kGlow, kLastImageEffect);
        entries.insert(entries.end(), {kEdgeBorder2D, kEdgeBorder3D, kSoftMask});
        break;
    case PictureObject:
        AddRange(entries, kFire, kSoftMask);
        entries.push_back(kColorShift);
        break;
    default:
        if (hasChildren) {
            entries.push_back(kSoftMask);
        }
        break;
    }
    return entries;
}

bool IsParticleEntry(int32_t entry)
{
    return entry >= kFire && entry <= kLastParticle;
}

bool IsImageEffectEntry(int32_t entry)
{
    return entry >= kFirstImageEffect && entry <= kLastImageEffect;
}

int32_t ImageEffectKind(int32_t entry)
{
    return IsImageEffectEntry(entry) ? kImageKinds[static_cast<size_t>(entry - kFirstImageEffect)] : 0;
}

int32_t ObjectEffectKind(int32_t entry)
{
    using namespace orvia::effects;
    switch (entry) {
    case kEdgeRays: return orvia::effects::kEdgeRays;
    case kSketch: return orvia::effects::kSketch;
    case kMetallicPaint: return orvia::effects::kMetallicPaint;
    case kToon: return orvia::effects::kToon;
    case kRefraction: return orvia::effects::kRefraction;
    case kEdgeBorder3D: return orvia::effects::kEdgeBorder3D;
    case kSoftMask: return orvia::effects::kSoftMask;
    case kGlow: return orvia::effects::kGlow;
    case kColorShift: return orvia::effects::kColorShift;
    case kEdgeBorder2D: return orvia::effects::kTextWindowGlow;
    default: return kNoEffect;
    }
}

bool NeedsOwnShaderProgram(int32_t entry)
{
    return entry == kMetallicPaint || entry == kToon || entry == kRefraction || entry == kColorShift ||
        entry == kEdgeBorder2D;
}

bool IsTriangleStripMesh(const CPrimitive* object)
{
    const auto* mesh = dynamic_cast<const C3DObjectPrimitive*>(object);
    return mesh && mesh->GetTriangleStrip();
}

std::vector<int32_t> ParticlePresets(int32_t entry)
{
    if (!IsParticleEntry(entry)) {
        return {};
    }
    if (entry == kFireAndSmoke) {
        return {kFirstPreset[static_cast<size_t>(entry)], kSmokePreset};
    }
    return {kFirstPreset[static_cast<size_t>(entry)]};
}

} // namespace orvia::ui::effects_catalogue
