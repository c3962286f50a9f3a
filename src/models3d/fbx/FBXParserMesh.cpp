// The FBX import's meshes: geometry per triangle corner, materials with
// their groups, and textures.

#include "models3d/fbx/FBXParser.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/ModelFileAccess.h"

#include <map>

namespace {

using namespace orvia::fbx;

// The model's arrays for n triangles: 3n entries counted, and one zeroed
// entry more, which the mesh's stored form writes after the counted ones.
void SizeArrays(orvia::MeshModel& model, uint32_t triangles)
{
    const uint32_t corners = triangles * 3;
    model.triangles.assign(triangles, orvia::MeshTriangle{});
    model.vertexCount = corners;
    model.normalCount = corners;
    model.texCoordCount = corners;
    model.vertices.assign((std::size_t{corners} + 1) * 3, 0.0f);
    model.normals.assign((std::size_t{corners} + 1) * 3, 0.0f);
    model.texCoords.assign((std::size_t{corners} + 1) * 2, 0.0f);
}

const FbxUVElement* DiffuseUV(const FbxMeshData& mesh, std::size_t layer)
{
    return layer < mesh.layers.size() && mesh.layers[layer].hasUV ? &mesh.layers[layer].uv : nullptr;
}

const FbxMaterialElement* Materials(const FbxMeshData& mesh)
{
    return !mesh.layers.empty() && mesh.layers[0].hasMaterial ? &mesh.layers[0].material : nullptr;
}

int32_t Entry(const std::vector<int32_t>& array, int32_t i)
{
    return i >= 0 && i < static_cast<int32_t>(array.size()) ? array[static_cast<std::size_t>(i)] : -1;
}

// The (u, v) of a polygon corner by the element's mapping and reference.
bool CornerUV(const FbxMeshData& mesh, const FbxUVElement& uv, int32_t polygon, int32_t corner,
              std::array<double, 2>& out)
{
    int32_t index = -1;
    const int32_t point = mesh.PolygonVertex(polygon, corner);
    if (uv.mapping == MappingMode::ByControlPoint) {
        index = uv.reference == ReferenceMode::Direct ? point
                : uv.reference == ReferenceMode::IndexToDirect ? Entry(uv.index, point)
                                                                : -1;
    } else if (uv.mapping == MappingMode::ByPolygonVertex && uv.reference != ReferenceMode::Index) {
        const int32_t position = mesh.PolygonVertexIndex(polygon, corner);
        index = uv.reference == ReferenceMode::Direct ? position : Entry(uv.index, position);
    }
    if (index < 0 || index >= static_cast<int32_t>(uv.direct.size())) {
        return false;
    }
    out = uv.direct[static_cast<std::size_t>(index)];
    return true;
}

void SetColor(float target[4], const std::array<double, 3>& color)
{
    for (std::size_t i = 0; i < 3; ++i) {
        target[i] = static_cast<float>(color[i]);
    }
}

} // namespace

void CFBXParser::ReadMeshGeometry(FbxNode& node, orvia::MeshModel& model)
{
    FbxMeshData& mesh = node.Mesh();
    if (mesh.PolygonCount() == 0) {
        return;
    }
    if (mesh.HasLargerPolygons()) {
        mesh.Triangulate();
    }
    const int32_t n = mesh.PolygonCount();
    SizeArrays(model, static_cast<uint32_t>(n));

    // UV sets by name, and the set each polygon's material asks for.
    std::map<std::string, const FbxUVElement*> sets;
    for (std::size_t l = 0; l < node.Materials().size() && l < mesh.layers.size(); ++l) {
        if (const FbxUVElement* uv = DiffuseUV(mesh, l)) {
            sets.emplace(uv->name, uv);
        }
    }
    const FbxUVElement* defaultUV = DiffuseUV(mesh, 0);
    const FbxMaterialElement* materials = Materials(mesh);

    uint32_t slot = 0;
    bool invalidLogged = false;
    std::array<double, 2> uvValue{0.0, 0.0};
    for (int32_t i = 0; i < n; ++i) {
        if (mesh.PolygonSize(i) != 3) {
            if (!invalidLogged && m_logFile) {
                WriteLog("ERROR: %s contains invalid polygons", node.GetName().c_str());
                ++m_errorCount;
            }
            invalidLogged = true;
            continue;
        }
        const FbxUVElement* uv = defaultUV;
        if (materials) {
            const int32_t m = materials->mapping == MappingMode::AllSame ? Entry(materials->index, 0)
                                                                          : Entry(materials->index, i);
            if (m >= 0 && m < static_cast<int32_t>(node.Materials().size())) {
                for (const FbxTexture& texture : node.Materials()[static_cast<std::size_t>(m)].diffuseTextures) {
                    const auto set = sets.find(texture.uvSet);
                    if (!texture.uvSet.empty() && set != sets.end()) {
                        uv = set->second;
                    }
                }
            }
        }
        orvia::MeshTriangle& triangle = model.triangles[slot];
        for (int32_t j = 0; j < 3; ++j) {
            const uint32_t corner = slot * 3 + static_cast<uint32_t>(j);
            const int32_t point = mesh.PolygonVertex(i, j);
            const std::array<double, 3> position =
                point >= 0 ? mesh.controlPoints[static_cast<std::size_t>(point)] : std::array<double, 3>{};
            const std::array<double, 3> normal = mesh.PolygonNormal(i, j);
            for (std::size_t k = 0; k < 3; ++k) {
                model.vertices[corner * 3 + k] = static_cast<float>(position[k]);
                model.normals[corner * 3 + k] = static_cast<float>(normal[k]);
            }
            triangle.vertex[j] = corner;
            triangle.normal[j] = corner;
            if (uv) {
                // A corner the element does not map keeps the previous one's.
                CornerUV(mesh, *uv, i, j, uvValue);
                model.texCoords[corner * 2] = static_cast<float>(uvValue[0]);
                model.texCoords[corner * 2 + 1] = static_cast<float>(uvValue[1]);
                triangle.texCoord[j] = corner;
            }
        }
        ++slot;
    }
}

void CFBXParser::ReadMeshMaterials(FbxNode& node, orvia::MeshModel& model, const float color[4])
{
    const FbxMeshData& mesh = node.Mesh();
    const FbxMaterialElement* element = Materials(mesh);
    const auto allTriangles = [&model](orvia::MeshGroup& group) {
        group.triangles.clear();
        for (uint32_t t = 0; t < model.TriangleCount(); ++t) {
            group.triangles.push_back(t);
        }
    };
    const auto addGroup = [&model](const std::string& name, uint32_t material) {
        if (orvia::MeshGroup* existing = model.FindGroup(name)) {
            return existing;
        }
        auto group = std::make_unique<orvia::MeshGroup>();
        group->name = name;
        group->material = material;
        model.groups.push_back(std::move(group));
        return model.groups.back().get();
    };
    if (!element || (element->reference != ReferenceMode::Index && element->directCount <= 0)) {
        model.SetupMaterials(1);
        model.texturedLayerCounts.assign(1, 0);
        orvia::MaterialLayer& material = *model.materials[0];
        for (int i = 0; i < 4; ++i) {
            material.diffuse[i] = color[i];
        }
        allTriangles(*addGroup("Default", 0));
        return;
    }
    const int32_t count = element->reference == ReferenceMode::Index ? 1 : element->directCount;
    model.SetupMaterials(static_cast<uint32_t>(count));
    model.texturedLayerCounts.assign(static_cast<std::size_t>(count), 0);
    if (element->reference == ReferenceMode::Index) {
        return;
    }
    for (int32_t k = 0; k < count && k < static_cast<int32_t>(node.Materials().size()); ++k) {
        const FbxMaterial& source = node.Materials()[static_cast<std::size_t>(k)];
        orvia::MaterialLayer& material = *model.materials[static_cast<std::size_t>(k)];
        material.name = source.name;
        if (source.kind == MaterialClass::Other) {
            continue;
        }
        SetColor(material.ambient, source.ambient);
        SetColor(material.diffuse, source.diffuse);
        SetColor(material.emission, source.emissive);
        if (source.kind == MaterialClass::Phong) {
            SetColor(material.specular, source.specular);
        }
        const double alpha = 1.0 - source.transparencyFactor;
        material.diffuse[3] = alpha == 0.0 ? 1.0f : static_cast<float>(alpha);
    }
    if (element->mapping == MappingMode::AllSame) {
        allTriangles(*addGroup(model.materials[0]->name, 0));
    } else if (element->mapping == MappingMode::ByPolygon) {
        BuildMaterialGroups(mesh, model);
    }
}

void CFBXParser::BuildMaterialGroups(const FbxMeshData& mesh, orvia::MeshModel& model)
{
    const int32_t materialCount = static_cast<int32_t>(model.MaterialCount());
    std::map<int32_t, uint32_t> counts;
    for (int32_t i = 0; i < mesh.PolygonCount(); ++i) {
        for (const FbxLayer& layer : mesh.layers) {
            if (layer.hasMaterial) {
                ++counts[Entry(layer.material.index, i)];
            }
        }
    }
    std::map<int32_t, orvia::MeshGroup*> groups;
    for (const auto& [m, count] : counts) {
        if (m < 0 || m >= materialCount) {
            continue;
        }
        const std::string& name = model.materials[static_cast<std::size_t>(m)]->name;
        orvia::MeshGroup* group = model.FindGroup(name);
        if (!group) {
            auto made = std::make_unique<orvia::MeshGroup>();
            made->name = name;
            made->material = static_cast<uint32_t>(m);
            model.groups.push_back(std::move(made));
            group = model.groups.back().get();
        }
        group->triangles.reserve(group->triangles.size() + count);
        groups[m] = group;
    }
    const std::vector<int32_t>& index = mesh.layers.front().material.index;
    for (int32_t i = 0; i < mesh.PolygonCount() && i < static_cast<int32_t>(model.TriangleCount()); ++i) {
        const auto it = groups.find(Entry(index, i));
        if (it != groups.end()) {
            it->second->triangles.push_back(static_cast<uint32_t>(i));
        }
    }
}

void CFBXParser::ReadMeshTextures(FbxNode& node, orvia::MeshModel& model)
{
    for (std::size_t i = 0; i < node.Materials().size() && i < model.MaterialCount(); ++i) {
        orvia::MaterialLayer& material = *model.materials[i];
        for (const FbxTexture& texture : node.Materials()[i].diffuseTextures) {
            // The name is the operator's file only when it is a readable
            // regular file; the import itself loads no image.
            const QString file = QString::fromLocal8Bit(texture.fileName.c_str());
            if (orvia::CanReadModelFile(file)) {
                material.textureFile = file;
                material.kind = orvia::TextureLayerKind::File;
            }
            material.textureOffset[0] = static_cast<float>(texture.translationU);
            material.textureOffset[1] = static_cast<float>(texture.translationV);
            material.textureScale[0] = static_cast<float>(texture.scaleU);
            material.textureScale[1] = static_cast<float>(texture.scaleV);
            material.textureRotation = static_cast<float>(texture.rotationW);
        }
    }
}
