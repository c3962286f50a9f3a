// CCharacterPrimitive: colour ramps on the faces, bevels and sides of a 3D
// character: the ramp picture as a layer's texture (32), the layer's ramp
// (33), the application's default ramps that a template's first typed
// character takes (34), and the ramps of a text effect record.

#include "templates3d/characters/CharacterPrimitive.h"

#include "render/Dib.h"
#include "templates3d/characters/CharacterRampBlock.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <array>
#include <cstring>

namespace {

using orvia::SurfaceLayer;

constexpr int32_t kRampPictureProperty = 32;
constexpr int32_t kSurfacePictureProperty = 13;
constexpr int32_t kRampAnchorsProperty = 33;
constexpr int32_t kRampDefaultsProperty = 34;
constexpr int32_t kRampTextureType = 14;
constexpr int32_t kRampRemoveTexture = 21;
// Texture source word and flags of a ramp picture.
constexpr uint32_t kRampPictureSource = 4;
constexpr uint32_t kRampPictureFlags = SurfaceLayer::kRampLayer;
constexpr int32_t kRampAllSurfaces = 0;
constexpr int32_t kRampFace = 1;
constexpr int32_t kRampBevels = 2;
constexpr int32_t kRampSides = 3;
// The effect record's sides ramp is its first edge's.
constexpr int32_t kRampSidesEdge = 0;

// One surface's default ramp: its switch, anchors and anchor count.
struct RampDefault
{
    bool on = false;
    CharacterRampBlock ramp;
};

// The application's default ramps of Face, Bevels and Sides. Process-wide
// and unguarded: read and written only on the threads that edit or draw the
// scene, inside the scene's locks.
std::array<RampDefault, 3>& CharacterRampDefaults()
{
    static std::array<RampDefault, 3> defaults;
    return defaults;
}

RampDefault& RampDefaultOf(int32_t surfaceNumber)
{
    return CharacterRampDefaults()[static_cast<size_t>(surfaceNumber - 1)];
}

// A block given to a ramp property: the full record, or the anchors alone
// (the count then is how many are in use).
bool ReadRampBlock(const void* data, uint32_t size, CharacterRampBlock* block)
{
    if (!data || (size != sizeof(CharacterRampBlock) && size != sizeof(AnchorRamp)))
        return false;
    std::memcpy(block->anchors.data(), data, sizeof(AnchorRamp));
    if (size == sizeof(CharacterRampBlock)) {
        std::memcpy(&block->anchorCount, static_cast<const uint8_t*>(data) + sizeof(AnchorRamp),
                    sizeof block->anchorCount);
    } else {
        block->anchorCount = 0;
        for (const AnchorInformation& anchor : block->anchors)
            block->anchorCount += anchor.inUse ? 1 : 0;
    }
    return true;
}

CharacterRampBlock RampOfRecord(const AnchorInformation* anchors, int32_t count)
{
    CharacterRampBlock block;
    std::memcpy(block.anchors.data(), anchors, sizeof(AnchorRamp));
    block.anchorCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    return block;
}

} // namespace

bool CCharacterPrimitive::SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference)
{
    // A picture (a text window's snapshot) on one surface's layer: the
    // layer keeps a copy of its pixels, the caller keeps the picture.
    if (property == kSurfacePictureProperty) {
        auto* shown = static_cast<CDib*>(reference);
        if (!shown || surface < 1 || surface > GetSurfaceCount())
            return false;
        const bool set = AssignTexture(surface - 1, shown->Name(), shown, 0, 0, layer, nullptr, false) == 1;
        DeleteDisplayList();
        return set;
    }
    if (property != kRampPictureProperty)
        return CPrimitive::SetSurfaceReference(property, surface, layer, reference);
    auto* picture = static_cast<CDib*>(reference);
    if (!picture || surface < kRampAllSurfaces || surface > GetSurfaceCount())
        return false;
    const QString name = picture->GradatedName();
    const int32_t first = surface == kRampAllSurfaces ? 0 : surface - 1;
    const int32_t last = surface == kRampAllSurfaces ? GetSurfaceCount() - 1 : surface - 1;
    bool taken = false;
    for (int32_t s = first; s <= last; ++s) {
        if (SurfaceLayer* target = m_surfaces.Layer(s, layer))
            target->textureType = SurfaceLayer::kRamp;
        taken |= AssignTexture(s, name, picture, kRampPictureSource, kRampPictureFlags, layer, nullptr, false) == 1;
    }
    DeleteDisplayList();
    return taken;
}

bool CCharacterPrimitive::SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data,
                                          uint32_t size)
{
    if (property != kRampAnchorsProperty && property != kRampDefaultsProperty)
        return CPrimitive::SetSurfaceBlock(property, surface, layer, data, size);
    CharacterRampBlock block;
    if (surface < kRampAllSurfaces || surface > GetSurfaceCount() || !ReadRampBlock(data, size, &block))
        return false;
    if (property == kRampDefaultsProperty) {
        switch (surface) {
        case kRampAllSurfaces:
            RampDefaultOf(kRampSides).ramp = block;
            [[fallthrough]];
        case kRampFace:
            RampDefaultOf(kRampFace).ramp = block;
            break;
        case kRampBevels:
            RampDefaultOf(kRampBevels).ramp = block;
            RampDefaultOf(kRampBevels).on = true;
            break;
        default:
            RampDefaultOf(kRampSides).ramp = block;
            break;
        }
        return true;
    }
    const int32_t first = surface == kRampAllSurfaces ? 0 : surface - 1;
    const int32_t last = surface == kRampAllSurfaces ? GetSurfaceCount() - 1 : surface - 1;
    bool stored = false;
    for (int32_t s = first; s <= last; ++s) {
        if (SurfaceLayer* target = m_surfaces.Layer(s, layer)) {
            target->ramp = block.anchors;
            target->anchorCount = block.anchorCount;
            stored = true;
        }
    }
    return stored;
}

bool CCharacterPrimitive::GetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, void* data,
                                          uint32_t* size)
{
    if (property != kRampAnchorsProperty && property != kRampDefaultsProperty)
        return CPrimitive::GetSurfaceBlock(property, surface, layer, data, size);
    if (property == kRampAnchorsProperty && surface == kRampAllSurfaces)
        return true;   // no surface in particular: nothing to read
    if (!data || !size || *size < sizeof(AnchorRamp) || surface < kRampAllSurfaces || surface > GetSurfaceCount())
        return false;
    const int32_t number = surface == kRampAllSurfaces ? kRampFace : surface;
    CharacterRampBlock block;
    if (property == kRampDefaultsProperty) {
        block = RampDefaultOf(number).ramp;
    } else {
        const SurfaceLayer* source = m_surfaces.Layer(number - 1, layer);
        if (!source)
            return false;
        block.anchors = source->ramp;
        block.anchorCount = source->anchorCount;
    }
    const uint32_t length = *size >= sizeof(CharacterRampBlock) ? sizeof(CharacterRampBlock) : sizeof(AnchorRamp);
    std::memcpy(data, &block, length);
    *size = length;
    return true;
}

bool CCharacterPrimitive::ShowsRamp(int32_t surfaceNumber, const AnchorRamp& anchors, uint32_t anchorCount) const
{
    const SurfaceLayer* own = m_surfaces.Surface(surfaceNumber - 1);
    return own && own->textureType == SurfaceLayer::kRamp && own->anchorCount == anchorCount
        && std::memcmp(own->ramp.data(), anchors.data(), sizeof(AnchorRamp)) == 0;
}

bool CCharacterPrimitive::ShowRamp(int32_t surfaceNumber, const AnchorRamp& anchors, uint32_t anchorCount)
{
    SurfaceLayer* own = m_surfaces.Surface(surfaceNumber - 1);
    if (!own || surfaceNumber < kRampFace || surfaceNumber > GetSurfaceCount())
        return false;
    const DrawingCasesDef drawingCase = ROVUColorGradient::DrawingCase(anchors.data());
    if (!IsSceneCharacter()) {
        // A format character is never drawn: it keeps the ramp for the
        // glyphs that copy its look.
        SetSurfaceDouble(kRampRemoveTexture, surfaceNumber, 0, 0.0);
        own->textureType = SurfaceLayer::kRamp;
        own->ramp = anchors;
        own->anchorCount = anchorCount;
        own->fileName = CDib::GradatedName(anchors.data(), drawingCase);
        DeleteDisplayList();
        return true;
    }
    if (!RenderRampTexture(surfaceNumber, 0, anchors, drawingCase))
        return false;
    own->ramp = anchors;
    own->anchorCount = anchorCount;
    DeleteDisplayList();
    return true;
}

bool CCharacterPrimitive::RemoveRamp(int32_t surfaceNumber)
{
    SurfaceLayer* own = m_surfaces.Surface(surfaceNumber - 1);
    if (!own || own->textureType != SurfaceLayer::kRamp)
        return false;
    // A format character has no texture to remove, only the ramp it keeps.
    if (!SetSurfaceDouble(kRampRemoveTexture, surfaceNumber, 0, 0.0) && IsSceneCharacter())
        return false;
    SetSurfaceInt(kRampTextureType, surfaceNumber, 0, SurfaceLayer::kNoTexture);
    own->fileName.clear();
    return true;
}

bool CCharacterPrimitive::ApplyEffectRamps(const EFFPAR* record)
{
    bool changed = false;
    // Face and sides: from the record, else from the defaults.
    struct RecordRamp
    {
        int32_t surface;
        bool on;
        CharacterRampBlock ramp;
        bool skipWhenShown;
    };
    const RampDefault& face = RampDefaultOf(kRampFace);
    const RampDefault& sides = RampDefaultOf(kRampSides);
    const RecordRamp ramps[] = {
        {kRampFace, record ? record->faceHasRamp != 0 : face.on,
         record ? RampOfRecord(record->faceRamp, record->faceRampCount) : face.ramp, true},
        {kRampSides, record ? record->edgeHasRamp[kRampSidesEdge] != 0 : sides.on,
         record ? RampOfRecord(record->edgeRamp[kRampSidesEdge], record->edgeRampCount[kRampSidesEdge]) : sides.ramp,
         false},
    };
    for (const RecordRamp& r : ramps) {
        RampDefault& stored = RampDefaultOf(r.surface);
        if (r.on) {
            // The face is not drawn again when it already shows the ramp.
            if (!(r.skipWhenShown && ShowsRamp(r.surface, r.ramp.anchors, r.ramp.anchorCount))
                && ShowRamp(r.surface, r.ramp.anchors, r.ramp.anchorCount)) {
                changed = true;
                if (record)
                    stored.ramp = r.ramp;
            }
        } else if (record) {
            changed |= RemoveRamp(r.surface);
        }
        stored.on = r.on;
    }
    // Bevels: the record has no bevel ramp; always the default.
    RampDefault& bevels = RampDefaultOf(kRampBevels);
    if (bevels.on)
        changed |= ShowRamp(kRampBevels, bevels.ramp.anchors, bevels.ramp.anchorCount);
    else if (record)
        changed |= RemoveRamp(kRampBevels);
    return changed;
}

bool CCharacterPrimitive::SetRampDefaultSwitch(int32_t surface, bool on)
{
    if (surface < kRampAllSurfaces || surface > GetSurfaceCount())
        return false;
    if (surface == kRampAllSurfaces) {
        for (RampDefault& stored : CharacterRampDefaults())
            stored.on = on;
    } else {
        RampDefaultOf(surface).on = on;
    }
    return true;
}

bool CCharacterPrimitive::GetRampDefaultSwitch(int32_t surface) const
{
    return surface >= kRampFace && surface <= GetSurfaceCount() ? RampDefaultOf(surface).on
                                                                : RampDefaultOf(kRampFace).on;
}
