#include "models3d/mesh/MaterialLayerSharing.h"

#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshModel.h"

namespace orvia {

namespace {

bool SameFile(const MaterialLayer& a, const MaterialLayer& b)
{
    return !a.textureFile.isEmpty() && a.textureFile.compare(b.textureFile, Qt::CaseInsensitive) == 0;
}

bool HasImage(const MaterialLayer& layer)
{
    return layer.pooled || layer.image != nullptr;
}

bool ShowsSameTexture(const MaterialLayer& candidate, const MaterialLayer& layer, bool imageOnly)
{
    if (&candidate == &layer || candidate.kind != layer.kind || !SameFile(candidate, layer))
        return false;
    if (candidate.kind == TextureLayerKind::Movie)
        return candidate.movieOpen;
    if (!HasImage(candidate))
        return false;
    return imageOnly || candidate.glTexture != 0;
}

} // namespace

MaterialLayer* FindLayerInModel(const MaterialLayer& layer, const MeshModel& model, bool imageOnly)
{
    for (const auto& material : model.materials) {
        for (MaterialLayer* other = material.get(); other; other = other->next.get()) {
            if (ShowsSameTexture(*other, layer, imageOnly))
                return other;
        }
    }
    return nullptr;
}

MaterialLayer* FindSharedLayer(const MaterialLayer& layer, const MeshModel& model, const LayerTextureScope& scope,
                               bool imageOnly)
{
    if (layer.textureFile.isEmpty())
        return nullptr;
    if (MaterialLayer* found = FindLayerInModel(layer, model, imageOnly))
        return found;
    for (const MeshModel* other : scope.sceneModels) {
        if (!other || other == &model)
            continue;
        if (MaterialLayer* found = FindLayerInModel(layer, *other, imageOnly))
            return found;
    }
    return nullptr;
}

bool ShareLayerTexture(MaterialLayer* source, MaterialLayer* target, MeshModel& targetModel,
                       const LayerTextureScope& scope)
{
    if (!source || !target)
        return false;
    if (source == target)
        return true;
    if (target->glTexture != source->glTexture || target->image != source->image)
        ReleaseLayerTexture(targetModel, *target, scope);
    target->imageDepth = source->imageDepth;
    target->nativeByteOrder = source->nativeByteOrder;
    target->textureEnabled = source->textureEnabled;
    target->image = source->image;
    target->kind = source->kind;
    target->textureInfo = source->textureInfo;
    if (source->pooled) {
        // A reference of the target's own on the same pool entry.
        target->textureFile = source->textureFile;
        target->wrapMode = source->wrapMode;
        target->textureParameter = source->textureParameter;
        target->groupIndex = source->groupIndex;
        return LoadLayerTexture(*target, nullptr);
    }
    target->glTexture = source->glTexture;
    target->pooled = false;
    return true;
}

bool ShareTextureFromModel(MeshModel& model, MaterialLayer& layer, const LayerTextureScope& scope)
{
    MaterialLayer* source = FindSharedLayer(layer, model, scope, false);
    return source && ShareLayerTexture(source, &layer, model, scope);
}

bool RemoveMaterialLayer(MaterialLayer& layer, MeshModel& model, int32_t materialIndex,
                         const LayerTextureScope& scope)
{
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= model.materials.size())
        return false;
    MaterialLayer* material = model.materials[materialIndex].get();
    bool inChain = false;
    for (const MaterialLayer* l = material; l && !inChain; l = l->next.get())
        inChain = l == &layer;
    if (!inChain)
        return false;

    if (&layer != material) {
        ReleaseLayerTexture(model, layer, scope);
        MaterialLayer* parent = layer.parent;
        std::unique_ptr<MaterialLayer> removed = std::move(parent->next);
        parent->next = std::move(removed->next);
        if (parent->next)
            parent->next->parent = parent;
        return true;
    }
    if (!material->next)
        return true;

    // The material record takes the next layer's texture under its own
    // name and colours; the next record goes.
    ReleaseLayerTexture(model, *material, scope);
    std::unique_ptr<MaterialLayer> next = std::move(material->next);
    MaterialLayerFields kept = *material;
    static_cast<MaterialLayerFields&>(*material) = *next;
    material->name = kept.name;
    std::copy(std::begin(kept.diffuse), std::end(kept.diffuse), material->diffuse);
    std::copy(std::begin(kept.ambient), std::end(kept.ambient), material->ambient);
    std::copy(std::begin(kept.specular), std::end(kept.specular), material->specular);
    std::copy(std::begin(kept.emission), std::end(kept.emission), material->emission);
    material->shininess = kept.shininess;
    material->modulate = kept.modulate;
    material->owner = kept.owner;
    material->groupIndex = kept.groupIndex;
    material->parent = nullptr;
    material->next = std::move(next->next);
    if (material->next)
        material->next->parent = material;
    // The fields moved with their texture: the dropped record no longer holds it.
    next->pooled = false;
    next->glTexture = 0;
    return true;
}

} // namespace orvia
