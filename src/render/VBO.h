#pragma once

// CVBO: the base of the vertex buffers of 2D text (C2DTextVBO), 3D text
// (C3DTextVBO) and 3D models (C3DObjectVBO).
//
// A buffer keeps its geometry in memory (interleaved vertices and index
// groups, VboGeometry.h) and, once CreateBuffers has run with a context
// current, in two GL buffer objects of the share group (vertices, indices),
// so any context can draw it. Without buffer objects (a driver without them)
// it draws from memory through client arrays. Every GL call goes through the
// calling thread's GL(-1).
//
// Edge data (BuildEdgeTable, then ComputeFacePlanes) serve the shadow-volume
// and outline effects through ComputeEdges.
//
// A buffer is used by one drawing thread at a time; only the owner word is
// changed by other threads (an interlocked exchange).

#include "platform/dispatch/HResult.h"
#include "render/EdgeTable.h"
#include "render/VboGeometry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CVBO
{
public:
    explicit CVBO(void* owner = nullptr);
    // Deletes the GL buffers (or queues them when no context is current).
    virtual ~CVBO();
    CVBO(const CVBO&) = delete;
    CVBO& operator=(const CVBO&) = delete;

    // Builds the buffer from its source; negative on failure. Each kind says
    // what the mode means (0: the normal build).
    virtual int32_t Load(int32_t mode) = 0;

    // The owner (the object whose geometry the buffer holds); the previous one.
    void* SetOwner(void* owner) { return m_owner.exchange(owner); }
    void* GetOwner() const { return m_owner.load(); }

    // ---- geometry ----
    bool IsEmpty() const { return m_vertices.empty(); }
    const std::vector<orvia::VboVertex>& Vertices() const { return m_vertices; }
    const std::vector<orvia::VboGroup>& Groups() const { return m_groups; }
    const orvia::Box3f& BoundingBox() const { return m_box; }
    // Triangles drawn by every group (strips counted by what they draw).
    int32_t TriangleCount() const;

    // ---- GL ----
    // Makes (or remakes) the GL buffers from the geometry with the calling
    // thread's context; false when the driver gives no buffer objects (the
    // buffer then draws from memory).
    bool CreateBuffers();
    // CreateBuffers once per geometry (a driver without buffer objects is not
    // asked again every frame); whether GL buffers exist.
    bool EnsureBuffers();
    // Whether GL buffers exist.
    bool IsAllocated() const { return m_vertexBuffer != 0 && m_indexBuffer != 0; }
    // Non-zero once the geometry can be drawn from GL buffers.
    int32_t Ready() const { return m_ready; }
    // Sets the vertex arrays up for drawing; negative when there is nothing
    // to draw.
    int32_t Bind();
    void Unbind();
    bool IsBound() const { return m_bound; }
    // Draws one group; the buffer must be bound.
    void DrawGroup(size_t group);
    // While bound: the texture coordinates also feed texture units 1 to
    // units - 1 (through glClientActiveTexture), and back to unit 0 alone.
    // Nothing without texture coordinates.
    void BindTexCoordUnits(int units);
    void UnbindTexCoordUnits(int units);
    // Binds, draws the opaque groups then the translucent ones (blended, at
    // their opacity), unbinds; the number of groups drawn, negative when
    // nothing could be drawn. GL state it changes is restored.
    int32_t DrawAll();

    // ---- edges ----
    bool HasEdgeData() const { return m_edges.HasEdges() && m_edges.HasPlanes(); }
    // Builds the edge adjacency of the triangles; with `weld`, vertices at the
    // same position count as one. False without triangles.
    virtual bool BuildEdgeTable(bool weld);
    // One plane per triangle of the edge table. False without a table.
    virtual bool ComputeFacePlanes();
    // Fills `edges` from the edge data. Modes 1 and 3: (x, y, z, w) is the
    // light in object space (w 0 for a direction): the silhouette quads, four
    // vertices each (EdgeTable::Silhouette). Mode 0: w is the angle in degrees
    // beyond which two triangles make a feature edge (x, y, z are not used):
    // two vertices a line. Results: kVboOk; orvia::E_POINTER without vertices or
    // output; orvia::E_FAIL without triangles; orvia::E_INVALIDARG for another mode or
    // for mode 0 with w not above 0. Edge data are built first when missing.
    int32_t ComputeEdges(float x, float y, float z, float w, int32_t mode, orvia::VboEdges* edges,
                         int32_t reserved = 0);

protected:
    // Replaces the geometry (dropping GL buffers and edge data, which no
    // longer match). Groups get their first index and triangle count here.
    void SetGeometry(std::vector<orvia::VboVertex> vertices, std::vector<orvia::VboGroup> groups, bool colours,
                     bool texCoords);
    // Replaces the indices of the groups (same vertices), e.g. after stripping.
    void SetGroupIndices(std::vector<orvia::VboGroup> groups);
    // A group whose texture and opacity may change in place (not its indices:
    // the GL buffers hold them).
    orvia::VboGroup* GroupAppearance(size_t group) { return group < m_groups.size() ? &m_groups[group] : nullptr; }
    std::vector<orvia::EdgeTable::Triangle> TriangleList() const;
    void DeleteBuffers();

private:
    void DrawGroups(bool translucent, int32_t* drawn);

    std::atomic<void*> m_owner{nullptr};
    std::vector<orvia::VboVertex> m_vertices;
    std::vector<orvia::VboGroup> m_groups;
    orvia::Box3f m_box;
    bool m_colours = false;
    bool m_texCoords = false;

    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    int32_t m_ready = 0;
    bool m_bound = false;
    bool m_buffersTried = false;   // CreateBuffers ran for this geometry

    orvia::EdgeTable m_edges;
};
