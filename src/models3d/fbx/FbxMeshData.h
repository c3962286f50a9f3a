#pragma once

// FbxMeshData: the geometry of a mesh node of the FBX scene layer: control
// points, polygons by control-point index, a normal per polygon corner, and
// layers of UV and material elements with their mapping and reference
// modes. The node's materials with their textures sit beside it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvia::fbx {

enum class MappingMode : int32_t {
    None = 0,
    ByControlPoint = 1,
    ByPolygonVertex = 2,
    ByPolygon = 3,
    ByEdge = 4,
    AllSame = 5,
};

enum class ReferenceMode : int32_t {
    Direct = 0,
    Index = 1,
    IndexToDirect = 2,
};

struct FbxUVElement
{
    std::string name;
    MappingMode mapping = MappingMode::ByPolygonVertex;
    ReferenceMode reference = ReferenceMode::Direct;
    std::vector<std::array<double, 2>> direct;
    std::vector<int32_t> index;
    bool operator==(const FbxUVElement&) const = default;
};

struct FbxMaterialElement
{
    MappingMode mapping = MappingMode::AllSame;
    ReferenceMode reference = ReferenceMode::IndexToDirect;
    // Entries of the node's materials: the direct array's count.
    int32_t directCount = 0;
    std::vector<int32_t> index;
    bool operator==(const FbxMaterialElement&) const = default;
};

struct FbxLayer
{
    bool hasUV = false;
    FbxUVElement uv;
    bool hasMaterial = false;
    FbxMaterialElement material;
    bool operator==(const FbxLayer&) const = default;
};

struct FbxTexture
{
    std::string fileName;
    std::string uvSet;
    double translationU = 0.0;
    double translationV = 0.0;
    double scaleU = 1.0;
    double scaleV = 1.0;
    double rotationW = 0.0;
    bool operator==(const FbxTexture&) const = default;
};

enum class MaterialClass : int32_t {
    Other = 0,
    Lambert = 1,
    Phong = 2,
};

struct FbxMaterial
{
    std::string name;
    MaterialClass kind = MaterialClass::Lambert;
    std::array<double, 3> ambient{0.2, 0.2, 0.2};
    std::array<double, 3> diffuse{0.8, 0.8, 0.8};
    std::array<double, 3> emissive{0.0, 0.0, 0.0};
    std::array<double, 3> specular{0.2, 0.2, 0.2};
    double transparencyFactor = 0.0;
    // The textures connected to its "DiffuseColor" property, in order.
    std::vector<FbxTexture> diffuseTextures;
    bool operator==(const FbxMaterial&) const = default;
};

struct FbxMeshData
{
    std::vector<std::array<double, 3>> controlPoints;
    // Each polygon's control-point indices, in corner order.
    std::vector<std::vector<int32_t>> polygons;
    // One normal per polygon corner, in polygon order.
    std::vector<std::array<double, 3>> normals;
    std::vector<FbxLayer> layers;

    bool operator==(const FbxMeshData&) const = default;

    int32_t PolygonCount() const { return static_cast<int32_t>(polygons.size()); }
    int32_t PolygonSize(int32_t polygon) const;
    // The control point of a polygon corner, -1 outside the arrays.
    int32_t PolygonVertex(int32_t polygon, int32_t corner) const;
    // The normal of a polygon corner, (0, 0, 0) when there is none.
    std::array<double, 3> PolygonNormal(int32_t polygon, int32_t corner) const;
    // The position of a corner in polygon-vertex order (the UV index of a
    // by-polygon-vertex element), -1 outside.
    int32_t PolygonVertexIndex(int32_t polygon, int32_t corner) const;
    bool HasLargerPolygons() const;
    // Splits every polygon of more than three corners into a fan; corner
    // normals, by-polygon-vertex UVs and by-polygon materials follow.
    void Triangulate();
};

} // namespace orvia::fbx
