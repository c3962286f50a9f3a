#include "models3d/mesh/MeshVertexBuffer.h"

#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelDrawing.h"
#include "models3d/ports/MovieLayers.h"
#include "platform/dispatch/HResult.h"
#include "platform/prompt/PromptService.h"
#include "render/TexParams.h"
#include "render/TextureUploader.h"

#include <map>
#include <tuple>

namespace orvia {

namespace {

using CornerKey = std::tuple<uint32_t, uint32_t, uint32_t>;  // vertex, normal, texture coordinate

// One chunk being filled: its mesh, texture coordinates and corner numbers.
struct ChunkBuilder
{
    std::unique_ptr<CMeshObject> mesh = std::make_unique<CMeshObject>();
    std::vector<float> texCoords;
    std::map<CornerKey, uint16_t> corners;

    bool Full(uint32_t more) const { return corners.size() + more > MeshVertexBuffer::kMaxChunkVertices; }

    uint16_t Corner(const MeshModel& model, const CornerKey& key)
    {
        const auto found = corners.find(key);
        if (found != corners.end())
            return found->second;
        const auto [v, n, t] = key;
        const uint16_t index = static_cast<uint16_t>(corners.size());
        corners.emplace(key, index);
        const float* p = &model.vertices[size_t{v} * 3];
        mesh->GetVerticies()->Add(CSVector(p[0], p[1], p[2]));
        // Without normals the buffer gives each triangle its face normal.
        if (model.HasNormals()) {
            if (size_t{n} * 3 + 2 < model.normals.size()) {
                const float* q = &model.normals[size_t{n} * 3];
                mesh->GetNormals()->Add(CSVector(q[0], q[1], q[2]));
            } else {
                mesh->GetNormals()->Add(CSVector(0.0f, 0.0f, 0.0f));
            }
        }
        const bool withCoord = model.IsTexCoordIndex(t) && size_t{t} * 2 + 1 < model.texCoords.size();
        texCoords.push_back(withCoord ? model.texCoords[size_t{t} * 2] : 0.0f);
        texCoords.push_back(withCoord ? model.texCoords[size_t{t} * 2 + 1] : 0.0f);
        return index;
    }
};

bool CornerInModel(const MeshModel& model, uint32_t vertex)
{
    return model.IsVertexIndex(vertex) && size_t{vertex} * 3 + 2 < model.vertices.size();
}

int32_t BufferLayerKind(TextureLayerKind kind)
{
    switch (kind) {
    case TextureLayerKind::FilePending: return kLayerFilePending;
    case TextureLayerKind::File: return kLayerFile;
    case TextureLayerKind::Movie: return kLayerMovie;
    case TextureLayerKind::ObjectSnapshot: return kLayerSnapshot;
    case TextureLayerKind::ColourRamp: return kLayerRamp;
    case TextureLayerKind::LiveObject: return kLayerLiveObject;
    case TextureLayerKind::LiveFile: return kLayerLiveFile;
    case TextureLayerKind::Plugin: return kLayerPlugin;
    }
    return kLayerNone;
}

} // namespace

MeshVertexBuffer::MeshVertexBuffer(void* owner, const MeshModel& model, IMovieLayers* movies)
    : m_model(model), m_movies(movies)
{
    std::vector<ModelGroup> groups;
    BuildChunks(&groups);
    m_vbo = std::make_unique<C3DObjectVBO>(owner, std::move(groups));
    m_vbo->SetLayerTextureSource(this);
}

MeshVertexBuffer::~MeshVertexBuffer() = default;

void MeshVertexBuffer::BuildChunks(std::vector<ModelGroup>* groups)
{
    const bool withCoords = m_model.HasTexCoords();
    for (size_t g = 0; g < m_model.groups.size(); ++g) {
        const MeshGroup& group = *m_model.groups[g];
        ChunkBuilder chunk;
        auto finish = [&]() {
            if (chunk.mesh->GetTriangles()->GetSize() == 0)
                return;
            ModelGroup part;
            part.mesh = chunk.mesh.get();
            if (withCoords)
                part.texCoords = std::move(chunk.texCoords);
            part.surface = static_cast<int32_t>(group.material);
            part.colour = {kNoMaterialGrey[0], kNoMaterialGrey[1], kNoMaterialGrey[2]};
            if (const MaterialLayer* material = m_model.GroupMaterial(group)) {
                part.opacity = material->diffuse[3];
                part.colour = {material->diffuse[0], material->diffuse[1], material->diffuse[2]};
                part.texture = material->kind != TextureLayerKind::FilePending ? material->glTexture : 0;
            }
            part.layers = LayersOf(group.material);
            groups->push_back(std::move(part));
            m_meshes.push_back(std::move(chunk.mesh));
            m_chunkGroup.push_back(g);
            chunk = ChunkBuilder();
        };
        for (const uint32_t t : group.triangles) {
            if (t >= m_model.triangles.size())
                continue;
            const MeshTriangle& triangle = m_model.triangles[t];
            if (!CornerInModel(m_model, triangle.vertex[0]) || !CornerInModel(m_model, triangle.vertex[1]) ||
                !CornerInModel(m_model, triangle.vertex[2]))
                continue;
            if (chunk.Full(3))
                finish();
            uint16_t corner[3];
            for (int c = 0; c < 3; ++c)
                corner[c] = chunk.Corner(m_model, {triangle.vertex[c], triangle.normal[c], triangle.texCoord[c]});
            chunk.mesh->GetTriangles()->Add(CMeshTriangle(corner[0], corner[1], corner[2], corner[0], corner[1], corner[2]));
        }
        finish();
    }
}

std::array<ModelLayer, kMaxModelLayers> MeshVertexBuffer::LayersOf(uint32_t material) const
{
    std::array<ModelLayer, kMaxModelLayers> layers{};
    if (material >= m_model.materials.size())
        return layers;
    const MaterialLayer* layer = m_model.materials[material].get();
    for (size_t unit = 0; layer && unit < layers.size(); ++unit, layer = layer->next.get()) {
        if (!layer->textureEnabled || layer->textureFile.isEmpty())
            continue;
        ModelLayer& to = layers[unit];
        to.kind = BufferLayerKind(layer->kind);
        to.texture = layer->glTexture;
        // As the object keeps them for this surface and layer now: the
        // filters the operator chose draw at once.
        to.params = LayerTextureParams(*layer, LayerOwner(*layer), static_cast<int32_t>(unit));
        to.params.magFilter = TextureUploader::WithoutMipmaps(to.params.magFilter);
    }
    return layers;
}

void MeshVertexBuffer::RefreshLayers()
{
    for (size_t chunk = 0; chunk < m_chunkGroup.size(); ++chunk) {
        const MeshGroup& group = *m_model.groups[m_chunkGroup[chunk]];
        m_vbo->SetGroupLayers(chunk, LayersOf(group.material));
        if (const MaterialLayer* material = m_model.GroupMaterial(group))
            m_vbo->SetGroupAppearance(chunk,
                                      material->kind != TextureLayerKind::FilePending ? material->glTexture : 0,
                                      material->diffuse[3]);
    }
}

uint32_t MeshVertexBuffer::FrameTexture(size_t group, int32_t layer, int32_t kind, const CAnimationState&)
{
    // Plug-in layers come from a subsystem that gives a mesh no frames yet:
    // they draw untextured.
    if (group >= m_chunkGroup.size())
        return 0;
    const MeshGroup& modelGroup = *m_model.groups[m_chunkGroup[group]];
    if (modelGroup.material >= m_model.materials.size())
        return 0;
    const MaterialLayer* found = GetMaterialLayer(m_model.materials[modelGroup.material].get(), layer);
    if (!found)
        return 0;
    if (kind == kLayerLiveObject)
        return LiveObjectTexture(*found);
    if (kind != kLayerMovie || !m_movies)
        return 0;
    return found->movieOpen ? m_movies->FrameTexture(*found) : 0;
}

uint32_t MeshVertexBuffer::LiveObjectTexture(const MaterialLayer& layer)
{
    // The picture a 3D template drew into the layer's render target, else
    // an object texture the scene rendered for the layer.
    if (layer.objectFrameBuffer && layer.objectFrameBuffer->IsValid()) {
        if (const GLuint texture = layer.objectFrameBuffer->GetAttachmentTexture(GL_COLOR_ATTACHMENT0))
            return texture;
    }
    return layer.targetTexture ? layer.glTexture : 0;
}

std::unique_ptr<MeshVertexBuffer> CreateVertexBuffer(void* owner, const MeshModel& model, bool stripWanted,
                                                     IMovieLayers* movies)
{
    auto buffer = std::make_unique<MeshVertexBuffer>(owner, model, movies);
    buffer->Buffer().SetStripWanted(stripWanted);
    if (buffer->Buffer().Load(0) < 0)
        return nullptr;
    if (!buffer->Buffer().BuffersAllocated()) {
        PromptRequest request;
        request.text = MeshVertexBuffer::kAllocationFailedText;
        request.icon = PromptIcon::Error;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return nullptr;
    }
    return buffer;
}

} // namespace orvia
