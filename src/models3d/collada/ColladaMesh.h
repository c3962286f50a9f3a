#pragma once

// ColladaMesh: one COLLADA mesh as read: its sources (float arrays with
// their accessor strides) and its primitive elements (triangles, then
// polylist, then polygons, each kind in document order), the polygons
// fan-triangulated, every element's index list interleaved by input
// offset.
//
// Elements that cannot be read whole (no inputs, vertex counts reaching
// past the index list) are skipped with a warning; a source's accessor
// stride decides how many of its floats make one element.

#include "models3d/collada/ColladaText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::collada {

enum class SourceKind : int32_t {
    Unset = -1,
    Positions = 0,
    Normals = 1,
    TexCoords = 2,
};

struct ColladaInput
{
    int32_t offset = 0;
    std::string semantic;
    std::string source;
};

struct ColladaPrimitiveGroup
{
    int32_t firstTriangle = 0;
    int32_t count = 0;
    std::string material;
    std::vector<ColladaInput> inputs;
    std::vector<int32_t> indices;

    // The largest input offset plus one (1 without inputs).
    int32_t Stride() const;
    std::vector<int32_t> GetVertexIndices() const;
    std::vector<int32_t> GetNormalIndices() const;
    std::vector<int32_t> GetTexCoordIndices() const;
    std::vector<int32_t> IndicesOf(const char* semantic) const;
};

struct ColladaSource
{
    SourceKind kind = SourceKind::Unset;
    std::string id;
    std::vector<float> values;
    int32_t stride = 0; // the accessor's stride; 0 when it gives none
};

class ColladaMesh
{
public:
    // Reads the geometry's first mesh; warnings name what was skipped.
    static ColladaMesh Parse(Element* geometry, std::vector<std::string>& warnings);

    void AssignSourceKinds();
    // The first source of the kind, repacked to `width` floats an element
    // (its accessor stride skipped over); empty when there is none.
    std::vector<float> GetValues(SourceKind kind, int32_t width) const;
    std::vector<float> GetPositionValues() const { return GetValues(SourceKind::Positions, 3); }
    std::vector<float> GetNormalValues() const { return GetValues(SourceKind::Normals, 3); }
    std::vector<float> GetTexCoordValues() const { return GetValues(SourceKind::TexCoords, 2); }
    int32_t GetTriangleCount() const;

    std::vector<ColladaSource> sources;
    std::vector<ColladaPrimitiveGroup> groups;
};

// The fan triangles of consecutive polygons: vcount[i] vertices of
// `stride` indices each; false when the counts ask for more indices than
// the list holds (the result then holds the polygons that fit).
bool TriangulatePolylist(const std::vector<int32_t>& vertexCounts, const std::vector<int32_t>& indices,
                         int32_t stride, std::vector<int32_t>& result);
// The fan triangles (tuple 0, k+1, k+2) of one polygon, appended.
void TriangulatePolygon(const int32_t* indices, int32_t vertexCount, int32_t stride, std::vector<int32_t>& result);

} // namespace orvia::collada
