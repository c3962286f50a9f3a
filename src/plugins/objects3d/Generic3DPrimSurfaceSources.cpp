// The texture sources of a generic 3D primitive's surfaces by property id:
// image and movie files, a layer's file name alone, pictures and colour
// ramps handed over as image objects, and a layer's ramp definition.
// Surfaces count from 1 (0: every material), the channel is the layer.

#include "plugins/objects3d/Generic3DPrim.h"

#include "core/strings/StringConversions.h"
#include "media/movie/MovieMgr.h"
#include "platform/log/Logger.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "render/Dib.h"
#include "scene/node/Node.h"

#include <cstring>

namespace orvia::plugins {

namespace {

enum SourceProperty : int32_t {
    kSourceImageFile = 13,
    kSourceLayerFileName = 22,
    kSourceRampPicture = 32,
    kSourceRampDefinition = 33,
    kSourceMovieFile = 38,
    kSourceImageFileToo = 43,
};

constexpr uint32_t kSourceRampWordBytes = sizeof(int32_t);
constexpr int32_t kSourceOpaque = 0xFF;
// The link kind a ramp assignment is logged with (every material at the index).
constexpr int32_t kSourceRampLogKind = 2048;

// The picture as a layer keeps pixels: BGRA, bottom row first, unpadded.
std::shared_ptr<LayerPixels> SourcePixelsFromDib(const CDib& picture)
{
    const int32_t depth = picture.BytesPerPixel();
    const uint8_t* bits = picture.GetBits();
    if (!bits || picture.Width() < 1 || picture.Height() < 1 || (depth != 3 && depth != 4))
        return nullptr;
    auto pixels = std::make_shared<LayerPixels>();
    pixels->width = picture.Width();
    pixels->height = picture.Height();
    const size_t stride = (static_cast<size_t>(pixels->width) * static_cast<size_t>(depth) + 3u) & ~size_t{3};
    pixels->bytes.resize(static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height) * 4u);
    uint8_t* out = pixels->bytes.data();
    for (int32_t row = 0; row < pixels->height; ++row) {
        const uint8_t* in = bits + static_cast<size_t>(row) * stride;
        for (int32_t x = 0; x < pixels->width; ++x, in += depth, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = depth == 4 ? in[3] : static_cast<uint8_t>(kSourceOpaque);
        }
    }
    return pixels;
}

} // namespace

CSurfaceInfo* CGeneric3DPrim::TakeOrAppendLayer(int32_t material, int32_t layer)
{
    if (CSurfaceInfo* found = m_materials.GetSurface(material, layer, true))
        return found;
    if (layer < 1)
        return nullptr;
    CSurfaceInfo* before = m_materials.GetSurface(material, layer - 1, false);
    if (!before)
        return nullptr;
    if (!before->next)
        before->next = std::make_unique<CSurfaceInfo>(before->materialIndex, before);
    return before->next.get();
}

// ---- file names ----

bool CGeneric3DPrim::SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value)
{
    if (CPrimitive::SetSurfaceBool(property, surface, layer, !value.isEmpty()))
        return true;
    switch (property) {
    case kSourceImageFile:
    case kSourceImageFileToo:
    case kSourceMovieFile: {
        const bool movie = property == kSourceMovieFile;
        if (surface < 1) {
            m_materials.SetLayerFileAll(value, layer, movie);
        } else {
            CSurfaceInfo* target = TakeOrAppendLayer(surface - 1, layer);
            if (!target)
                return false;
            if (movie)
                m_materials.OpenMovie(value, target);
            else
                m_materials.SetLayerFile(value, target, layer);
        }
        // A primitive given texture files reports them and stores them.
        SetTextured(true);
        AddTextureFileNameIfMissingW(value);
        CheckMovies();
        return true;
    }
    case kSourceLayerFileName: {
        if (value.isEmpty())
            return false;
        bool named = false;
        for (const int32_t material : SurfaceRange(surface)) {
            CSurfaceInfo* found = m_materials.GetSurface(material, layer, false);
            if (!found)
                continue;
            found->fileName = value;
            if (found->kind == layerkind::None)
                found->kind = layerkind::ImageFile;
            named = true;
        }
        return named;
    }
    default:
        return CPrimitive::SetSurfaceStringW(property, surface, layer, value);
    }
}

bool CGeneric3DPrim::SetSurfaceString(int32_t property, int32_t surface, int32_t layer, const std::string& value)
{
    switch (property) {
    case kSourceImageFile:
    case kSourceImageFileToo:
    case kSourceMovieFile:
    case kSourceLayerFileName:
        return SetSurfaceStringW(property, surface, layer, AnsiToWide(value));
    default:
        return CPrimitive::SetSurfaceString(property, surface, layer, value);
    }
}

// ---- pictures and ramps ----

bool CGeneric3DPrim::SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference)
{
    if (property != kSourceImageFile && property != kSourceRampPicture)
        return CPrimitive::SetSurfaceReference(property, surface, layer, reference);
    // The caller keeps the picture; the layers keep a copy of its pixels.
    const auto* picture = static_cast<const CDib*>(reference);
    const std::shared_ptr<LayerPixels> pixels = picture ? SourcePixelsFromDib(*picture) : nullptr;
    if (!pixels)
        return false;
    const bool ramp = property == kSourceRampPicture;
    const QString name = ramp ? picture->GradatedName() : picture->Name();
    const CNode* node = GetOwnerNode();
    bool set = false;
    for (const int32_t material : SurfaceRange(surface)) {
        CSurfaceInfo* target = TakeOrAppendLayer(material, layer);
        if (!target)
            return set;
        m_materials.ReleaseLayerTexture(target);
        target->movie.reset();
        target->pixels = pixels;
        target->fileName = name;
        target->loaded = true;
        target->kind = ramp ? layerkind::Ramp : layerkind::Embedded;
        if (ramp) {
            static_assert(sizeof(AnchorRamp) == CSurfaceInfo::kRampBytes, "a ramp definition is 192 bytes");
            std::memcpy(target->ramp.data(), &picture->Anchors(), CSurfaceInfo::kRampBytes);
            target->rampWord = static_cast<int32_t>(picture->DrawingCase());
            CLogger::Instance().Log(3, "Textures", "Assigning Ramp to %s %s (%d)", node ? node->GetName().c_str() : "",
                                    target->name.c_str(), kSourceRampLogKind);
        }
        m_materials.LoadTextures(target, layer);
        set = true;
    }
    if (set && !ramp) {
        // The embedded pixels go into the message with the primitive.
        SetTextured(true);
    }
    // A movie layer that took a picture is a movie no longer.
    CheckMovies();
    return set;
}

bool CGeneric3DPrim::SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data,
                                     uint32_t size)
{
    if (property != kSourceRampDefinition)
        return CPrimitive::SetSurfaceBlock(property, surface, layer, data, size);
    if (!data || size < CSurfaceInfo::kRampBytes)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const bool withWord = size >= CSurfaceInfo::kRampBytes + kSourceRampWordBytes;
    const auto copyInto = [&](CSurfaceInfo& target) {
        std::memcpy(target.ramp.data(), bytes, CSurfaceInfo::kRampBytes);
        if (withWord)
            std::memcpy(&target.rampWord, bytes + CSurfaceInfo::kRampBytes, kSourceRampWordBytes);
    };
    if (surface < 1) {
        for (const int32_t material : SurfaceRange(0)) {
            if (CSurfaceInfo* found = m_materials.GetSurface(material, layer, false))
                copyInto(*found);
        }
        return true;
    }
    if (CSurfaceInfo* found = m_materials.GetSurface(surface - 1, layer, false))
        copyInto(*found);
    return true;
}

bool CGeneric3DPrim::GetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, void* data, uint32_t* size)
{
    if (property != kSourceRampDefinition)
        return CPrimitive::GetSurfaceBlock(property, surface, layer, data, size);
    if (surface < 1 || surface > GetSurfaceCount())
        return true;
    const CSurfaceInfo* found = m_materials.GetSurface(surface - 1, layer);
    if (!found || !data || !size || *size < CSurfaceInfo::kRampBytes)
        return false;
    auto* bytes = static_cast<uint8_t*>(data);
    std::memcpy(bytes, found->ramp.data(), CSurfaceInfo::kRampBytes);
    uint32_t written = CSurfaceInfo::kRampBytes;
    if (*size >= CSurfaceInfo::kRampBytes + kSourceRampWordBytes) {
        std::memcpy(bytes + CSurfaceInfo::kRampBytes, &found->rampWord, kSourceRampWordBytes);
        written += kSourceRampWordBytes;
    }
    *size = written;
    return true;
}

} // namespace orvia::plugins
