// What is painted on a mesh's surfaces as property pages, templates,
// automation and database links change it: the texture file of a layer
// (string properties), the live change of a layer's texture while the scene
// plays, and the order of a material's texture layers. Surfaces and layers
// are addressed as by the numeric properties: surface 0 every surface,
// surface s the group at position s - 1; layer 0 the material record, layer
// n the n-th record along its chain.

#include "models3d/primitive/3DObjectPrimitive.h"

#include "gl/GLSelect.h"
#include "models3d/mesh/LayerPicture.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/ports/MovieLayers.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "render/TextureNames.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <GL/gl.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using orvia::MaterialLayer;
using orvia::MaterialLayerFields;
using orvia::TextureLayerKind;

// The string property ids a mesh answers.
enum MeshStringProperty : int32_t {
    kLoadTextureFile = 13,
    kTextureFileName = 22,
    kSurfaceName = 37,
    kSetUpTextureFile = 38,
    kLoadTextureFileToo = 43,
    kLayerIdentity = 44,
};

// The picture property ids: an object snapshot, a colour ramp, and the
// ramp's anchors with their drawing case.
enum MeshPictureProperty : int32_t {
    kSnapshotPicture = 13,
    kRampPicture = 32,
    kRampParameters = 33,
};
// The ramp parameters as property 33 carries them.
struct RampBlock
{
    AnchorRamp anchors;
    int32_t drawingCase;
};
static_assert(sizeof(RampBlock) == 196);
// The link flag of a layer whose link reaches every material.
constexpr uint32_t kEveryMaterialLink = 0x800;

// The key tracks of a layer's texture attributes: channels 0 to 7.
constexpr int32_t kTextureChannels = 8;
// A track id no attribute uses, holding one track while two are swapped.
constexpr int32_t kSwapTrack = -1000;
// A further layer appended by a setter starts half opaque.
constexpr float kAppendedLayerOpacity = 0.5f;

bool IsMovieFile(const QString& file)
{
    return file.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive) ||
           file.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

// The kind a layer takes for a new file: "[clear]" none, a movie file a
// movie, anything else an image file (other kinds keep their own).
TextureLayerKind KindForFile(const QString& file, TextureLayerKind current)
{
    if (IsClearTextureName(file))
        return TextureLayerKind::FilePending;
    if (IsMovieFile(file))
        return TextureLayerKind::Movie;
    if (current == TextureLayerKind::FilePending || current == TextureLayerKind::Movie)
        return TextureLayerKind::File;
    return current;
}

void SwapKeyTracks(CTransformation& transformation, int32_t a, int32_t b)
{
    const bool hadA = transformation.MoveKeyTrack(a, kSwapTrack);
    transformation.MoveKeyTrack(b, a);
    if (hadA)
        transformation.MoveKeyTrack(kSwapTrack, b);
}

} // namespace

// ---------------------------------------------------------------------------
// Addressing for setters

orvia::MaterialLayer* C3DObjectPrimitive::FindOrAppendLayer(orvia::MaterialLayer& material, int32_t layer)
{
    if (layer < 0)
        return nullptr;
    if (MaterialLayer* found = orvia::GetMaterialLayer(&material, layer))
        return found;
    // Only the position just past the chain's end is made.
    MaterialLayer* last = layer > 0 ? orvia::GetMaterialLayer(&material, layer - 1) : nullptr;
    if (!last || last->next)
        return nullptr;
    last->next = std::make_unique<MaterialLayer>();
    MaterialLayer& added = *last->next;
    added.Init(true);
    added.parent = last;
    added.owner = this;
    added.groupIndex = material.groupIndex;
    added.name = material.name;
    added.layerOpacity = kAppendedLayerOpacity;
    return &added;
}

std::vector<uint32_t> C3DObjectPrimitive::MaterialsInGroupOrder(int32_t minimumTextured) const
{
    std::vector<uint32_t> order;
    if (!m_model)
        return order;
    for (const auto& group : m_model->groups) {
        const uint32_t index = group->material;
        if (index >= m_model->MaterialCount() || std::find(order.begin(), order.end(), index) != order.end())
            continue;
        const int32_t textured =
            index < m_model->texturedLayerCounts.size() ? m_model->texturedLayerCounts[index] : 0;
        if (textured >= minimumTextured)
            order.push_back(index);
    }
    return order;
}

void C3DObjectPrimitive::RaiseTexturedCount(const orvia::MaterialLayer& layer)
{
    if (!m_model)
        return;
    const MaterialLayer* head = &layer;
    while (head->parent)
        head = head->parent;
    for (uint32_t i = 0; i < m_model->MaterialCount(); ++i) {
        if (m_model->materials[i].get() != head)
            continue;
        if (m_model->texturedLayerCounts.size() < m_model->MaterialCount())
            m_model->texturedLayerCounts.resize(m_model->MaterialCount(), 0);
        if (m_model->texturedLayerCounts[i] < UINT8_MAX)
            ++m_model->texturedLayerCounts[i];
        return;
    }
}

void C3DObjectPrimitive::NoteLayerFile(orvia::MaterialLayer& layer)
{
    if ((layer.kind == TextureLayerKind::File || layer.kind == TextureLayerKind::Movie) &&
        layer.firstTexturePath.isEmpty())
        layer.firstTexturePath = layer.textureFile;
    if (!layer.textureFile.isEmpty())
        AddTextureFileNameIfMissingW(layer.textureFile);
}

void C3DObjectPrimitive::SetUpLayerFile(orvia::MaterialLayer& layer, const QString& file)
{
    orvia::ReleaseLayerTexture(*m_model, layer, TextureScope());
    layer.textureFile = file;
    layer.textureEnabled = true;
    NoteLayerFile(layer);
    RaiseTexturedCount(layer);
}

void C3DObjectPrimitive::SurfacesChanged()
{
    if (m_model && !m_model->HasTexCoords())
        orvia::PlanarTextureCoords(*m_model);
    if (m_vertexBuffer)
        m_vertexBuffer->RefreshLayers();
}

// ---------------------------------------------------------------------------
// String properties

bool C3DObjectPrimitive::SetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, const QString& value)
{
    if (CPrimitive::SetBoolProperty(property, 0, !value.isEmpty()))
        return true;
    switch (property) {
    case kLoadTextureFile:
    case kLoadTextureFileToo:
        if (!m_model || value.isEmpty())
            return false;
        return SetLayerFile(surface, layer, value, true);
    case kSetUpTextureFile:
        if (!m_model)
            return false;
        return SetLayerFile(surface, layer, value, false);
    case kTextureFileName:
        if (!m_model || value.isEmpty())
            return false;
        if (surface == 0) {
            bool any = false;
            for (uint32_t index : MaterialsInGroupOrder(0)) {
                if (MaterialLayer* target = orvia::GetMaterialLayer(m_model->materials[index].get(), layer)) {
                    target->textureFile = value;
                    any = true;
                }
            }
            return any;
        }
        if (MaterialLayer* target = surface > 0 ? SurfaceLayer(surface, layer) : nullptr) {
            target->textureFile = value;
            return true;
        }
        return false;
    default:
        return CPrimitive::SetSurfaceStringW(property, surface, layer, value);
    }
}

bool C3DObjectPrimitive::SetLayerFile(int32_t surface, int32_t layer, const QString& file, bool load)
{
    if (surface == 0) {
        bool any = false;
        for (uint32_t index : MaterialsInGroupOrder(layer)) {
            MaterialLayer* target = FindOrAppendLayer(*m_model->materials[index], layer);
            if (!target)
                continue;
            SetUpLayerFile(*target, file);
            any = true;
        }
        if (any && load)
            Enable(0);
        SurfacesChanged();
        return any;
    }
    const int32_t index = SurfaceMaterialIndex(surface);
    if (surface < 0 || index < 0)
        return false;
    MaterialLayer& material = *m_model->materials[static_cast<size_t>(index)];
    MaterialLayer* target = FindOrAppendLayer(material, layer);
    bool done = target != nullptr;
    if (!target && load) {
        // A chain too short for the position: its last record takes the file.
        target = &material;
        while (target->next)
            target = target->next.get();
    }
    if (!target)
        return false;
    if (load)
        done = ChangeLayerTexture(*target, file, true) && done;
    else
        SetUpLayerFile(*target, file);
    SurfacesChanged();
    return done;
}

bool C3DObjectPrimitive::GetSurfaceStringW(int32_t property, int32_t surface, int32_t layer, QString* value)
{
    if (!value)
        return false;
    switch (property) {
    case kTextureFileName: {
        const MaterialLayer* target = SurfaceLayer(surface, layer);
        if (surface < 0 || !target || target->textureFile.isEmpty()) {
            value->clear();
            return false;
        }
        *value = target->textureFile;
        return true;
    }
    case kSurfaceName: {
        if (surface == 0) {
            *value = QStringLiteral("All");
            return true;
        }
        const int32_t index = SurfaceMaterialIndex(surface);
        if (surface < 0 || index < 0)
            return false;
        // The first group in list order that uses the surface's material.
        for (const auto& group : m_model->groups) {
            if (group->material == static_cast<uint32_t>(index)) {
                *value = QString::fromStdString(group->name) + QStringLiteral(" : ") +
                         QString::fromStdString(m_model->materials[static_cast<size_t>(index)]->name);
                return true;
            }
        }
        return false;
    }
    case kLayerIdentity: {
        if (surface == 0) {
            value->clear();
            return true;
        }
        const MaterialLayer* target = surface > 0 ? SurfaceLayer(surface, layer) : nullptr;
        if (!target)
            return false;
        *value = target->identity;
        return true;
    }
    default:
        return CPrimitive::GetSurfaceStringW(property, surface, layer, value);
    }
}

// ---------------------------------------------------------------------------
// A layer's new texture file

bool C3DObjectPrimitive::LoadFileIntoLayer(orvia::MaterialLayer& layer, const QString& file)
{
    layer.kind = KindForFile(file, layer.kind);
    layer.textureFile = IsClearTextureName(file) ? QString() : file;
    layer.textureEnabled = !layer.textureFile.isEmpty();
    if (layer.textureFile.isEmpty())
        return false;
    if (layer.kind == TextureLayerKind::Movie) {
        orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
        layer.movieOpen = movies && movies->OpenMovie(layer, layer.textureFile, nullptr);
        return layer.movieOpen;
    }
    // Without a current context the pool cannot make the texture: the
    // layer keeps its file and gets the texture when textures are next made.
    if (!GL(ContextTypeCurrent))
        return false;
    return orvia::LoadLayerTexture(layer, this);
}

bool C3DObjectPrimitive::ChangeLayerTexture(orvia::MaterialLayer& layer, const QString& file, bool createNow)
{
    if (!m_model)
        return false;
    const CSceneGraph* scene = GetSceneGraph();
    const bool live = scene && scene->IsRunning();
    if (live && file.compare(layer.textureFile, Qt::CaseInsensitive) == 0)
        return true;
    if (file.isEmpty())
        return true;
    bool loaded = false;
    if (live) {
        // Loaded beside the layer, so that the frame on air keeps drawing
        // the old texture until the new one is ready; a movie opens in the
        // layer's own slot, under the lock the draw takes.
        MaterialLayer working;
        orvia::CopyLayerSettings(working, layer);
        working.identity = layer.identity;
        const bool movie = KindForFile(file, layer.kind) == TextureLayerKind::Movie;
        if (!movie) {
            loaded = LoadFileIntoLayer(working, file);
            if (!loaded && !layer.firstTexturePath.isEmpty() &&
                layer.firstTexturePath.compare(file, Qt::CaseInsensitive) != 0)
                loaded = LoadFileIntoLayer(working, layer.firstTexturePath);
            if (!loaded)
                working.textureFile = file;  // kept, to load again
        }
        if (GL(ContextTypeCurrent))
            glFinish();
        Lock();
        orvia::ReleaseLayerTexture(*m_model, layer, TextureScope());
        if (movie) {
            loaded = LoadFileIntoLayer(layer, file);
        } else {
            layer.kind = working.kind;
            layer.textureFile = working.textureFile;
            layer.textureEnabled = working.textureEnabled;
            layer.glTexture = std::exchange(working.glTexture, 0);
            layer.pooled = std::exchange(working.pooled, false);
            layer.textureInfo = working.textureInfo;
        }
    } else {
        Lock();
        orvia::ReleaseLayerTexture(*m_model, layer, TextureScope());
        loaded = LoadFileIntoLayer(layer, file);
        if (!loaded && layer.kind != TextureLayerKind::Movie && !layer.firstTexturePath.isEmpty() &&
            layer.firstTexturePath.compare(file, Qt::CaseInsensitive) != 0 && GL(ContextTypeCurrent)) {
            loaded = LoadFileIntoLayer(layer, layer.firstTexturePath);
            if (!loaded)
                layer.textureFile = file;  // kept, to load again
        }
    }
    RaiseTexturedCount(layer);
    NoteLayerFile(layer);
    if (createNow && !live)
        CreateLayerTextures();
    Unlock();
    if (layer.firstTexturePath.isEmpty())
        layer.firstTexturePath = file;
    SurfacesChanged();
    return loaded;
}

// ---------------------------------------------------------------------------
// Layer order

bool C3DObjectPrimitive::MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to)
{
    if (from == to || !m_model || from < 0 || to < 0)
        return false;
    if (surface == 0) {
        // Each material once: surfaces that share a material would move its
        // layers again.
        bool moved = false;
        for (uint32_t index : MaterialsInGroupOrder(0))
            moved = MoveMaterialLayer(static_cast<int32_t>(index), from, to) || moved;
        return moved;
    }
    const int32_t index = surface > 0 ? SurfaceMaterialIndex(surface) : -1;
    return index >= 0 && MoveMaterialLayer(index, from, to);
}

bool C3DObjectPrimitive::MoveMaterialLayer(int32_t index, int32_t from, int32_t to)
{
    MaterialLayer* material = m_model->materials[static_cast<size_t>(index)].get();
    MaterialLayer* a = orvia::GetMaterialLayer(material, from);
    MaterialLayer* b = orvia::GetMaterialLayer(material, to);
    if (!a || !b || a->kind == TextureLayerKind::FilePending || b->kind == TextureLayerKind::FilePending)
        return false;
    const int32_t step = from < to ? 1 : -1;
    // Open movies are keyed by their layer's record: they open again, in
    // their layers' new records, when the textures are next made.
    bool reopen = false;
    for (int32_t i = from;; i += step) {
        MaterialLayer* layer = orvia::GetMaterialLayer(material, i);
        if (layer->movieOpen) {
            orvia::ReleaseLayerTexture(*m_model, *layer, TextureScope());
            RaiseTexturedCount(*layer);
            reopen = true;
        }
        if (i == to)
            break;
    }
    // What a record holds moves along the chain, the records staying in
    // place: the material record stays the head of the chain and keeps the
    // group it belongs to.
    for (int32_t i = from; i != to; i += step) {
        MaterialLayer& here = *orvia::GetMaterialLayer(material, i);
        MaterialLayer& there = *orvia::GetMaterialLayer(material, i + step);
        std::swap(static_cast<MaterialLayerFields&>(here), static_cast<MaterialLayerFields&>(there));
        std::swap(here.groupIndex, there.groupIndex);
        std::swap(here.owner, there.owner);
    }
    MoveLayerKeys(index, from, to);
    if (reopen)
        CreateLayerTextures();
    if (m_vertexBuffer)
        m_vertexBuffer->RefreshLayers();
    return true;
}

void C3DObjectPrimitive::MoveLayerKeys(int32_t materialIndex, int32_t from, int32_t to)
{
    // The texture attributes of mesh layers are keyed by material index: the
    // keys move with the layers, those between shifting by one.
    CNode* owner = GetOwnerNode();
    CTransformation* transformation = owner ? owner->GetActiveTransformation() : nullptr;
    if (!transformation)
        return;
    const int32_t step = from < to ? 1 : -1;
    for (int32_t i = from; i != to; i += step) {
        const int32_t here = MakeSurfaceTextureAttributeId(materialIndex, i);
        const int32_t there = MakeSurfaceTextureAttributeId(materialIndex, i + step);
        for (int32_t channel = 0; channel < kTextureChannels; ++channel)
            SwapKeyTracks(*transformation, here + channel, there + channel);
    }
    owner->RefreshStateCache(nullptr);
}

// ---------------------------------------------------------------------------
// Pictures: object snapshots and colour ramps

std::vector<orvia::MaterialLayer*> C3DObjectPrimitive::AddressLayers(int32_t surface, int32_t layer)
{
    std::vector<MaterialLayer*> layers;
    if (!m_model || layer < 0)
        return layers;
    if (surface == 0) {
        for (uint32_t index : MaterialsInGroupOrder(layer)) {
            if (MaterialLayer* target = FindOrAppendLayer(*m_model->materials[index], layer))
                layers.push_back(target);
        }
        return layers;
    }
    const int32_t index = surface > 0 ? SurfaceMaterialIndex(surface) : -1;
    if (index >= 0) {
        if (MaterialLayer* target = FindOrAppendLayer(*m_model->materials[static_cast<size_t>(index)], layer))
            layers.push_back(target);
    }
    return layers;
}

bool C3DObjectPrimitive::SetSurfaceReference(int32_t property, int32_t surface, int32_t layer, void* reference)
{
    if (property != kSnapshotPicture && property != kRampPicture)
        return CPrimitive::SetSurfaceReference(property, surface, layer, reference);
    const auto* picture = static_cast<const CDib*>(reference);
    const std::shared_ptr<orvia::LayerImage> image = picture ? orvia::LayerImageFromDib(*picture) : nullptr;
    if (!m_model || !image)
        return false;
    const int32_t depth = picture->BytesPerPixel();
    const bool ramp = property == kRampPicture;
    const QString name = ramp ? picture->GradatedName() : picture->Name();
    const std::vector<MaterialLayer*> layers = AddressLayers(surface, layer);
    for (MaterialLayer* target : layers) {
        orvia::ReleaseLayerTexture(*m_model, *target, TextureScope());
        target->image = image;
        target->textureFile = name;
        target->imageDepth = depth;
        target->nativeByteOrder = false;
        target->textureEnabled = true;
        target->kind = ramp ? TextureLayerKind::ColourRamp : TextureLayerKind::ObjectSnapshot;
        RaiseTexturedCount(*target);
        if (ramp) {
            std::memcpy(target->rampAnchors, picture->Anchors().data(), sizeof target->rampAnchors);
            target->rampGradientKind = static_cast<int32_t>(picture->DrawingCase());
            const CNode* owner = GetOwnerNode();
            CLogger::Instance().Log(3, "Textures", "Assigning Ramp to %s %s (%d)",
                                    owner ? owner->GetName().c_str() : "", target->name.c_str(),
                                    static_cast<int>(kEveryMaterialLink));
        }
    }
    if (layers.empty())
        return false;
    if (GL(ContextTypeCurrent))
        CreateLayerTextures();
    SurfacesChanged();
    return true;
}

bool C3DObjectPrimitive::SetSurfaceBlock(int32_t property, int32_t surface, int32_t layer, const void* data,
                                         uint32_t size)
{
    if (property != kRampParameters)
        return CPrimitive::SetSurfaceBlock(property, surface, layer, data, size);
    if (!data || size != sizeof(RampBlock))
        return false;
    RampBlock block;
    std::memcpy(&block, data, sizeof block);
    return ForEachLayer(surface, layer, [&block](MaterialLayer& target) {
        std::memcpy(target.rampAnchors, block.anchors.data(), sizeof target.rampAnchors);
        target.rampGradientKind = block.drawingCase;
    });
}

// ---------------------------------------------------------------------------
// Movie audio, refresh and field texture updates

bool C3DObjectPrimitive::ExtractMovieAudio(int32_t surface, int32_t layer)
{
    orvia::IMovieLayers* movies = orvia::Service<orvia::IMovieLayers>();
    if (!m_model || !movies)
        return false;
    const auto isMovie = [](const MaterialLayer& l) { return l.kind == TextureLayerKind::Movie && l.movieOpen; };
    if (surface >= 1) {
        const MaterialLayer* target = GetGroupMaterialLayer(surface - 1, layer);
        return target && isMovie(*target) && movies->ExtractAudio(*target);
    }
    for (const auto& material : m_model->materials) {
        for (const MaterialLayer* l = material.get(); l; l = l->next.get()) {
            if (isMovie(*l) && movies->ExtractAudio(*l))
                return true;
        }
    }
    return false;
}

void C3DObjectPrimitive::Refresh()
{
    CPrimitive::Refresh();
    ExtractMovieAudio(0, 0);
}

bool C3DObjectPrimitive::UpdateFileTextures(const QString& file)
{
    if (!m_model || file.isEmpty())
        return false;
    const auto showsFile = [](const MaterialLayer& l) {
        return !l.textureFile.isEmpty() &&
               (l.kind == TextureLayerKind::FilePending || l.kind == TextureLayerKind::File ||
                l.kind == TextureLayerKind::Movie || l.kind == TextureLayerKind::LiveFile);
    };
    std::vector<MaterialLayer*> targets;
    for (const auto& material : m_model->materials)
        for (MaterialLayer* l = material.get(); l; l = l->next.get())
            if (showsFile(*l))
                targets.push_back(l);
    for (MaterialLayer* target : targets)
        ChangeLayerTexture(*target, file, true);
    return !targets.empty();
}
