#include "core/types/MeshObject.h"

ORVIA_IMPLEMENT_DYNAMIC(CMeshObject, CNamedObject)

CMeshObject::CMeshObject() = default;

CMeshObject::CMeshObject(const std::string& name) : CNamedObject(name) {}

CMeshObject::CMeshObject(const CMeshObject& other)
    : CNamedObject(other),
      m_dwMeshFlags(other.m_dwMeshFlags),
      m_Normals(other.m_Normals),
      m_nReserved0(other.m_nReserved0),
      m_pReserved(nullptr),
      m_Triangles(other.m_Triangles),
      m_Vertices(other.m_Vertices),
      m_nReserved1(other.m_nReserved1),
      m_pPolygonList(other.m_pPolygonList ? std::make_unique<VertexIndexPolygonArray>(*other.m_pPolygonList)
                                          : nullptr)
{
}

CMeshObject& CMeshObject::operator=(const CMeshObject& other)
{
    if (this != &other) {
        CMeshObject copy(other);
        CNamedObject::operator=(copy);
        m_dwMeshFlags = copy.m_dwMeshFlags;
        m_Normals = std::move(copy.m_Normals);
        m_nReserved0 = copy.m_nReserved0;
        m_Triangles = std::move(copy.m_Triangles);
        m_Vertices = std::move(copy.m_Vertices);
        m_nReserved1 = copy.m_nReserved1;
        m_pPolygonList = std::move(copy.m_pPolygonList);
    }
    return *this;
}

CMeshObject::~CMeshObject() = default;

std::unique_ptr<CNamedObject> CMeshObject::Duplicate() const
{
    return std::make_unique<CMeshObject>(*this);
}
