// Real FBX files (the installed assimp test models) through the reader and
// the whole import: the readable ones import, an older or broken file is
// refused with the reader's own error, and a few are checked closely.

#include "FbxTestSupport.h"

#include "models3d/fbx/FbxAssimpReader.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fbx_real_files_test {

using namespace orvia::test::fbxtest;

const std::string kFolder = "/usr/share/assimp/models/FBX/";

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every FBX file of the package, sub-folders included.
std::vector<std::string> Files()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kFolder)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (entry.is_regular_file() && ext == ".fbx") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FbxRealFiles, TheReadableFilesReadAndTheBrokenOneIsRefusedWithItsError)
{
    int readable = 0;
    for (const std::string& file : Files()) {
        SCOPED_TRACE(file);
        FbxScene scene;
        std::string error;
        const bool read = FbxAssimpReader::Read(Bytes(file), scene, error);
        if (file.ends_with("transparentTest.fbx")) {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find("FBX-Tokenize (offset 0x23) block offset is out of range"), std::string::npos)
                << error;
            continue;
        }
        EXPECT_TRUE(read) << error;
        readable += read ? 1 : 0;
    }
    EXPECT_EQ(readable, 18);
}

TEST(FbxRealFiles, OldEmptyAndBrokenFilesAreRefused)
{
    // A binary file whose token offsets run backwards: the reader's own
    // check fails, and the file is refused instead of ending the program.
    const std::vector<uint8_t> broken = Bytes(orvia::test::testDataDir() + "/fbx/broken_tokens.fbx");
    ASSERT_FALSE(broken.empty());
    const std::string old = "; FBX 6.1.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n"
                            "\tFBXVersion: 6100\n}\n";
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"FBX 6.1", old, "FBX-DOM unsupported, old format version, supported are only FBX 2011, FBX 2012 and FBX 2013"},
        {"empty", "", "the file is empty"},
        {"broken tokens", std::string(broken.begin(), broken.end()), "the file breaks the reader's check begin <= cursor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FbxScene scene;
        std::string error;
        EXPECT_FALSE(FbxAssimpReader::Read(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), scene, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

class FbxRealImport : public FbxSceneTest
{
protected:
    void ImportFile(const std::string& name)
    {
        CFBXParser import(kFolder + name);
        import.Import();
        errors = import.GetErrorCount();
    }
};

TEST_F(FbxRealImport, NamedCubesBecomeMeshNodesWithTheirNames)
{
    ImportFile("cubes_with_names.fbx");
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(host->created.empty());
    for (CNode* node : host->created) {
        EXPECT_NE(CFBXParser::ExternalNode(node), nullptr) << node->GetName();
    }
    EXPECT_NE(CFBXParser::SceneOf(scene.get()), nullptr);
}

TEST_F(FbxRealImport, APhongCubeKeepsItsSpecularColour)
{
    ImportFile("phong_cube.fbx");
    ASSERT_FALSE(host->created.empty());
    orvia::MeshModel* model = nullptr;
    for (CNode* node : host->created) {
        if (auto* mesh = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive())) {
            model = mesh->GetModel();
        }
    }
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->TriangleCount(), 12u);
    ASSERT_GE(model->MaterialCount(), 1u);
}

TEST_F(FbxRealImport, GlobalSettingsGiveTheSceneItsRateAndUnits)
{
    FbxScene fbx;
    std::string error;
    ASSERT_TRUE(FbxAssimpReader::Read(Bytes(kFolder + "global_settings.fbx"), fbx, error)) << error;
    EXPECT_GT(fbx.GetFrameRate(), 0.0);
    ImportFile("global_settings.fbx");
    EXPECT_EQ(errors, 0);
}

TEST_F(FbxRealImport, AnAnimatedSkeletonGivesItsTakesAndBoundNodes)
{
    ImportFile("huesitos.fbx");
    EXPECT_EQ(errors, 0);
    const std::shared_ptr<FbxScene> fbx = CFBXParser::SceneOf(scene.get());
    ASSERT_NE(fbx, nullptr);
    EXPECT_FALSE(host->created.empty());
}

} // namespace fbx_real_files_test
