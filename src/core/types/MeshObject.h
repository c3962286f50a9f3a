#pragma once

// CMeshObject: a named triangle mesh: vertices, normals, triangles that index
// both, an optional list of the face polygons the triangles came from, and a
// flag word.

#include "core/types/MeshTriangle.h"
#include "core/types/NamedObject.h"
#include "core/types/SVectorArray.h"
#include "core/types/VertexIndexPolygon.h"

#include <cstdint>
#include <memory>

class CMeshObject : public CNamedObject
{
    ORVIA_DECLARE_DYNAMIC(CMeshObject)

public:
    // Category number of this class in the geometry allocator's statistics.
    static constexpr int32_t kAllocCategory = 127;

    static constexpr uint32_t kHidden = 0x1;
    static constexpr uint32_t kShadow = 0x2;
    static constexpr uint32_t kBoundsCalculated = 0x4;
    static constexpr uint32_t kNormalsCalculated = 0x8;
    static constexpr uint32_t kSaveMesh = 0x10000000;

    CMeshObject();
    explicit CMeshObject(const std::string& name);
    // Copies the arrays and the polygon list.
    CMeshObject(const CMeshObject& other);
    CMeshObject& operator=(const CMeshObject& other);
    ~CMeshObject() override;

    std::unique_ptr<CNamedObject> Duplicate() const override;

    uint32_t GetMeshFlags() const { return m_dwMeshFlags; }
    uint32_t IsHidden() const { return m_dwMeshFlags & kHidden; }
    void SetHidden() { m_dwMeshFlags |= kHidden; }
    void ClearHidden() { m_dwMeshFlags &= ~kHidden; }
    uint32_t IsShadow() const { return m_dwMeshFlags & kShadow; }
    void SetShadow() { m_dwMeshFlags |= kShadow; }
    void ClearShadow() { m_dwMeshFlags &= ~kShadow; }
    uint32_t AreBoundsCalculated() const { return m_dwMeshFlags & kBoundsCalculated; }
    void SetBoundsCalculated() { m_dwMeshFlags |= kBoundsCalculated; }
    void ClearBoundsCalculated() { m_dwMeshFlags &= ~kBoundsCalculated; }
    uint32_t AreNormalsCalculated() const { return m_dwMeshFlags & kNormalsCalculated; }
    void SetNormalsCalculated() { m_dwMeshFlags |= kNormalsCalculated; }
    void ClearNormalsCalculated() { m_dwMeshFlags &= ~kNormalsCalculated; }
    uint32_t ShouldSaveMesh() const { return m_dwMeshFlags & kSaveMesh; }
    void SetSaveMesh() { m_dwMeshFlags |= kSaveMesh; }
    void ClearSaveMesh() { m_dwMeshFlags &= ~kSaveMesh; }

    CSVectorArray* GetNormals() { return &m_Normals; }
    const CSVectorArray* GetNormals() const { return &m_Normals; }
    CMeshTriangleArray* GetTriangles() { return &m_Triangles; }
    const CMeshTriangleArray* GetTriangles() const { return &m_Triangles; }
    CSVectorArray* GetVerticies() { return &m_Vertices; }
    const CSVectorArray* GetVerticies() const { return &m_Vertices; }

    // The face polygons, or null when the mesh keeps none.
    VertexIndexPolygonArray* GetPolygonListPtr() const { return m_pPolygonList.get(); }
    // Replaces the face polygons (null drops them).
    void SetPolygonList(std::unique_ptr<VertexIndexPolygonArray> polygons) { m_pPolygonList = std::move(polygons); }

private:
    uint32_t m_dwMeshFlags = 0;
    CSVectorArray m_Normals;
    int32_t m_nReserved0 = 0;
    [[maybe_unused]] void* m_pReserved = nullptr;
    CMeshTriangleArray m_Triangles;
    CSVectorArray m_Vertices;
    int32_t m_nReserved1 = 0;
    std::unique_ptr<VertexIndexPolygonArray> m_pPolygonList;
};
