#include "models3d/studio/StudioModel.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelMerge.h"
#include "models3d/studio/StudioFileReader.h"

#include <QDir>

#include <cmath>

namespace orvia {

namespace {

constexpr float kStudioShininess = 65.0f;

void FillMaterial(MaterialLayer& layer, const StudioMaterial& material)
{
    layer.name = material.name;
    for (int i = 0; i < 3; ++i) {
        layer.diffuse[i] = material.diffuse[i];
        layer.ambient[i] = material.ambient[i];
        layer.specular[i] = material.specular[i];
    }
    layer.diffuse[3] = 1.0f - std::fabs(material.transparency);
    layer.ambient[3] = 1.0f;
    layer.specular[3] = 1.0f;
    layer.shininess = kStudioShininess;
    const StudioTextureMap& map = material.texture1;
    if (map.name.empty())
        return;
    layer.kind = TextureLayerKind::File;
    layer.modulate = map.percent != 1.0f;
    layer.nativeByteOrder = false;
    layer.textureEnabled = true;
    // The map's name, made absolute against the current folder.
    layer.textureFile = QDir::current().absoluteFilePath(QString::fromLocal8Bit(map.name.c_str()));
    layer.textureScale[0] = map.scale[0];
    layer.textureScale[1] = map.scale[1];
    layer.textureOffset[0] = map.offset[0];
    layer.textureOffset[1] = map.offset[1];
    layer.textureRotation = map.rotation;
    layer.layerOpacity = 0.0f;
    layer.wrapMode = MaterialLayerFields::kWrapRepeat;
    layer.textureParameter = 0;
    layer.flag7 = 0;
    layer.flag8 = 0;
    layer.environmentIndex = MaterialLayerFields::kEnvironmentModulate;
}

std::unique_ptr<MeshModel> BuildPart(const StudioMesh& mesh, const StudioFile& file, C3DObjectPrimitive* owner)
{
    auto part = std::make_unique<MeshModel>(QString::fromLocal8Bit(mesh.name.c_str()));
    part->owner = owner;
    part->vertexCount = static_cast<uint32_t>(mesh.points.size());
    part->vertices.assign((size_t{part->vertexCount} + 1) * 3, 0.0f);
    for (size_t i = 0; i < mesh.points.size(); ++i) {
        const auto& p = mesh.points[i];
        float* v = &part->vertices[(i + 1) * 3];
        v[0] = p[0];
        v[1] = p[2];
        v[2] = -p[1];
    }
    const bool withTexels = !mesh.texels.empty();
    if (withTexels) {
        part->texCoordCount = static_cast<uint32_t>(mesh.texels.size());
        part->texCoords.assign((size_t{part->texCoordCount} + 1) * 2, 0.0f);
        for (size_t i = 0; i < mesh.texels.size(); ++i) {
            part->texCoords[(i + 1) * 2] = mesh.texels[i][0];
            part->texCoords[(i + 1) * 2 + 1] = mesh.texels[i][1];
        }
    }
    for (const StudioFace& face : mesh.faces) {
        MeshTriangle triangle;
        for (int c = 0; c < 3; ++c) {
            triangle.vertex[c] = uint32_t{face.points[c]} + 1;
            triangle.texCoord[c] = withTexels ? triangle.vertex[c] : 0;
        }
        part->triangles.push_back(triangle);
    }

    // One group and material per file material the faces use, in the
    // file's order; then "default" for the faces without one.
    bool unnamed = false;
    for (const StudioFace& face : mesh.faces)
        unnamed = unnamed || face.material < 0;
    for (size_t m = 0; m < file.materials.size(); ++m) {
        std::vector<uint32_t> faces;
        for (size_t f = 0; f < mesh.faces.size(); ++f)
            if (mesh.faces[f].material == static_cast<int32_t>(m))
                faces.push_back(static_cast<uint32_t>(f));
        if (faces.empty())
            continue;
        auto material = std::make_unique<MaterialLayer>();
        material->Init(true);
        FillMaterial(*material, file.materials[m]);
        material->owner = owner;
        MeshGroup* group = part->AddGroup(file.materials[m].name);
        group->triangles.insert(group->triangles.end(), faces.begin(), faces.end());
        group->material = part->MaterialCount();
        part->materials.push_back(std::move(material));
    }
    if (unnamed) {
        auto material = std::make_unique<MaterialLayer>();
        material->Init(true);
        material->name = "default";
        material->owner = owner;
        if (part->materials.empty())
            material->layerOpacity = 0.0f;
        MeshGroup* group = part->AddGroup("default");
        for (size_t f = 0; f < mesh.faces.size(); ++f)
            if (mesh.faces[f].material < 0)
                group->triangles.push_back(static_cast<uint32_t>(f));
        group->material = part->MaterialCount();
        part->materials.push_back(std::move(material));
    }
    return part;
}

} // namespace

std::unique_ptr<MeshModel> BuildStudioModel(const QString& path, const StudioFile& file, C3DObjectPrimitive* owner,
                                            QString* missing)
{
    auto model = std::make_unique<MeshModel>(path);
    model->owner = owner;
    for (const StudioMesh& mesh : file.meshes) {
        if (!mesh.missingMaterials.empty()) {
            *missing = QStringLiteral("\nMaterial %1 is not loaded!")
                           .arg(QString::fromLocal8Bit(mesh.missingMaterials.front().c_str()));
            return nullptr;
        }
        std::unique_ptr<MeshModel> part = BuildPart(mesh, file, owner);
        MergeModel(*model, *part, true);
    }
    model->texturedLayerCounts.assign(model->MaterialCount(), 0);
    return model;
}

} // namespace orvia
