#include "models3d/mesh/MaterialLayerTextures.h"

#include "models3d/mesh/MeshModel.h"
#include "platform/log/Logger.h"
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

TexParams PoolParams(const MaterialLayer& layer)
{
    TexParams params;
    params.wrap = layer.wrapMode;
    params.texGen = layer.textureParameter;
    params.surface = layer.groupIndex;
    return params;
}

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

bool LoadLayerTexture(MaterialLayer& layer)
{
    if (layer.textureFile.isEmpty())
        return false;
    if (layer.pooled)
        return true;
    const TexParams params = PoolParams(layer);
    TexData record;
    if (!CTextureManager::Instance().RetrieveTexture(&record, layer.textureFile, PoolFlags(layer), &params) ||
        record.TextureName() == 0) {
        if (!record.IsEmpty())
            CTextureManager::Instance().Release(layer.textureFile, PoolFlags(layer), &params);
        layer.textureEnabled = false;
        layer.modulate = true;
        return false;
    }
    layer.glTexture = record.TextureName();
    layer.pooled = true;
    layer.textureEnabled = true;
    if (layer.kind == TextureLayerKind::FilePending)
        layer.kind = TextureLayerKind::File;
    return true;
}

void ReleaseLayerTexture(MeshModel& model, MaterialLayer& layer)
{
    if (!layer.pooled)
        return;
    const TexParams params = PoolParams(layer);
    CTextureManager::Instance().Release(layer.textureFile, PoolFlags(layer), &params);
    CLogger::Instance().Log(kTexturesLogLevel, kTexturesChannel, "Surface \"%s\" of \"%s\" deleting texture %u (type %d, %s)",
                            layer.name.empty() ? "????" : layer.name.c_str(),
                            model.path.isEmpty() ? "?????" : model.path.toUtf8().constData(), layer.glTexture,
                            static_cast<int>(layer.kind),
                            layer.textureFile.isEmpty() ? "????" : layer.textureFile.toUtf8().constData());
    layer.pooled = false;
    layer.glTexture = 0;
    const int32_t material = MaterialIndexOf(model, layer);
    if (material >= 0 && static_cast<size_t>(material) < model.texturedLayerCounts.size() &&
        model.texturedLayerCounts[material] > 0)
        --model.texturedLayerCounts[material];
}

MaterialLayer* FindLayerInModel(const MaterialLayer& layer, const MeshModel& model)
{
    for (const auto& material : model.materials) {
        for (MaterialLayer* other = material.get(); other; other = other->next.get()) {
            if (other != &layer && other->kind == layer.kind && other->glTexture != 0 &&
                other->textureFile.compare(layer.textureFile, Qt::CaseInsensitive) == 0)
                return other;
        }
    }
    return nullptr;
}

void CreateModelLayerTextures(MeshModel& model)
{
    model.texturedLayerCounts.resize(model.materials.size(), 0);
    for (size_t m = 0; m < model.materials.size(); ++m) {
        uint8_t textured = 0;
        for (MaterialLayer* layer = model.materials[m].get(); layer; layer = layer->next.get()) {
            if (!IsFileKind(layer->kind) || layer->textureFile.isEmpty() || !layer->textureEnabled)
                continue;
            if (LoadLayerTexture(*layer) && textured < UINT8_MAX)
                ++textured;
        }
        model.texturedLayerCounts[m] = std::max(model.texturedLayerCounts[m], textured);
    }
}

void ReleaseModelLayerTextures(MeshModel& model)
{
    for (const auto& material : model.materials) {
        for (MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            ReleaseLayerTexture(model, *layer);
    }
}

} // namespace orvia
