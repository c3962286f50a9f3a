// The surfaces of a generic 3D primitive by property id, as the surface
// page, the texture parameters and the automation read and change them:
// material values on the material's base layer, layer values on the layer
// the channel names. Ids not answered here are the primitive's own.

#include "plugins/objects3d/Generic3DPrim.h"

#include "core/strings/StringConversions.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"

#include <cmath>

namespace orvia::plugins {

namespace {

// The surface property ids answered per material and layer.
enum SurfaceProperty : int32_t {
    kPropShininess = 4,
    kPropTransparency = 5,
    kPropTextureTransparency = 6,
    kPropFlipHorizontal = 7,
    kPropFlipVertical = 8,
    kPropTextureMode = 9,
    kPropDiffuse = 10,
    kPropSpecular = 11,
    kPropTextureKind = 14,
    kPropScaleX = 16,
    kPropScaleY = 17,
    kPropOffsetX = 18,
    kPropOffsetY = 19,
    kPropRotation = 20,
    kPropReleaseTexture = 21,
    kPropFileName = 22,
    kPropMaterialName = 37,
    kPropWrapMode = 41,
    kPropTextureGeneration = 42,
    kPropLayerGuid = 44,
    kPropCentreX = 45,
    kPropCentreY = 46,
    kPropNeverSet = 48,
};

// The node's animated transparency, which surface 0's transparency keys.
constexpr int32_t kNodeTransparencyAttribute = 16;
constexpr int32_t kSurfaceTexturesPerMaterial = 10;
constexpr int32_t kSurfaceChannelsPerLayer = 10;
constexpr int32_t kSurfaceTextureAttributeBase = 201;
constexpr uint32_t kTransparencyMask = 0xFF000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;
constexpr int kTransparencyShift = 24;

// The texture channel of a keyed layer property; -1 for any other id.
int32_t SurfaceChannelOf(int32_t property)
{
    switch (property) {
    case kPropTextureTransparency: return CGeneric3DPrim::kChannelTransparency;
    case kPropScaleX: return CGeneric3DPrim::kChannelScaleX;
    case kPropScaleY: return CGeneric3DPrim::kChannelScaleY;
    case kPropOffsetX: return CGeneric3DPrim::kChannelOffsetX;
    case kPropOffsetY: return CGeneric3DPrim::kChannelOffsetY;
    case kPropRotation: return CGeneric3DPrim::kChannelRotation;
    case kPropCentreX: return CGeneric3DPrim::kChannelCentreX;
    case kPropCentreY: return CGeneric3DPrim::kChannelCentreY;
    default: return -1;
    }
}

// Kinds whose missing layer a kind change makes.
bool SurfaceKindCreatesLayer(int32_t kind)
{
    return kind == layerkind::Embedded || kind == layerkind::Rendered || kind == layerkind::PluginTexture
           || kind == layerkind::Script;
}

int32_t MaterialOfSurface(int32_t surface)
{
    return surface <= 0 ? 0 : surface - 1;
}

} // namespace

int32_t CGeneric3DPrim::SurfaceTextureAttributeId(int32_t material, int32_t layer, int32_t channel)
{
    return (layer + material * kSurfaceTexturesPerMaterial + kSurfaceTextureAttributeBase) * kSurfaceChannelsPerLayer
           + channel;
}

std::vector<int32_t> CGeneric3DPrim::SurfaceRange(int32_t surface) const
{
    std::vector<int32_t> range;
    if (surface > 0) {
        if (m_materials.Materials().count(surface - 1) != 0)
            range.push_back(surface - 1);
        return range;
    }
    for (const auto& [index, base] : m_materials.Materials())
        range.push_back(index);
    return range;
}

bool CGeneric3DPrim::KeyAttribute(int32_t attribute, double value)
{
    CNode* node = GetOwnerNode();
    if (!node)
        return false;
    const CTimelineDoc* document = Service<CTimelineDoc>();
    if (document && document->IsGlobalKeyframes())
        return node->OffsetAttributeKeys(attribute, GetCurrentFrame(), value, false, false);
    return node->SetKeyFrame(attribute, GetCurrentFrame(), value, -1, 1, nullptr, false);
}

// ---- strings ----

bool CGeneric3DPrim::GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value)
{
    if (!value)
        return false;
    if (property == kPropFileName) {
        const CSurfaceInfo* found = m_materials.GetSurface(MaterialOfSurface(surface), layer);
        if (!found)
            return false;
        *value = found->fileName;
        return true;
    }
    if (property == kPropMaterialName || property == kPropLayerGuid) {
        std::string narrow;
        if (!GetSurfaceString(property, surface, layer, &narrow))
            return false;
        *value = AnsiToWide(narrow);
        return true;
    }
    return CPrimitive::GetSurfaceStringW(property, surface, layer, value);
}

bool CGeneric3DPrim::GetSurfaceString(int32_t property, int32_t surface, int32_t layer, std::string* value)
{
    if (!value)
        return false;
    switch (property) {
    case kPropFileName: {
        QString wide;
        if (!GetSurfaceStringW(property, surface, layer, &wide))
            return false;
        *value = WideToAnsi(wide);
        return true;
    }
    case kPropMaterialName: {
        const CSurfaceInfo* base = surface > 0 ? m_materials.GetSurface(surface - 1, 0) : nullptr;
        *value = surface <= 0 ? std::string("All") : base ? base->name : std::string("Unknown");
        return true;
    }
    case kPropLayerGuid: {
        if (surface <= 0) {
            value->clear();
            return false;
        }
        const CSurfaceInfo* found = m_materials.GetSurface(surface - 1, layer);
        if (!found)
            return false;
        *value = found->GuidText();
        return true;
    }
    default:
        return CPrimitive::GetSurfaceString(property, surface, layer, value);
    }
}

// ---- flags ----

bool CGeneric3DPrim::GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value)
{
    if (!value)
        return false;
    if (CPrimitive::GetSurfaceBool(property, surface, layer, value))
        return true;
    if (property == kPropNeverSet) {
        *value = false;
        return true;
    }
    if (property != kPropFlipHorizontal && property != kPropFlipVertical)
        return false;
    const CSurfaceInfo* found = m_materials.GetSurface(MaterialOfSurface(surface), layer);
    if (!found)
        return false;
    *value = property == kPropFlipHorizontal ? found->flipHorizontal : found->flipVertical;
    return true;
}

bool CGeneric3DPrim::SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value)
{
    if (CPrimitive::SetSurfaceBool(property, surface, layer, value))
        return true;
    if (property != kPropFlipHorizontal && property != kPropFlipVertical)
        return false;
    if (surface > 0 && !m_materials.GetSurface(surface - 1, layer, false))
        return false;
    for (const int32_t material : SurfaceRange(surface)) {
        if (CSurfaceInfo* found = m_materials.GetSurface(material, layer, false))
            (property == kPropFlipHorizontal ? found->flipHorizontal : found->flipVertical) = value;
    }
    return true;
}

// ---- whole numbers ----

bool CGeneric3DPrim::GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value)
{
    if (property != kPropTextureMode && property != kPropTextureKind && property != kPropWrapMode
        && property != kPropTextureGeneration)
        return CPrimitive::GetSurfaceInt(property, surface, layer, value);
    if (!GetOwnerNode() || !value)
        return false;
    const CSurfaceInfo* found = m_materials.GetSurface(MaterialOfSurface(surface), layer);
    if (!found)
        return false;
    switch (property) {
    case kPropTextureMode: *value = found->textureMode; break;
    case kPropTextureKind: *value = found->kind; break;
    case kPropWrapMode: *value = found->wrapMode; break;
    default: *value = found->textureGeneration; break;
    }
    return true;
}

bool CGeneric3DPrim::SetLayerKind(int32_t material, int32_t layer, int32_t kind)
{
    CSurfaceInfo* found = m_materials.GetSurface(material, layer, SurfaceKindCreatesLayer(kind));
    if (!found)
        return false;
    if (found->IsDynamic())
        SetObjectTextureCount(GetObjectTextureCount() - 1);
    found->kind = kind;
    if (kind != layerkind::None) {
        if (found->IsDynamic())
            SetObjectTextureCount(GetObjectTextureCount() + 1);
        return true;
    }
    m_materials.RemoveLayer(material, layer);
    if (CNode* node = GetOwnerNode()) {
        for (int32_t channel = kChannelScaleX; channel <= kChannelCentreY; ++channel)
            node->RemoveAttributeKeys(SurfaceTextureAttributeId(material, layer, channel), nullptr);
    }
    return true;
}

bool CGeneric3DPrim::SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value)
{
    if (property != kPropTextureMode && property != kPropTextureKind && property != kPropWrapMode
        && property != kPropTextureGeneration)
        return CPrimitive::SetSurfaceInt(property, surface, layer, value);
    if (!GetOwnerNode())
        return false;
    bool handled = false;
    for (const int32_t material : SurfaceRange(surface)) {
        if (property == kPropTextureKind) {
            handled = SetLayerKind(material, layer, value) || handled;
            CheckMovies();
            continue;
        }
        CSurfaceInfo* found = m_materials.GetSurface(material, layer, false);
        if (!found)
            continue;
        int32_t& field = property == kPropTextureMode ? found->textureMode
                         : property == kPropWrapMode  ? found->wrapMode
                                                      : found->textureGeneration;
        handled = true;
        if (field == value)
            continue;
        // Mode, wrap and generation are drawn from the layer's fields; the
        // pool keys the layer's texture by them too.
        field = value;
        m_materials.RekeyLayer(*found);
    }
    OnPropertyChanged(property);
    return handled;
}

// ---- values ----

bool CGeneric3DPrim::GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value)
{
    CNode* node = GetOwnerNode();
    const int32_t channel = SurfaceChannelOf(property);
    const bool ours = channel >= 0 || property == kPropShininess || property == kPropTransparency
                      || property == kPropDiffuse || property == kPropSpecular;
    if (!ours)
        return CPrimitive::GetSurfaceDouble(property, MaterialOfSurface(surface), layer, value);
    if (!node || !value)
        return false;
    CAnimationState* state = node->GetAnimationState(GetCurrentFrame(), 0);
    const int32_t material = MaterialOfSurface(surface);
    if (channel >= 0) {
        *value = GetSurfaceTextureAttribute(material, layer, state, channel);
        return true;
    }
    if (property == kPropTransparency && surface <= 0) {
        if (!state)
            return false;
        *value = state->GetAttribute(kNodeTransparencyAttribute, true);
        return true;
    }
    const CSurfaceInfo* base = m_materials.GetSurface(material, 0);
    if (!base)
        return false;
    switch (property) {
    case kPropShininess: *value = base->shininess; break;
    case kPropTransparency: *value = static_cast<double>(base->diffuse >> kTransparencyShift); break;
    case kPropDiffuse: *value = static_cast<double>(base->diffuse & kColourMask); break;
    default: *value = static_cast<double>(base->specular); break;
    }
    return true;
}

bool CGeneric3DPrim::ReleaseSurfaceTexture(int32_t surface, int32_t layer)
{
    if (surface <= 0) {
        if (m_materials.GetCount() == 0)
            return false;
        return m_materials.ReleaseLayerTextures(layer);
    }
    CSurfaceInfo* found = m_materials.GetSurface(surface - 1, layer, false);
    if (!found)
        return false;
    if (found->kind == layerkind::Embedded) {
        m_materials.ReplaceEquivalentLayers(found);
        return true;
    }
    // The file leaves the primitive's used files with the last layer naming it.
    bool shared = false;
    for (const auto& [index, base] : m_materials.Materials()) {
        for (const CSurfaceInfo* other = base.get(); other && !shared; other = other->next.get())
            shared = other != found && !found->fileName.isEmpty()
                     && other->fileName.compare(found->fileName, Qt::CaseInsensitive) == 0;
    }
    if (!shared && !found->fileName.isEmpty())
        RemoveTextureFileNameW(found->fileName);
    return m_materials.ReleaseLayerTexture(found);
}

bool CGeneric3DPrim::SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value)
{
    const int32_t channel = SurfaceChannelOf(property);
    const bool ours = channel >= 0 || property == kPropShininess || property == kPropTransparency
                      || property == kPropDiffuse || property == kPropSpecular || property == kPropReleaseTexture;
    if (!ours)
        return CPrimitive::SetSurfaceDouble(property, surface, layer, value);
    if (!GetOwnerNode())
        return false;
    if (property == kPropReleaseTexture) {
        const bool released = ReleaseSurfaceTexture(surface, layer);
        CheckMovies();
        return released;
    }
    if (property == kPropTransparency && surface <= 0)
        return KeyAttribute(kNodeTransparencyAttribute, value);
    bool applied = false;
    for (const int32_t material : SurfaceRange(surface)) {
        if (channel >= 0) {
            SetPerSurfaceTextureAttributes(true);
            applied = KeyAttribute(SurfaceTextureAttributeId(material, layer, channel), value) || applied;
            continue;
        }
        CSurfaceInfo* base = m_materials.GetSurface(material, 0, false);
        if (!base)
            continue;
        const auto rounded = static_cast<uint32_t>(std::lround(value));
        switch (property) {
        case kPropShininess: base->shininess = static_cast<float>(value); break;
        case kPropTransparency:
            base->diffuse = (base->diffuse & ~kTransparencyMask) | ((rounded & 0xFFu) << kTransparencyShift);
            break;
        case kPropDiffuse: base->diffuse = (base->diffuse & kTransparencyMask) | (rounded & kColourMask); break;
        default: base->specular = rounded; break;
        }
        applied = true;
    }
    return applied;
}

} // namespace orvia::plugins
