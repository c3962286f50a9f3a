// Meshes bound to their FBX nodes drawn for real through the scene's enable
// and render passes: the node's FBX placement decides where a mesh shows,
// and the package's spider, imported whole with its camera and light, is
// compared with a reference picture.

#include "FbxTestSupport.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/fbx/FbxAssimpReader.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fbx_bound_draw_test {

using namespace orvia::test::fbxtest;

constexpr int kSize = 64;

class FbxBoundDraw : public orvia::test::HostGLSurfaceTest<FbxSceneTest>
{
protected:
    explicit FbxBoundDraw(int size = kSize) : HostGLSurfaceTest(size, size), m_size(size) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        m_output.canvasStandard = CS(m_size, m_size, 1.0, 25.0f);
        scene->SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        if (scene) {
            scene->SetDefaultFrameBuffer(nullptr);
        }
        orvia::SetCurrentContextType(ContextTypeWin);
        HostGLSurfaceTest::TearDown();
    }
    // One frame of the scene, read back as RGBA rows.
    std::vector<uint8_t> DrawFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, m_size, m_size);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Disable(GL_CULL_FACE, nullptr);
        scene->EnableNodes(-1, 0, 0, true);
        scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
        std::vector<uint8_t> pixels(static_cast<size_t>(m_size) * m_size * 4);
        gl->ReadPixels(0, 0, m_size, m_size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // The red channel of the centre and of a corner pixel after a frame.
    std::array<int, 2> RenderFrame()
    {
        const std::vector<uint8_t> pixels = DrawFrame();
        const auto red = [&](int x, int y) { return static_cast<int>(pixels[(y * m_size + x) * 4]); };
        return {red(m_size / 2, m_size / 2), red(1, 1)};
    }
    orvia::test::camlight::CameraViewOutput m_output;
    int m_size;
};

TEST_F(FbxBoundDraw, TheFbxNodesPlacementMovesTheMesh)
{
    if (!Ready()) {
        return;
    }
    struct Case
    {
        const char* name;
        std::array<double, 3> translation;
        double scale;
        bool centreCovered;
    };
    const Case cases[] = {
        {"in front of the camera", {0, 0, -10}, 1.0, true},
        {"scaled up, further back", {0, 0, -50}, 5.0, true},
        {"moved aside", {40, 0, -10}, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Card ") + c.name;
        Import([&](FbxScene& s) {
            FbxNode& node = Add(s.Root(), name, AttributeType::Mesh);
            FbxMeshData& mesh = node.Mesh();
            mesh.controlPoints = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
            mesh.polygons = {{0, 1, 2, 3}};
            mesh.normals.assign(4, {0, 0, 1});
            node.AttributeColor() = {1.0, 0.0, 0.0};
            node.DefaultTranslation() = c.translation;
            node.DefaultScaling() = {c.scale, c.scale, c.scale};
        });
        CNode* card = Node(name);
        ASSERT_NE(card, nullptr);
        const std::array<int, 2> red = RenderFrame();
        EXPECT_EQ(red[0] > 128, c.centreCovered) << red[0];
        EXPECT_LT(red[1], 128) << "the corner stays clear";
        scene->RemoveNode(card, true, false);
    }
}

constexpr int kSpiderSize = 160;
constexpr int kSpiderTolerance = 8;
// The canvas camera's place and depth range for the spider, which spans
// some 15,000 units about x = -1,700.
constexpr double kSpiderCentreX = -1700.0;
constexpr double kSpiderDistance = 20000.0;
constexpr float kSpiderNear = 100.0f;
constexpr float kSpiderFar = 100000.0f;

class FbxSpiderDraw : public FbxBoundDraw
{
protected:
    FbxSpiderDraw() : FbxBoundDraw(kSpiderSize) {}
};

TEST_F(FbxSpiderDraw, ThePackagesSpiderDrawsLitWhereItsNodesPlaceIt)
{
    if (!Ready()) {
        return;
    }
    // The file read as the import reads it; its camera stands inside the
    // model, so it is left out and the canvas camera, moved back, frames
    // the whole spider. The file's lamp lights it.
    BuiltImport import(
        [](FbxScene& fbx) {
            std::ifstream in("/usr/share/assimp/models/FBX/spider.fbx", std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            ASSERT_TRUE(FbxAssimpReader::Read(bytes, fbx, error)) << error;
            FbxNode* camera = fbx.Root().FindByName("Camera");
            ASSERT_NE(camera, nullptr);
            camera->SetAttributeType(AttributeType::Null);
        },
        "spider.fbx");
    import.Import();
    EXPECT_EQ(import.GetErrorCount(), 0);
    int meshes = 0;
    for (CNode* node : host->created) {
        meshes += dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()) ? 1 : 0;
    }
    EXPECT_EQ(meshes, 19) << "the mesh nodes of the file";
    CNode* cameraNode = scene->GetReferenceNode();
    auto* camera = cameraNode ? dynamic_cast<CCameraPrimitive*>(cameraNode->GetPrimitive()) : nullptr;
    ASSERT_NE(camera, nullptr);
    camera->SetNearPlane(kSpiderNear);
    camera->SetFarPlane(kSpiderFar);
    cameraNode->SetKeyFrame(orvia::attr::XPosition, 0, kSpiderCentreX, -1, 1, cameraNode->GetActiveTransformation(),
                            false);
    cameraNode->SetKeyFrame(orvia::attr::ZPosition, 0, kSpiderDistance, -1, 1, cameraNode->GetActiveTransformation(),
                            false);
    const std::vector<uint8_t> pixels = DrawFrame();
    int covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        covered += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
    }
    EXPECT_GT(covered, kSpiderSize * kSpiderSize / 20) << "the spider shows";
    EXPECT_LT(covered, kSpiderSize * kSpiderSize * 9 / 10) << "and the whole of it";
    orvia::test::ExpectSurfaceMatchesReference("models3d/spider_fbx_lit", kSpiderTolerance);
}

} // namespace fbx_bound_draw_test
