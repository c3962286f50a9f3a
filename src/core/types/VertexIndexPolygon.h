#pragma once

// Index lists over a mesh's vertices: VertexIndexPolyline (an open or closed
// run of vertex indices with a winding flag) and VertexIndexPolygon (a face
// polygon with a type); VertexIndexPolygonArray: growable array of polygons.

#include "core/types/GeometryArray.h"
#include "core/types/VertexIndexArray.h"

#include <cstdint>

class VertexIndexPolyline
{
public:
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kClockwise = 0x2;

    int32_t GetVertexCount() const { return m_Indices.GetSize(); }
    uint16_t GetVertex(int32_t position) const { return m_Indices.GetAt(position); }
    // Stores a vertex index at a position, growing the list to reach it.
    void SetVertex(int32_t position, uint16_t index) { m_Indices.SetAtGrow(position, index); }
    void RemoveAllVerticies() { m_Indices.RemoveAll(); }
    VertexIndexArray& GetVerticies() { return m_Indices; }
    const VertexIndexArray& GetVerticies() const { return m_Indices; }

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t IsActive() const { return m_dwFlags & kActive; }
    void SetActive() { m_dwFlags |= kActive; }
    void ClearActive() { m_dwFlags &= ~kActive; }
    // Clockwise winding.
    uint32_t IsClockwise() const { return m_dwFlags & kClockwise; }
    void SetClockwise() { m_dwFlags |= kClockwise; }
    void ClearClockwise() { m_dwFlags &= ~kClockwise; }

private:
    VertexIndexArray m_Indices;
    uint32_t m_dwFlags = 0;
};

class VertexIndexPolygon
{
public:
    static constexpr uint32_t kActive = 0x1;

    VertexIndexPolygon() = default;
    VertexIndexPolygon(const VertexIndexPolygon&) = default;
    VertexIndexPolygon& operator=(const VertexIndexPolygon&) = default;
    ~VertexIndexPolygon() = default;

    VertexIndexArray& GetVerticies() { return m_Indices; }
    const VertexIndexArray& GetVerticies() const { return m_Indices; }

    uint32_t GetFlags() const { return m_dwFlags; }
    uint32_t IsActive() const { return m_dwFlags & kActive; }
    void SetActive() { m_dwFlags |= kActive; }
    void ClearActive() { m_dwFlags &= ~kActive; }

    uint32_t GetType() const { return m_nType; }
    void SetType(uint32_t type) { m_nType = type; }

private:
    VertexIndexArray m_Indices;
    [[maybe_unused]] int32_t m_nReserved = 0;
    uint32_t m_dwFlags = 0;
    uint32_t m_nType = 0;
};

class VertexIndexPolygonArray : public TGeometryArray<VertexIndexPolygon>
{
};
