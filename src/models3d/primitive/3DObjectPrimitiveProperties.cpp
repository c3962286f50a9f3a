// The materials and texture layers of a mesh primitive as the typed
// properties that property pages, automation and templates read and set:
// surface 0 means every surface (getters take the first), surface s the
// group at position s - 1 with its material; the layer is the position in
// the material's chain, 0 the material record itself.

#include "models3d/primitive/3DObjectPrimitive.h"

#include "gl/GLSelect.h"
#include "models3d/mesh/MaterialLayerSharing.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include <cmath>

namespace {

using orvia::MaterialLayer;
using orvia::TextureLayerKind;

// The ids of the properties a mesh answers itself.
enum MeshProperty : int32_t {
    kShininess = 4,
    kTransparency = 5,
    kLayerTransparency = 6,
    kLayerFlag7 = 7,
    kLayerFlag8 = 8,
    kEnvironment = 9,
    kColour = 10,
    kSpecularColour = 11,
    kModulate = 12,
    kLayerKind = 14,
    kHasTexture = 15,
    kTextureUScale = 16,
    kTextureRotation = 20,
    kTextureReload = 21,
    kPolygonCount = 25,
    kRefused35 = 35,
    kRefused36 = 36,
    kRefused39 = 39,
    kWrapMode = 41,
    kTextureParameter = 42,
    kTextureChannel6 = 45,
    kTextureChannel7 = 46,
    kNativeByteOrder = 48,
};

bool IsTextureValue(int32_t property)
{
    return (property >= kTextureUScale && property <= kTextureRotation) || property == kTextureChannel6 ||
           property == kTextureChannel7;
}

bool IsRefused(int32_t property)
{
    return property == kRefused35 || property == kRefused36 || property == kRefused39;
}

// A colour packed as R + 256 G + 65536 B (each 0..255).
uint32_t PackColour(const float rgb[3])
{
    uint32_t packed = 0;
    for (int i = 0; i < 3; ++i)
        packed |= static_cast<uint32_t>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f)) << (8 * i);
    return packed;
}

void UnpackColour(double value, float rgb[3])
{
    const auto packed = static_cast<uint32_t>(std::llround(value));
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f;
}

// The stored value behind an animated texture property (its fallback).
float* StoredTextureValue(MaterialLayer& layer, int32_t property)
{
    switch (property) {
    case 16: return &layer.textureScale[0];
    case 17: return &layer.textureScale[1];
    case 18: return &layer.textureOffset[0];
    case 19: return &layer.textureOffset[1];
    case 20: return &layer.textureRotation;
    default: return nullptr;
    }
}

} // namespace

orvia::MaterialLayer* C3DObjectPrimitive::SurfaceMaterial(int32_t surface) const
{
    return GetGroupMaterialLayer(surface < 1 ? 0 : surface - 1, 0);
}

orvia::MaterialLayer* C3DObjectPrimitive::SurfaceLayer(int32_t surface, int32_t layer) const
{
    return GetGroupMaterialLayer(surface < 1 ? 0 : surface - 1, layer);
}

int32_t C3DObjectPrimitive::SurfaceMaterialIndex(int32_t surface) const
{
    const int32_t position = surface < 1 ? 0 : surface - 1;
    if (!m_model || position >= static_cast<int32_t>(m_model->groups.size()))
        return -1;
    const uint32_t index = m_model->groups[static_cast<size_t>(position)]->material;
    return index < m_model->MaterialCount() ? static_cast<int32_t>(index) : -1;
}

// Surface 0: the layer of every material that has it (true when any does);
// surface s: the layer of that surface's material (false when missing).
bool C3DObjectPrimitive::ForEachLayer(int32_t surface, int32_t layer,
                                      const std::function<void(orvia::MaterialLayer&)>& change)
{
    if (!m_model || layer < 0)
        return false;
    if (surface != 0) {
        MaterialLayer* target = surface > 0 ? SurfaceLayer(surface, layer) : nullptr;
        if (!target)
            return false;
        change(*target);
        return true;
    }
    bool any = false;
    for (const auto& material : m_model->materials) {
        if (MaterialLayer* target = orvia::GetMaterialLayer(material.get(), layer)) {
            change(*target);
            any = true;
        }
    }
    return any;
}

void C3DObjectPrimitive::ReloadLayerTexture(orvia::MaterialLayer& layer)
{
    // The pool keeps a texture per file and parameters: with the drawing
    // context current the layer takes the one of its new parameters.
    if (!m_model || !GL(ContextTypeCurrent) || !layer.pooled)
        return;
    orvia::ReleaseLayerTexture(*m_model, layer, TextureScope());
    orvia::LoadLayerTexture(layer, this);
}

// ---------------------------------------------------------------------------
// bool

bool C3DObjectPrimitive::SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value)
{
    switch (property) {
    case kLayerFlag7:
        return ForEachLayer(surface, layer, [value](MaterialLayer& l) { l.flag7 = value ? 1 : 0; });
    case kLayerFlag8:
        return ForEachLayer(surface, layer, [value](MaterialLayer& l) { l.flag8 = value ? 1 : 0; });
    case kModulate:
        return ForEachLayer(surface, layer, [value](MaterialLayer& l) { l.modulate = value; });
    case kHasTexture:
        return false;
    case kDepthSortedProperty: {
        const bool wasOn = GetBoolProperty24();
        if (!CPrimitive::SetSurfaceBool(property, surface, layer, value))
            return false;
        if (value && !wasOn && !m_tree.IsBuilt())
            BuildDepthSortTree();
        return true;
    }
    default:
        if (IsRefused(property))
            return false;
        return CPrimitive::SetSurfaceBool(property, surface, layer, value);
    }
}

bool C3DObjectPrimitive::GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value)
{
    if (!value)
        return false;
    const MaterialLayer* target = SurfaceLayer(surface, layer);
    switch (property) {
    case kLayerFlag7:
    case kLayerFlag8:
        *value = target && (property == kLayerFlag7 ? target->flag7 : target->flag8) != 0;
        return target != nullptr;
    case kModulate:
        if (!target)
            return false;
        *value = target->modulate;
        return true;
    case kHasTexture:
        if (!target)
            return false;
        *value = target->glTexture != 0;
        return true;
    case kNativeByteOrder:
        if (!target)
            return false;
        *value = target->nativeByteOrder;
        return true;
    default:
        if (IsRefused(property))
            return false;
        return CPrimitive::GetSurfaceBool(property, surface, layer, value);
    }
}

// ---------------------------------------------------------------------------
// int

bool C3DObjectPrimitive::SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value)
{
    switch (property) {
    case kEnvironment:
    case kWrapMode:
    case kTextureParameter:
        return ForEachLayer(surface, layer, [this, property, value](MaterialLayer& l) {
            int32_t& field = property == kEnvironment ? l.environmentIndex : property == kTextureParameter
                                                                                   ? l.textureParameter
                                                                                   : reinterpret_cast<int32_t&>(l.wrapMode);
            if (field == value)
                return;
            field = value;
            ReloadLayerTexture(l);
        });
    case kLayerKind:
        return SetLayerKind(surface, layer, value, false);
    default:
        return CPrimitive::SetSurfaceInt(property, surface, layer, value);
    }
}

bool C3DObjectPrimitive::GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value)
{
    if (!value)
        return false;
    if (property == kPolygonCount) {
        *value = static_cast<int32_t>(GetBoolProperty24() ? m_sortedPolygonCount : m_triangleCount);
        return true;
    }
    if (property != kEnvironment && property != kWrapMode && property != kTextureParameter && property != kLayerKind)
        return CPrimitive::GetSurfaceInt(property, surface, layer, value);
    const MaterialLayer* target = SurfaceLayer(surface, layer);
    if (!target)
        return false;
    if (property == kLayerKind) {
        // The texture's source kind: a file not loaded yet is an image; a
        // layer without a texture has none.
        const bool pending = target->kind == TextureLayerKind::FilePending;
        *value = pending ? (target->textureFile.isEmpty() ? 0 : static_cast<int32_t>(TextureLayerKind::File))
                         : static_cast<int32_t>(target->kind);
        return true;
    }
    *value = property == kEnvironment ? target->environmentIndex
           : property == kWrapMode    ? static_cast<int32_t>(target->wrapMode)
                                      : target->textureParameter;
    return true;
}

bool C3DObjectPrimitive::SetLayerKind(int32_t surface, int32_t layer, int32_t kind, bool keep)
{
    if (!m_model || layer < 0)
        return false;
    if (surface != 0) {
        const int32_t index = SurfaceMaterialIndex(surface);
        return index >= 0 && SetLayerKindOf(*m_model->materials[static_cast<size_t>(index)],
                                            static_cast<uint32_t>(index), layer, kind, keep, false);
    }
    bool any = false;
    for (uint32_t i = 0; i < m_model->MaterialCount(); ++i)
        any = SetLayerKindOf(*m_model->materials[i], i, layer, kind, keep, true) || any;
    return any;
}

bool C3DObjectPrimitive::SetLayerKindOf(orvia::MaterialLayer& material, uint32_t index, int32_t layer, int32_t kind,
                                        bool keep, bool everySurface)
{
    const auto appends = [everySurface](int32_t k) {
        return k == 3 || k == 6 || k == (everySurface ? 8 : 7);
    };
    MaterialLayer* target = orvia::GetMaterialLayer(&material, layer);
    if (!target) {
        // Only the position just past the chain's end may be made.
        MaterialLayer* last = layer > 0 ? orvia::GetMaterialLayer(&material, layer - 1) : nullptr;
        if (!last || last->next || !appends(kind))
            return false;
        last->next = std::make_unique<MaterialLayer>();
        last->next->Init(true);
        last->next->parent = last;
        last->next->owner = this;
        last->next->name = material.name;
        target = last->next.get();
        if (everySurface && index < m_model->texturedLayerCounts.size())
            ++m_model->texturedLayerCounts[index];
    }
    const auto current = static_cast<int32_t>(target->kind);
    if (current == 6 || current == 7)
        m_liveLayers = std::max(0, m_liveLayers - 1);
    if (kind == 0) {
        target->kind = TextureLayerKind::FilePending;
        if (keep)
            return true;
        // The material record with no further layer has nothing to take its
        // place: its texture goes, so that it neither draws nor loads its
        // file again (a pending file would load at the next drawing).
        const bool lastOfChain = target == &material && !material.next;
        orvia::RemoveMaterialLayer(*target, *m_model, static_cast<int32_t>(index), TextureScope());
        if (lastOfChain) {
            orvia::ReleaseLayerTexture(*m_model, *target, TextureScope());
            target->textureFile.clear();
            target->textureEnabled = false;
        }
        return true;
    }
    target->kind = static_cast<TextureLayerKind>(kind);
    if (kind == 6) {
        ++m_liveLayers;
        if (index < m_model->texturedLayerCounts.size())
            ++m_model->texturedLayerCounts[index];
    } else if (kind == 7) {
        ++m_liveLayers;
    }
    return true;
}

// ---------------------------------------------------------------------------
// double

bool C3DObjectPrimitive::SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value)
{
    if (!m_model)
        return CPrimitive::SetSurfaceDouble(property, surface, layer, value);
    const auto f = static_cast<float>(value);
    switch (property) {
    case kShininess:
        if (surface == 0)
            return ForEachLayer(0, layer, [f](MaterialLayer& l) { l.shininess = f; });
        if (MaterialLayer* material = SurfaceMaterial(surface)) {
            material->shininess = f;
            m_model->shininess = f;
            return true;
        }
        return false;
    case kTransparency:
        if (MaterialLayer* material = SurfaceMaterial(surface)) {
            material->diffuse[3] = 1.0f - f * 0.01f;
            return true;
        }
        return false;
    case kLayerTransparency:
        return ForEachLayer(surface, layer, [f](MaterialLayer& l) { l.layerOpacity = 1.0f - f * 0.01f; });
    case kColour:
    case kSpecularColour: {
        float rgb[3];
        UnpackColour(value, rgb);
        const auto paint = [property, &rgb](MaterialLayer& material) {
            for (int i = 0; i < 3; ++i) {
                if (property == kColour) {
                    material.ambient[i] = rgb[i];
                    material.diffuse[i] = rgb[i];
                } else {
                    material.specular[i] = rgb[i];
                }
            }
        };
        return ForEachLayer(surface, 0, paint);
    }
    case kTextureReload:
        // The layer's texture set up again from its file (the value is not
        // used); the surface page's "None" reloads before it takes the
        // texture off. Object textures are drawn again from their objects.
        return ForEachLayer(surface, layer, [this](MaterialLayer& l) { ReloadLayerTexture(l); });
    default:
        break;
    }
    if (!IsTextureValue(property))
        return CPrimitive::SetSurfaceDouble(property, surface, layer, value);
    // Keyed per material (not per group position) and layer.
    if (surface != 0) {
        const int32_t index = SurfaceMaterialIndex(surface);
        return index >= 0 && CPrimitive::SetSurfaceDouble(property, index, layer, value);
    }
    bool any = false;
    for (uint32_t i = 0; i < m_model->MaterialCount(); ++i)
        any = CPrimitive::SetSurfaceDouble(property, static_cast<int32_t>(i), layer, value) || any;
    return any;
}

bool C3DObjectPrimitive::GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value)
{
    if (!value)
        return false;
    if (!m_model)
        return CPrimitive::GetSurfaceDouble(property, surface, layer, value);
    MaterialLayer* material = SurfaceMaterial(surface);
    switch (property) {
    case kShininess:
        if (!material)
            return false;
        *value = material->shininess;
        return true;
    case kTransparency: {
        CNode* owner = GetOwnerNode();
        if (CAnimationState* state = owner ? owner->GetAnimationState(GetCurrentFrame(), 0, false) : nullptr) {
            *value = state->GetAttribute(orvia::attr::Transparency, true);
            return true;
        }
        if (surface < 1 || !material)
            return false;
        *value = (1.0 - material->diffuse[3]) * 100.0;
        return true;
    }
    case kLayerTransparency:
        if (MaterialLayer* target = SurfaceLayer(surface, layer)) {
            *value = (1.0 - target->layerOpacity) * 100.0;
            return true;
        }
        return false;
    case kColour:
    case kSpecularColour:
        if (!material)
            return false;
        *value = PackColour(property == kColour ? material->diffuse : material->specular);
        return true;
    default:
        break;
    }
    if (!IsTextureValue(property))
        return CPrimitive::GetSurfaceDouble(property, surface, layer, value);
    const int32_t index = SurfaceMaterialIndex(surface);
    if (index >= 0 && CPrimitive::GetSurfaceDouble(property, index, layer, value))
        return true;
    MaterialLayer* target = surface >= 1 ? SurfaceLayer(surface, layer) : nullptr;
    float* stored = target ? StoredTextureValue(*target, property) : nullptr;
    if (!stored)
        return false;
    *value = *stored;
    return true;
}
