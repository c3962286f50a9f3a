// 3D Studio files, written by lib3ds, read into mesh primitives: vertices
// turned to the system's axes and faces counted from 1, a group and a
// material per file material the faces use and "default" for the rest,
// meshes sharing a material name sharing one material, the load's messages,
// every cut of a file refused, a 3D Studio object kept in a message, with
// its geometry and with its geometry left in the file, and a Wavefront
// object swapped for a 3D Studio file taking its kind.

#include "MeshPrimitiveTestSupport.h"

#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/primitive/StudioPrimitive.h"
#include "models3d/studio/StudioFileReader.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace orvia::test::mesh;

struct StudioFaceSpec
{
    uint16_t a, b, c;
    const char* material;  // empty: none
};

struct StudioMeshSpec
{
    const char* name;
    std::vector<std::array<float, 3>> points;
    std::vector<StudioFaceSpec> faces;
    bool texels = false;
};

// Writes a file with the named materials (each a grey of its own, the
// first with a texture map) and the meshes.
QString WriteStudio(const MeshFolder& folder, const QString& name, const std::vector<const char*>& materials,
                    const std::vector<StudioMeshSpec>& meshes)
{
    Lib3dsFile* file = lib3ds_file_new();
    for (size_t i = 0; i < materials.size(); ++i) {
        Lib3dsMaterial* material = lib3ds_material_new();
        std::strcpy(material->name, materials[i]);
        material->diffuse[0] = material->diffuse[1] = material->diffuse[2] = 0.1f * static_cast<float>(i + 1);
        material->transparency = 0.25f;
        if (i == 0) {
            std::strcpy(material->texture1_map.name, "wood.jpg");
            material->texture1_map.percent = 0.5f;
        }
        lib3ds_file_insert_material(file, material);
    }
    for (const StudioMeshSpec& spec : meshes) {
        Lib3dsMesh* mesh = lib3ds_mesh_new(spec.name);
        lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(spec.points.size()));
        for (size_t i = 0; i < spec.points.size(); ++i)
            for (int k = 0; k < 3; ++k)
                mesh->pointL[i].pos[k] = spec.points[i][static_cast<size_t>(k)];
        if (spec.texels) {
            lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(spec.points.size()));
            for (size_t i = 0; i < spec.points.size(); ++i) {
                mesh->texelL[i][0] = 0.25f * static_cast<float>(i);
                mesh->texelL[i][1] = 0.5f;
            }
        }
        lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(spec.faces.size()));
        for (size_t f = 0; f < spec.faces.size(); ++f) {
            mesh->faceL[f].points[0] = spec.faces[f].a;
            mesh->faceL[f].points[1] = spec.faces[f].b;
            mesh->faceL[f].points[2] = spec.faces[f].c;
            std::strcpy(mesh->faceL[f].material, spec.faces[f].material);
        }
        lib3ds_file_insert_mesh(file, mesh);
    }
    const QString path = folder.Path(name);
    const bool saved = lib3ds_file_save(file, path.toUtf8().constData()) != 0;
    lib3ds_file_free(file);
    return saved ? path : QString();
}

const std::vector<std::array<float, 3>> kQuadPoints = {{1, 2, 3}, {4, 2, 3}, {4, 5, 3}, {1, 5, 3}};

std::vector<std::string> MaterialNames(const orvia::MeshModel& model)
{
    std::vector<std::string> names;
    for (const auto& material : model.materials)
        names.push_back(material->name);
    return names;
}

class StudioFiles : public ::testing::Test
{
protected:
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(StudioFiles, VerticesTurnToTheSystemsAxesAndFacesCountFromOne)
{
    const QString path = WriteStudio(m_folder, QStringLiteral("quad.3ds"), {"red"},
                                     {{"quad", kQuadPoints, {{0, 1, 2, "red"}, {0, 2, 3, "red"}}, true}});
    ASSERT_FALSE(path.isEmpty());
    std::unique_ptr<C3DObjectPrimitive> primitive = orvia::LoadModelFile(path, false, false);
    ASSERT_TRUE(primitive);
    EXPECT_EQ(primitive->GetTypeId(), orvia::ptype::StudioObject);
    const orvia::MeshModel& model = *primitive->GetModel();
    ASSERT_EQ(model.vertexCount, 4u);
    // Vertex 1 is the file's (1, 2, 3) as (x, z, -y); unit scaling is the
    // scene's choice and stays off.
    EXPECT_FLOAT_EQ(model.vertices[3], 1.0f);
    EXPECT_FLOAT_EQ(model.vertices[4], 3.0f);
    EXPECT_FLOAT_EQ(model.vertices[5], -2.0f);
    ASSERT_EQ(model.TriangleCount(), 2u);
    const orvia::MeshTriangle& first = model.triangles[0];
    EXPECT_EQ((std::array<uint32_t, 3>{first.vertex[0], first.vertex[1], first.vertex[2]}),
              (std::array<uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ((std::array<uint32_t, 3>{first.texCoord[0], first.texCoord[1], first.texCoord[2]}),
              (std::array<uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(model.texCoordCount, 4u);
    const orvia::MaterialLayer* red = model.materials.at(0).get();
    EXPECT_EQ(red->name, "red");
    EXPECT_FLOAT_EQ(red->diffuse[3], 0.75f);
    EXPECT_EQ(red->kind, orvia::TextureLayerKind::File);
    EXPECT_TRUE(red->textureFile.endsWith(QStringLiteral("/wood.jpg")));
    EXPECT_TRUE(red->modulate) << "a map of 50 percent modulates";
}

TEST_F(StudioFiles, GroupsFollowTheMaterialsTheFacesUse)
{
    const struct
    {
        const char* what;
        std::vector<StudioMeshSpec> meshes;
        std::vector<std::string> materials;
        size_t groups;
    } cases[] = {
        {"materials 0 and 2 of five, and faces without one",
         {{"box", kQuadPoints, {{0, 1, 2, "m2"}, {0, 2, 3, "m0"}, {1, 2, 3, ""}}}},
         {"default", "m2", "m0"},  // the merge takes the part's groups from the one made last
         3},
        {"two meshes using one material name",
         {{"left", kQuadPoints, {{0, 1, 2, "m1"}}}, {"right", kQuadPoints, {{0, 2, 3, "m1"}}}},
         {"m1"},
         2},
        {"no face names a material", {{"bare", kQuadPoints, {{0, 1, 2, ""}}}}, {"default"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteStudio(m_folder, QStringLiteral("groups.3ds"), {"m0", "m1", "m2", "m3", "m4"},
                                         c.meshes);
        std::unique_ptr<C3DObjectPrimitive> primitive = orvia::LoadModelFile(path, false, false);
        ASSERT_TRUE(primitive);
        const orvia::MeshModel& model = *primitive->GetModel();
        EXPECT_EQ(MaterialNames(model), c.materials);
        ASSERT_EQ(model.GroupCount(), c.groups);
        for (const auto& group : model.groups) {
            // After the merge every group is named after its mesh.
            const bool ofAMesh = std::any_of(c.meshes.begin(), c.meshes.end(),
                                             [&group](const StudioMeshSpec& m) { return group->name == m.name; });
            EXPECT_TRUE(ofAMesh) << group->name;
            EXPECT_NE(model.GroupMaterial(*group), nullptr);
        }
    }
}

TEST_F(StudioFiles, FilesThatCannotBeReadSayWhy)
{
    const QString ghost = WriteStudio(m_folder, QStringLiteral("ghost.3ds"), {"red"},
                                      {{"quad", kQuadPoints, {{0, 1, 2, "ghost"}}}});
    const QString missing = m_folder.Path(QStringLiteral("missing.3ds"));
    const QString text = m_folder.Write(QStringLiteral("text.3ds"), "not a 3D Studio file\n");
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {missing, QStringLiteral("3D Studio Object %1 could not be loaded!").arg(missing)},
        {text, QStringLiteral("3D Studio Object %1 could not be loaded!").arg(text)},
        {ghost, QStringLiteral("3D Studio Object %1 could not be loaded!\nMaterial ghost is not loaded!").arg(ghost)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_prompts.Clear();
        EXPECT_EQ(orvia::LoadModelFile(c.path, false, false), nullptr);
        EXPECT_EQ(PromptTexts(m_prompts), std::vector<QString>{c.message});
    }
}

TEST_F(StudioFiles, EveryCutOfAFileIsRefused)
{
    const QString path = WriteStudio(m_folder, QStringLiteral("cut.3ds"), {"m0", "m1"},
                                     {{"quad", kQuadPoints, {{0, 1, 2, "m0"}, {0, 2, 3, "m1"}}, true}});
    std::string bytes;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        bytes.assign(all.constData(), static_cast<size_t>(all.size()));
    }
    orvia::StudioFile whole;
    ASSERT_TRUE(orvia::ReadStudioFile(bytes, &whole));
    EXPECT_EQ(whole.meshes.size(), 1u);
    EXPECT_EQ(whole.materials.size(), 2u);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        orvia::StudioFile part;
        EXPECT_FALSE(orvia::ReadStudioFile(std::string_view(bytes).substr(0, cut), &part)) << cut;
    }
}

TEST_F(StudioFiles, AStudioObjectIsKeptInAMessageWithOrWithoutItsGeometry)
{
    const QString path = WriteStudio(m_folder, QStringLiteral("kept.3ds"), {"m0", "m1"},
                                     {{"quad", kQuadPoints, {{0, 1, 2, "m0"}, {0, 2, 3, "m1"}}}});
    for (const bool geometry : {true, false}) {
        SCOPED_TRACE(geometry);
        std::unique_ptr<C3DObjectPrimitive> primitive = orvia::LoadModelFile(path, false, false);
        ASSERT_TRUE(primitive);
        primitive->SetGeometryInMessage(geometry);
        primitive->GetModel()->materials[1]->diffuse[0] = 0.9f;
        C3DStudioPrimitive loaded;
        ASSERT_EQ(LoadPrimitive(loaded, StorePrimitive(*primitive)), -1);
        ASSERT_TRUE(loaded.IsLoaded());
        EXPECT_EQ(loaded.GetTriangleCount(), 2u);
        EXPECT_EQ(MaterialNames(*loaded.GetModel()), MaterialNames(*primitive->GetModel()));
        EXPECT_FLOAT_EQ(loaded.GetModel()->materials[1]->diffuse[0], 0.9f);
    }
}

TEST_F(StudioFiles, AWavefrontObjectSwappedForAStudioFileReportsItsKind)
{
    std::unique_ptr<C3DObjectPrimitive> mesh = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(mesh);
    const QString path = WriteStudio(m_folder, QStringLiteral("swap.3ds"), {"m0"},
                                     {{"quad", kQuadPoints, {{0, 1, 2, "m0"}, {0, 2, 3, "m0"}}}});
    ASSERT_TRUE(mesh->ReplaceModelFromFile(path, false, false));
    EXPECT_EQ(mesh->GetTypeId(), orvia::ptype::StudioObject);
    EXPECT_EQ(MaterialNames(*mesh->GetModel()), std::vector<std::string>{"m0"});
}

} // namespace
