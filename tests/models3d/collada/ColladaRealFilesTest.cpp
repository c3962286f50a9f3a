// The public COLLADA test models (Debian's assimp-testmodels, a build
// dependency): every file imports or says why not, never ends the program;
// a few are checked closely.

#include "ColladaTestSupport.h"

#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/mesh/MeshModel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace orvia::test::collada;
namespace attr = orvia::attr;

const std::filesystem::path kTestModels = "/usr/share/assimp/models/Collada";

class ColladaRealFiles : public ColladaTest
{
protected:
    std::unique_ptr<CColladaImporter> ImportModel(const char* name)
    {
        scene = std::make_unique<CSceneGraph>(true);
        canvas = std::make_unique<SceneCanvas>(scene.get());
        return ImportFile((kTestModels / name).string());
    }
    static orvia::MeshModel* ModelOf(CNode* node)
    {
        auto* primitive = dynamic_cast<C3DColladaPrimitive*>(node ? node->GetPrimitive() : nullptr);
        return primitive ? primitive->GetModel() : nullptr;
    }
};

TEST_F(ColladaRealFiles, EveryFileImportsOrTellsWhy)
{
    ASSERT_TRUE(std::filesystem::is_directory(kTestModels));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kTestModels)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".dae" && extension != ".DAE")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const auto importer = ImportModel(entry.path().filename().c_str());
        EXPECT_TRUE(importer->Imported());
        EXPECT_TRUE(!importer->CreatedNodes().empty() || !prompts.empty() || !importer->Warnings().empty());
    }
    EXPECT_GE(files, 25u);
}

// A float array of more than 10,000,000 characters, as exporters write
// models of 100,000 triangles: libxml2's text-node limit does not cut it.
TEST_F(ColladaRealFiles, AFloatArrayPastTenMillionCharactersIsReadWhole)
{
    constexpr int kVertices = 400000;
    std::string positions;
    positions.reserve(static_cast<size_t>(kVertices) * 3 * 9);
    for (int i = 0; i < kVertices * 3; ++i)
        positions += i % 3 == 2 ? "0.250000 " : "1.000000 ";
    ASSERT_GT(positions.size(), 10000000u);
    Document document;
    document.geometries = TriangleGeometry("g", positions);
    document.nodes = GeometryNode("Big", "g");
    const auto importer = Import(document.Text(), "big.dae");
    orvia::MeshModel* model = ModelOf(importer->FindNode("Big"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->vertexCount, static_cast<uint32_t>(kVertices));
    EXPECT_EQ(model->vertices[3 * (kVertices - 1) + 2], 0.25f);
}

TEST_F(ColladaRealFiles, SelectedFilesClosely)
{
    {
        const auto importer = ImportModel("lights.dae");
        size_t lights = 0;
        for (CNode* node : importer->CreatedNodes())
            lights += node->GetPrimitive()->GetRenderPassMask() == orvia::ptype::kMaskLight ? 1 : 0;
        EXPECT_GE(lights, 2u);
    }
    {
        const auto importer = ImportModel("cameras.dae");
        EXPECT_EQ(scene->GetCamera()->GetTypeId(), orvia::ptype::ColladaCamera);
        EXPECT_EQ(importer->GetUnitScale(), 1.0f);
    }
    {
        // Texture coordinates of three values each (S, T, P).
        const auto importer = ImportModel("kwxport_test_vcolors.dae");
        ASSERT_FALSE(importer->CreatedNodes().empty());
        orvia::MeshModel* model = ModelOf(importer->CreatedNodes().front());
        ASSERT_NE(model, nullptr);
        EXPECT_GT(model->TriangleCount(), 0u);
        EXPECT_GT(model->texCoordCount, 0u);
        for (const orvia::MeshTriangle& triangle : model->triangles) {
            for (uint32_t t : triangle.texCoord)
                EXPECT_LT(t, model->texCoordCount);
        }
    }
    for (const char* name : {"cube_emptyTags.dae", "cube_UTF16LE.dae", "cube_UTF8BOM.dae", "duck.dae"}) {
        SCOPED_TRACE(name);
        const auto importer = ImportModel(name);
        ASSERT_TRUE(importer->Imported());
        uint32_t triangles = 0;
        for (CNode* node : importer->CreatedNodes()) {
            if (orvia::MeshModel* model = ModelOf(node))
                triangles += model->TriangleCount();
        }
        EXPECT_GE(triangles, 12u);
    }
}

} // namespace
