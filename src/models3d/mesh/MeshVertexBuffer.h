#pragma once

// MeshVertexBuffer: a model drawn through a C3DObjectVBO. The buffer takes
// its groups as meshes whose triangles index 16-bit vertex numbers, so each
// model group becomes one or more buffer groups ("chunks") of at most
// kMaxChunkVertices corners each, all with the group's material: a model of
// any size loads. Each distinct (vertex, normal, texture coordinate) corner
// of a chunk is one mesh vertex; corners outside the model's arrays are
// left out with their triangle. Up to four layers of the material go on
// texture units 0 to 3; movie layers take their frame from the movies.

#include "core/types/MeshObject.h"
#include "render/3DObjectVBO.h"

#include <QString>

#include <memory>
#include <vector>

class CAnimationState;

namespace orvia {

class IMovieLayers;
struct MaterialLayer;
struct MeshModel;

class MeshVertexBuffer : private IModelLayerTextures
{
public:
    static constexpr uint32_t kMaxChunkVertices = 65536;
    static inline const QString kAllocationFailedText =
        QStringLiteral("Buffer Allocation Failed. \n VBO rendering disabled for this object.");

    // The buffer of `model` for `owner`; not loaded. The model must outlive it.
    MeshVertexBuffer(void* owner, const MeshModel& model, IMovieLayers* movies);
    ~MeshVertexBuffer() override;
    MeshVertexBuffer(const MeshVertexBuffer&) = delete;
    MeshVertexBuffer& operator=(const MeshVertexBuffer&) = delete;

    C3DObjectVBO& Buffer() { return *m_vbo; }
    // Buffer groups made for model group `group`.
    size_t ChunkCount() const { return m_chunkGroup.size(); }
    size_t ChunkGroup(size_t chunk) const { return m_chunkGroup[chunk]; }

    // The layers of every group again from the model's materials (after a
    // texture change).
    void RefreshLayers();

private:
    uint32_t FrameTexture(size_t group, int32_t layer, int32_t kind, const CAnimationState& state) override;
    static uint32_t LiveObjectTexture(const MaterialLayer& layer);
    void BuildChunks(std::vector<ModelGroup>* groups);
    std::array<ModelLayer, kMaxModelLayers> LayersOf(uint32_t material) const;

    const MeshModel& m_model;
    IMovieLayers* m_movies;
    std::vector<std::unique_ptr<CMeshObject>> m_meshes;  // one per chunk, read by the buffer's load
    std::vector<size_t> m_chunkGroup;                    // model group of each chunk
    std::unique_ptr<C3DObjectVBO> m_vbo;
};

// Makes and loads the model's buffer. Null when the model has no
// triangles the buffer can take, and null, with the prompt
// MeshVertexBuffer::kAllocationFailedText, when its GL buffers could not be
// allocated: the caller then draws the model in immediate mode.
std::unique_ptr<MeshVertexBuffer> CreateVertexBuffer(void* owner, const MeshModel& model, bool stripWanted,
                                                     IMovieLayers* movies = nullptr);

} // namespace orvia
