// CCharacterPrimitive: the typed surface properties that property pages,
// automation, undo, keys and the template read and change: a property id, a
// surface number (1 face, 2 bevels, 3 sides; 0 every surface for a setter,
// the face for a getter) and a texture layer index. Ids the character does
// not answer go to the base primitive.

#include "templates3d/characters/CharacterPrimitive.h"

#include "platform/log/Logger.h"
#include "render/PrimitiveTextureProperties.h"
#include "render/TexData.h"
#include "render/TexParams.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

#include <cmath>

namespace {

using orvia::SurfaceLayer;

// The property ids the character answers.
enum CharacterPropertyId : int32_t {
    kPropCornerLocation = 0,
    kPropCornerDepth = 1,
    kPropCornerStyle = 2,
    kPropExtrusionDepth = 3,
    kPropShininess = 4,
    kPropTransparency = 5,
    kPropFlipH = 7,
    kPropFlipV = 8,
    kPropEnvironmentMode = 9,
    kPropDiffuse = 10,
    kPropSpecular = 11,
    kPropColourFlag = 12,
    kPropTextureFile = 13,
    kPropTextureType = 14,
    kPropRemoveTexture = 21,
    kPropLayerFileName = 22,
    kPropExtendToAll = 23,
    kPropMeshCount = 25,
    kPropCurveSmoothness = 28,
    kPropRebuildable = 29,
    kPropRampDefaults = 34,
    kPropReflection = 35,
    kPropProjection = 36,
    kPropSurfaceName = 37,
    kPropTextureByName = 38,
    kPropWrapMode = 41,
    kPropGenerationMode = 42,
    kPropPluginTexture = 43,
};

constexpr int32_t kAllSurfaces = 0;
// Surface number 4 is the background record: the only one whose packed
// colour carries its alpha.
constexpr int32_t kBackgroundNumber = 4;
constexpr double kPercent = 100.0;

// The surface indexes a setter's surface number names.
std::pair<int32_t, int32_t> PropertySurfaces(int32_t number)
{
    if (number == kAllSurfaces)
        return {0, orvia::CharacterSurfaces::kSurfaceCount - 1};
    return {number - 1, number - 1};
}

// The surface a getter reads.
int32_t PropertySurface(int32_t number)
{
    return number == kAllSurfaces ? 0 : number - 1;
}

bool PropertySurfaceValid(int32_t number, bool allowBackground = false)
{
    const int32_t last = allowBackground ? kBackgroundNumber : orvia::CharacterSurfaces::kSurfaceCount;
    return number >= kAllSurfaces && number <= last;
}

uint32_t PackColour(const std::array<float, 4>& colour, bool withAlpha)
{
    uint32_t word = 0;
    for (size_t channel = 0; channel < (withAlpha ? 4u : 3u); ++channel) {
        const float value = std::clamp(colour[channel], 0.0f, 1.0f);
        word |= static_cast<uint32_t>(value * 255.0f) << (8 * channel);
    }
    return word;
}

void UnpackColour(uint32_t word, bool withAlpha, std::array<float, 4>& colour)
{
    for (size_t channel = 0; channel < (withAlpha ? 4u : 3u); ++channel)
        colour[channel] = static_cast<float>((word >> (8 * channel)) & 0xFF) / 255.0f;
}

bool IsLiveType(int32_t type)
{
    return type == SurfaceLayer::kLiveTarget || type == SurfaceLayer::kLiveSource;
}

// The application's texture defaults, for the whole program: the texture
// type last set on the Bevels and the last texture file set on each surface.
// The effect textures give the Bevels a texture from them (a text effect
// record has none for the Bevels).
struct EffectTextureDefaults
{
    int32_t bevelsType = SurfaceLayer::kNoTexture;
    std::array<QString, orvia::CharacterSurfaces::kSurfaceCount> lastName;
};

EffectTextureDefaults& TextureDefaults()
{
    static EffectTextureDefaults defaults;
    return defaults;
}

constexpr int32_t kBevelsIndex = 1;
// The texture source word of a file named by a property or a text effect.
constexpr uint32_t kNamedTextureSource = 4;
// The texture flags of a plug-in's texture.
constexpr uint32_t kPluginTextureFlags = 8;

bool IsEffectMovieName(const QString& name)
{
    return name.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive)
        || name.endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive);
}

} // namespace

bool CCharacterPrimitive::SetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double value)
{
    if (!PropertySurfaceValid(surface, property == kPropDiffuse))
        return false;
    const auto [first, last] = PropertySurfaces(surface);
    switch (property) {
    case kPropCornerLocation:
    case kPropCornerDepth:
    case kPropCornerStyle:
    case kPropExtrusionDepth:
    case kPropCurveSmoothness:
        return m_bRebuildable && SetGeometryValue(property, value);
    case kPropShininess:
        for (int32_t s = first; s <= last; ++s)
            m_surfaces.Surface(s)->shininess = static_cast<float>(value);
        DeleteDisplayList();
        return true;
    case kPropTransparency: {
        const float alpha = static_cast<float>(1.0 - value / kPercent);
        for (int32_t s = first; s <= last; ++s) {
            SurfaceLayer* own = m_surfaces.Surface(s);
            own->diffuse[3] = own->ambient[3] = own->specular[3] = alpha;
        }
        DeleteDisplayList();
        return true;
    }
    case kPropDiffuse:
    case kPropSpecular: {
        if (!(value >= 0.0) || value > 4294967295.0)
            return false;
        const uint32_t word = static_cast<uint32_t>(value);
        const int32_t from = surface == kBackgroundNumber ? kBackgroundNumber - 1 : first;
        const int32_t to = surface == kBackgroundNumber ? kBackgroundNumber - 1 : last;
        for (int32_t s = from; s <= to; ++s) {
            SurfaceLayer* own = m_surfaces.Surface(s);
            if (property == kPropDiffuse) {
                UnpackColour(word, surface == kBackgroundNumber, own->diffuse);
                UnpackColour(word, surface == kBackgroundNumber, own->ambient);
            } else {
                UnpackColour(word, false, own->specular);
            }
        }
        DeleteDisplayList();
        return true;
    }
    case kPropRemoveTexture: {
        bool removed = false;
        for (int32_t s = first; s <= last; ++s)
            removed |= RemoveTexture(s, layer, nullptr);
        DeleteDisplayList();
        return removed;
    }
    default:
        return CPrimitive::SetSurfaceDouble(property, surface, layer, value);
    }
}

bool CCharacterPrimitive::GetSurfaceDouble(int32_t property, int32_t surface, int32_t layer, double* value)
{
    if (!value || !PropertySurfaceValid(surface, property == kPropDiffuse))
        return CPrimitive::GetSurfaceDouble(property, surface, layer, value);
    const SurfaceLayer* own = m_surfaces.Surface(PropertySurface(surface));
    switch (property) {
    case kPropCornerLocation:
        *value = m_CharObject.GetCornerLocation();
        return true;
    case kPropCornerDepth:
        *value = m_CharObject.GetCornerDepth();
        return true;
    case kPropCornerStyle:
        *value = m_CharObject.GetCornerStyle();
        return true;
    case kPropExtrusionDepth:
        *value = m_CharObject.GetScale().z;
        return true;
    case kPropCurveSmoothness:
        *value = static_cast<double>(m_CharObject.GetCurveSmoothness());
        return true;
    case kPropShininess:
        *value = own->shininess;
        return true;
    case kPropTransparency:
        // Surface 0: the node's Transparency at the current frame.
        if (surface == kAllSurfaces)
            return CPrimitive::GetSurfaceDouble(property, surface, layer, value);
        *value = (1.0 - own->diffuse[3]) * kPercent;
        return true;
    case kPropDiffuse:
        *value = static_cast<double>(PackColour(own->diffuse, surface == kBackgroundNumber));
        return true;
    case kPropSpecular:
        *value = static_cast<double>(PackColour(own->specular, false));
        return true;
    default:
        return CPrimitive::GetSurfaceDouble(property, surface, layer, value);
    }
}

bool CCharacterPrimitive::SetGeometryValue(int32_t property, double value)
{
    switch (property) {
    case kPropCornerLocation:
        return m_CharObject.SetCornerLocation(static_cast<int32_t>(value));
    case kPropCornerDepth:
        return m_CharObject.SetCornerDepth(static_cast<float>(value));
    case kPropCornerStyle:
        return m_CharObject.SetCornerStyle(static_cast<int32_t>(value));
    case kPropExtrusionDepth: {
        const CVector scale = m_CharObject.GetScale();
        m_CharObject.SetScale(scale.x, scale.y, value);
        return true;
    }
    case kPropCurveSmoothness:
        return m_CharObject.SetCurveSmoothness(std::max<uint32_t>(1, static_cast<uint32_t>(std::max(0.0, value))));
    default:
        return false;
    }
}

bool CCharacterPrimitive::SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value)
{
    if (!PropertySurfaceValid(surface))
        return false;
    const auto [first, last] = PropertySurfaces(surface);
    switch (property) {
    case kPropTextureType: {
        int32_t live = GetObjectTextureCount();
        for (int32_t s = first; s <= last; ++s) {
            SurfaceLayer* target = m_surfaces.Layer(s, layer);
            if (!target)
                continue;
            const SurfaceLayer* active = GetActiveLayer(s, layer);
            if (active && IsLiveType(active->textureType))
                --live;
            if (IsLiveType(value))
                ++live;
            target->textureType = value;
        }
        if (surface == kAllSurfaces || surface == kBevelsIndex + 1)
            TextureDefaults().bevelsType = value;
        SetObjectTextureCount(std::max(0, live));
        DeleteDisplayList();
        return true;
    }
    case kPropEnvironmentMode:
    case kPropWrapMode:
    case kPropGenerationMode:
        for (int32_t s = first; s <= last; ++s)
            SetKeyedLayerValue(property, s, layer, value, surface == kAllSurfaces);
        DeleteDisplayList();
        return true;
    default:
        return CPrimitive::SetSurfaceInt(property, surface, layer, value);
    }
}

bool CCharacterPrimitive::GetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t* value)
{
    const SurfaceLayer* target =
        value && PropertySurfaceValid(surface) ? m_surfaces.Layer(PropertySurface(surface), layer) : nullptr;
    switch (property) {
    case kPropTextureType:
        if (!target)
            return false;
        *value = target->textureType;
        return true;
    case kPropEnvironmentMode:
        if (!target)
            return false;
        *value = target->environmentMode;
        return true;
    case kPropWrapMode:
        if (!target)
            return false;
        *value = static_cast<int32_t>(target->wrapMode);
        return true;
    case kPropGenerationMode:
        if (!target)
            return false;
        *value = static_cast<int32_t>(target->generationMode);
        return true;
    case kPropMeshCount:
        if (!value)
            return false;
        *value = GetBoolProperty24() ? m_nPolygonCount : m_nMeshCount;
        return true;
    default:
        return CPrimitive::GetSurfaceInt(property, surface, layer, value);
    }
}

void CCharacterPrimitive::SetKeyedLayerValue(int32_t property, int32_t surfaceIndex, int32_t layerIndex,
                                             int32_t value, bool logRekey)
{
    SurfaceLayer* layer = m_surfaces.Layer(surfaceIndex, layerIndex);
    if (!layer)
        return;
    uint32_t* field = property == kPropWrapMode ? &layer->wrapMode : property == kPropGenerationMode ? &layer->generationMode
                                                                                                     : nullptr;
    const int32_t old = field ? static_cast<int32_t>(*field) : layer->environmentMode;
    if (old == value)
        return;   // the pooled texture keeps its key
    const orvia::PrimitiveTextureProperties properties(this);
    TexParams before;
    before.LoadFromPrimitive(&properties, surfaceIndex, layerIndex);
    if (field)
        *field = static_cast<uint32_t>(value);
    else
        layer->environmentMode = value;
    if (!layer->pooled || layer->fileName.isEmpty())
        return;
    TexParams after;
    after.LoadFromPrimitive(&properties, surfaceIndex, layerIndex);
    if (TexData* moved = orvia::ServiceOrDefault<CTextureManager>().Rekey(layer->fileName, before, after, true)) {
        layer->texture = moved->TextureName();
        layer->hasTexture = layer->texture != 0;
    }
    if (logRekey && property == kPropEnvironmentMode)
        CLogger::Instance().Log(1, "Textures", "Rekeyed %s for character %d surf=%d,layer=%d",
                                layer->fileName.toLatin1().constData(), m_nCharCode, surfaceIndex, layerIndex);
}

bool CCharacterPrimitive::SetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool value)
{
    if (property != kPropReflection && property != kPropProjection && CPrimitive::SetSurfaceBool(property, surface, layer, value))
        return true;
    if (!PropertySurfaceValid(surface))
        return false;
    if (property == kPropRebuildable) {
        m_bRebuildable = value;
        return true;
    }
    if (property == kPropRampDefaults)
        return SetRampDefaultSwitch(surface, value);
    const auto [first, last] = PropertySurfaces(surface == kAllSurfaces && property == kPropExtendToAll ? 1 : surface);
    bool handled = false;
    for (int32_t s = first; s <= last; ++s) {
        SurfaceLayer* target = property == kPropColourFlag ? m_surfaces.Surface(s) : m_surfaces.Layer(s, layer);
        if (!target)
            continue;
        switch (property) {
        case kPropFlipH: target->horizontalFlip = value; break;
        case kPropFlipV: target->verticalFlip = value; break;
        case kPropColourFlag: target->colourFlag = value; break;
        case kPropExtendToAll: target->extendToAll = value; break;
        case kPropReflection: target->reflection = value; break;
        case kPropProjection: target->projection = value; break;
        default: return false;
        }
        handled = true;
    }
    if (handled && property != kPropFlipH && property != kPropFlipV)
        DeleteDisplayList();
    return handled;
}

bool CCharacterPrimitive::GetSurfaceBool(int32_t property, int32_t surface, int32_t layer, bool* value)
{
    if (property != kPropReflection && property != kPropProjection && CPrimitive::GetSurfaceBool(property, surface, layer, value))
        return true;
    if (!value || !PropertySurfaceValid(surface))
        return false;
    if (property == kPropRebuildable) {
        *value = m_bRebuildable;
        return true;
    }
    if (property == kPropRampDefaults) {
        *value = GetRampDefaultSwitch(surface);
        return true;
    }
    const int32_t s = PropertySurface(surface);
    const SurfaceLayer* target = property == kPropColourFlag ? m_surfaces.Surface(s) : m_surfaces.Layer(s, layer);
    if (!target)
        return false;
    switch (property) {
    case kPropFlipH: *value = target->horizontalFlip; return true;
    case kPropFlipV: *value = target->verticalFlip; return true;
    case kPropColourFlag: *value = target->colourFlag; return true;
    case kPropExtendToAll: *value = target->extendToAll; return true;
    case kPropReflection: *value = target->reflection; return true;
    case kPropProjection: *value = target->projection; return true;
    default: return false;
    }
}

bool CCharacterPrimitive::GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value)
{
    if (!value || !PropertySurfaceValid(surface))
        return CPrimitive::GetSurfaceStringW(property, surface, layer, value);
    switch (property) {
    case kPropLayerFileName: {
        const SurfaceLayer* target = m_surfaces.Layer(PropertySurface(surface), layer);
        if (!target)
            return false;
        *value = target->fileName;
        return true;
    }
    case kPropSurfaceName:
        *value = surface == kAllSurfaces ? QStringLiteral("All") : GetSurfaceName(surface - 1);
        return true;
    default:
        return CPrimitive::GetSurfaceStringW(property, surface, layer, value);
    }
}

bool CCharacterPrimitive::SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value)
{
    if (!PropertySurfaceValid(surface))
        return CPrimitive::SetSurfaceStringW(property, surface, layer, value);
    const auto [first, last] = PropertySurfaces(surface);
    switch (property) {
    case kPropTextureFile:
    case kPropPluginTexture:
    case kPropTextureByName: {
        if (value.isEmpty() && property != kPropTextureByName)
            return false;
        const bool named = property != kPropTextureByName;
        if (named)
            AddTextureFileNameIfMissingW(value);
        const uint32_t flags = property == kPropPluginTexture ? kPluginTextureFlags : 0;
        bool taken = false;
        for (int32_t s = first; s <= last; ++s) {
            taken |= AssignTexture(s, value, nullptr, kNamedTextureSource, flags, layer, nullptr, true) == 1;
            if (property == kPropTextureFile)
                TextureDefaults().lastName[static_cast<size_t>(s)] = value;
        }
        if (property == kPropTextureFile)
            DeleteDisplayList();
        return taken;
    }
    case kPropLayerFileName: {
        SurfaceLayer* target = m_surfaces.Layer(PropertySurface(surface), layer);
        if (!target)
            return false;
        target->fileName = value;
        return true;
    }
    default:
        return CPrimitive::SetSurfaceStringW(property, surface, layer, value);
    }
}

bool CCharacterPrimitive::HasBevelsTextureDefault()
{
    const EffectTextureDefaults& defaults = TextureDefaults();
    return (defaults.bevelsType == SurfaceLayer::kImageFile || defaults.bevelsType == SurfaceLayer::kMovieFile)
        && !defaults.lastName[kBevelsIndex].isEmpty();
}

bool CCharacterPrimitive::ApplyEffectTextures(const EFFPAR& effects)
{
    constexpr int32_t kFaceNumber = 1;
    constexpr int32_t kBevelsNumber = 2;
    constexpr int32_t kSidesNumber = 3;
    constexpr int32_t kFirstEdge = 0;
    bool taken = false;
    // The face: a movie file becomes a movie layer, any other a picture file.
    if (effects.FaceTextureInUse()) {
        const QString name = QString::fromStdString(effects.FaceTextureName());
        if (IsEffectMovieName(name))
            taken |= SetSurfaceStringW(kPropTextureByName, kFaceNumber, 0, name);
        else if (!name.isEmpty())
            taken |= SetSurfaceStringW(kPropTextureFile, kFaceNumber, 0, name);
    }
    // The sides: the first edge's texture.
    if (effects.EdgeTextureInUse(kFirstEdge)) {
        const QString name = QString::fromStdString(effects.EdgeTextureName(kFirstEdge));
        if (!name.isEmpty())
            taken |= SetSurfaceStringW(kPropTextureFile, kSidesNumber, 0, name);
    }
    // The Bevels, from the application's defaults: the last Bevels file, as
    // a picture or by name as a movie.
    const EffectTextureDefaults& defaults = TextureDefaults();
    const QString bevels = defaults.lastName[kBevelsIndex];
    if (defaults.bevelsType == SurfaceLayer::kImageFile && !bevels.isEmpty())
        taken |= SetSurfaceStringW(kPropTextureFile, kBevelsNumber, 0, bevels);
    else if (defaults.bevelsType == SurfaceLayer::kMovieFile)
        taken |= SetSurfaceStringW(kPropTextureByName, kBevelsNumber, 0, bevels);
    taken |= ApplyEffectRamps(&effects);
    if (taken)
        DeleteDisplayList();
    return taken;
}
