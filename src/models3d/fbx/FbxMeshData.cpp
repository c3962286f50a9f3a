#include "models3d/fbx/FbxMeshData.h"

namespace orvia::fbx {

int32_t FbxMeshData::PolygonSize(int32_t polygon) const
{
    if (polygon < 0 || polygon >= PolygonCount()) {
        return 0;
    }
    return static_cast<int32_t>(polygons[static_cast<std::size_t>(polygon)].size());
}

int32_t FbxMeshData::PolygonVertex(int32_t polygon, int32_t corner) const
{
    if (corner < 0 || corner >= PolygonSize(polygon)) {
        return -1;
    }
    const int32_t point = polygons[static_cast<std::size_t>(polygon)][static_cast<std::size_t>(corner)];
    return point >= 0 && point < static_cast<int32_t>(controlPoints.size()) ? point : -1;
}

int32_t FbxMeshData::PolygonVertexIndex(int32_t polygon, int32_t corner) const
{
    if (corner < 0 || corner >= PolygonSize(polygon)) {
        return -1;
    }
    int32_t position = 0;
    for (int32_t i = 0; i < polygon; ++i) {
        position += PolygonSize(i);
    }
    return position + corner;
}

std::array<double, 3> FbxMeshData::PolygonNormal(int32_t polygon, int32_t corner) const
{
    const int32_t position = PolygonVertexIndex(polygon, corner);
    if (position < 0 || position >= static_cast<int32_t>(normals.size())) {
        return {0.0, 0.0, 0.0};
    }
    return normals[static_cast<std::size_t>(position)];
}

bool FbxMeshData::HasLargerPolygons() const
{
    for (const auto& polygon : polygons) {
        if (polygon.size() > 3) {
            return true;
        }
    }
    return false;
}

void FbxMeshData::Triangulate()
{
    std::vector<std::vector<int32_t>> triangles;
    std::vector<std::array<double, 3>> cornerNormals;
    // For each new corner, the old polygon-vertex position it came from.
    std::vector<int32_t> cornerSource;
    std::vector<int32_t> polygonSource;
    int32_t position = 0;
    for (int32_t p = 0; p < PolygonCount(); ++p) {
        const auto& polygon = polygons[static_cast<std::size_t>(p)];
        const int32_t size = static_cast<int32_t>(polygon.size());
        const auto take = [&](std::vector<int32_t> corners) {
            std::vector<int32_t> triangle;
            for (const int32_t c : corners) {
                triangle.push_back(polygon[static_cast<std::size_t>(c)]);
                cornerNormals.push_back(PolygonNormal(p, c));
                cornerSource.push_back(position + c);
            }
            triangles.push_back(std::move(triangle));
            polygonSource.push_back(p);
        };
        if (size <= 3) {
            std::vector<int32_t> all;
            for (int32_t c = 0; c < size; ++c) {
                all.push_back(c);
            }
            take(all);
        } else {
            for (int32_t c = 1; c + 1 < size; ++c) {
                take({0, c, c + 1});
            }
        }
        position += size;
    }
    for (FbxLayer& layer : layers) {
        if (layer.hasUV && layer.uv.mapping == MappingMode::ByPolygonVertex) {
            FbxUVElement& uv = layer.uv;
            if (uv.reference == ReferenceMode::Direct) {
                std::vector<std::array<double, 2>> direct;
                for (const int32_t source : cornerSource) {
                    direct.push_back(source < static_cast<int32_t>(uv.direct.size())
                                         ? uv.direct[static_cast<std::size_t>(source)]
                                         : std::array<double, 2>{0.0, 0.0});
                }
                uv.direct = std::move(direct);
            } else {
                std::vector<int32_t> index;
                for (const int32_t source : cornerSource) {
                    index.push_back(source < static_cast<int32_t>(uv.index.size())
                                        ? uv.index[static_cast<std::size_t>(source)]
                                        : 0);
                }
                uv.index = std::move(index);
            }
        }
        if (layer.hasMaterial && layer.material.mapping == MappingMode::ByPolygon) {
            std::vector<int32_t> index;
            for (const int32_t source : polygonSource) {
                index.push_back(source < static_cast<int32_t>(layer.material.index.size())
                                    ? layer.material.index[static_cast<std::size_t>(source)]
                                    : 0);
            }
            layer.material.index = std::move(index);
        }
    }
    polygons = std::move(triangles);
    normals = std::move(cornerNormals);
}

} // namespace orvia::fbx
