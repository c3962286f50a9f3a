#include "models3d/mesh/MaterialLayerTextures.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/LayerImageUpload.h"
#include "models3d/mesh/MaterialLayerSharing.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/ports/MovieLayers.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "render/GLObjectRelease.h"
#include "platform/log/Logger.h"
#include "render/MaterialLayerTexture.h"
#include "render/TexData.h"
#include "render/TexParams.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr const char* kTexturesChannel = "Textures";
constexpr int32_t kTexturesLogLevel = 1;
// The pool's flag for live image files.
constexpr uint32_t kLiveFilePoolFlag = 0x8;

uint32_t PoolFlags(const MaterialLayer& layer)
{
    uint32_t flags = layer.kind == TextureLayerKind::LiveFile ? kLiveFilePoolFlag : 0u;
    if (layer.nativeByteOrder)
        flags |= kTexRGBOrder;
    return flags;
}

// The layer's texture fields as the texture parameters and the pool read
// them (its place in the chain is given apart).
MaterialLayerTexture TextureFields(const MaterialLayer& layer)
{
    MaterialLayerTexture fields;
    fields.groupIndex = layer.groupIndex;
    fields.environmentIndex = layer.environmentIndex;
    fields.wrapMode = layer.wrapMode;
    fields.texGen = layer.textureParameter;
    fields.nativeByteOrder = layer.nativeByteOrder;
    return fields;
}

// Longer chains than this are not made by any reader: a walk that gets
// there has met a corrupt chain.
constexpr int32_t kMaxChainWalk = 1 << 16;

bool IsFileKind(TextureLayerKind kind)
{
    return kind == TextureLayerKind::FilePending || kind == TextureLayerKind::File ||
           kind == TextureLayerKind::LiveFile;
}

int32_t MaterialIndexOf(const MeshModel& model, const MaterialLayer& layer)
{
    for (size_t m = 0; m < model.materials.size(); ++m) {
        for (const MaterialLayer* l = model.materials[m].get(); l; l = l->next.get()) {
            if (l == &layer)
                return static_cast<int32_t>(m);
        }
    }
    return -1;
}

} // namespace

CPrimitive* LayerOwner(const MaterialLayer& layer)
{
    return layer.owner;
}

int32_t LayerChainPosition(const MaterialLayer& layer)
{
    int32_t position = 0;
    for (const MaterialLayer* before = layer.parent; before && before != &layer && position < kMaxChainWalk;
         before = before->parent)
        ++position;
    return position;
}

TexParams LayerTextureParams(const MaterialLayer& layer, CPrimitive* primitive, int32_t position)
{
    const MaterialLayerTexture fields = TextureFields(layer);
    TexParams params;
    params.LoadFromMaterialLayer(&fields, nullptr);
    params.LoadFromPrimitive(primitive, layer.groupIndex, position);
    return params;
}

bool LoadLayerTexture(MaterialLayer& layer, CPrimitive* primitive, int32_t position)
{
    if (layer.textureFile.isEmpty())
        return false;
    if (layer.pooled)
        return true;
    if (position < 0)
        position = LayerChainPosition(layer);
    const TexParams params = LayerTextureParams(layer, primitive ? primitive : LayerOwner(layer), position);
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const MaterialLayerTexture fields = TextureFields(layer);
    // The object lists the layer itself in its texture iteration.
    const bool found =
        !primitive || pool.FindLayerImage(primitive, layer.textureFile, &params, &fields, position, &layer);
    TexData record;
    if (!found || !pool.RetrieveTexture(&record, layer.textureFile, PoolFlags(layer), &params) ||
        record.TextureName() == 0) {
        if (!record.IsEmpty())
            pool.Release(layer.textureFile, PoolFlags(layer), &params);
        layer.textureEnabled = false;
        layer.modulate = true;
        return false;
    }
    layer.glTexture = record.TextureName();
    layer.pooled = true;
    layer.poolParams = params;
    layer.textureEnabled = true;
    if (layer.kind == TextureLayerKind::FilePending)
        layer.kind = TextureLayerKind::File;
    return true;
}

namespace {

void LogTextureDeleted(const MeshModel& model, const MaterialLayer& layer, uint32_t texture)
{
    CLogger::Instance().Log(kTexturesLogLevel, kTexturesChannel, "Surface \"%s\" of \"%s\" deleting texture %u (type %d, %s)",
                            layer.name.empty() ? "????" : layer.name.c_str(),
                            model.path.isEmpty() ? "?????" : model.path.toUtf8().constData(), texture,
                            static_cast<int>(layer.kind),
                            layer.textureFile.isEmpty() ? "????" : layer.textureFile.toUtf8().constData());
}

// Whether a layer other than `layer`, in the model or the scene, shows GL
// texture `texture`.
bool TextureInUse(uint32_t texture, const MaterialLayer& layer, const MeshModel& model,
                  const LayerTextureScope& scope)
{
    auto uses = [&](const MeshModel& m) {
        for (const auto& material : m.materials) {
            for (const MaterialLayer* other = material.get(); other; other = other->next.get()) {
                if (other != &layer && other->glTexture == texture)
                    return true;
            }
        }
        return false;
    };
    if (uses(model))
        return true;
    for (const MeshModel* other : scope.sceneModels) {
        if (other && other != &model && uses(*other))
            return true;
    }
    return false;
}

bool IsOwnImageKind(TextureLayerKind kind)
{
    return kind == TextureLayerKind::ObjectSnapshot || kind == TextureLayerKind::ColourRamp;
}

bool HasValidTexture(CGL& gl, const MaterialLayer& layer)
{
    return layer.glTexture != 0 && gl.IsTexture(layer.glTexture);
}

} // namespace

void ReleaseLayerTexture(MeshModel& model, MaterialLayer& layer, const LayerTextureScope& scope)
{
    const uint32_t texture = layer.glTexture;
    if (layer.pooled) {
        orvia::ServiceOrDefault<CTextureManager>().Release(layer.textureFile, PoolFlags(layer), &layer.poolParams);
        LogTextureDeleted(model, layer, texture);
    } else if (texture != 0 && !layer.targetTexture && layer.kind != TextureLayerKind::LiveObject &&
               layer.kind != TextureLayerKind::LiveFile && !TextureInUse(texture, layer, model, scope)) {
        const bool movieOwned = layer.kind == TextureLayerKind::Movie && layer.movieOpen && scope.movies &&
                                scope.movies->ReleaseTexture(layer, texture);
        if (!movieOwned && HasCurrentContext() && GL(ContextTypeCurrent)->IsTexture(texture)) {
            LogTextureDeleted(model, layer, texture);
            ReleaseTextureName(texture);
        }
    }
    const int32_t material = MaterialIndexOf(model, layer);
    if ((layer.pooled || texture != 0) && material >= 0 &&
        static_cast<size_t>(material) < model.texturedLayerCounts.size() && model.texturedLayerCounts[material] > 0)
        --model.texturedLayerCounts[material];
    if ((layer.movieOpen || layer.movieHeld) && scope.movies)
        scope.movies->CloseMovie(layer);
    layer.movieOpen = false;
    layer.movieHeld = false;
    layer.pooled = false;
    layer.targetTexture = false;
    layer.glTexture = 0;
    layer.image.reset();
}

bool CreateModelLayerTextures(MeshModel& model, const LayerTextureScope& scope, const MaterialLayer* movieSettings)
{
    if (!HasCurrentContext())
        return false;
    CGL& gl = *GL(ContextTypeCurrent);
    model.texturedLayerCounts.resize(model.materials.size(), 0);
    for (size_t m = 0; m < model.materials.size(); ++m) {
        uint8_t textured = 0;
        int32_t position = 0;
        for (MaterialLayer* layer = model.materials[m].get(); layer; layer = layer->next.get(), ++position) {
            if (!layer->textureFile.isEmpty() && layer->textureEnabled && textured < UINT8_MAX)
                ++textured;
            if (HasValidTexture(gl, *layer))
                continue;
            if (IsOwnImageKind(layer->kind) && layer->image) {
                UploadLayerImage(*layer);
                continue;
            }
            if (layer->textureFile.isEmpty() || !layer->textureEnabled)
                continue;
            if (layer->kind == TextureLayerKind::Movie) {
                if (!layer->movieOpen && scope.movies)
                    layer->movieOpen = scope.movies->OpenMovie(*layer, layer->textureFile, movieSettings);
            } else if (IsFileKind(layer->kind)) {
                LoadLayerTexture(*layer, model.owner, position);
            }
        }
        model.texturedLayerCounts[m] = std::max(model.texturedLayerCounts[m], textured);
    }
    return true;
}

void ReleaseModelLayerTextures(MeshModel& model, const LayerTextureScope& scope)
{
    for (const auto& material : model.materials) {
        for (MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            ReleaseLayerTexture(model, *layer, scope);
    }
}

} // namespace orvia
