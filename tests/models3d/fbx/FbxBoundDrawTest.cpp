// A mesh bound to its FBX node drawn for real through the scene's enable
// and render passes: the node's FBX placement decides where it shows.

#include "FbxTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/gl/GLHeaders.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace fbx_bound_draw_test {

using namespace orvia::test::fbxtest;

constexpr int kSize = 64;

class FbxBoundDraw : public orvia::test::HostGLSurfaceTest<FbxSceneTest>
{
protected:
    FbxBoundDraw() : HostGLSurfaceTest(kSize, kSize) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        m_output.canvasStandard = CS(kSize, kSize, 1.0, 25.0f);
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
    // The red channel of the centre and of a corner pixel after a frame.
    std::array<int, 2> RenderFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kSize, kSize);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Disable(GL_CULL_FACE, nullptr);
        scene->EnableNodes(-1, 0, 0, true);
        scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        gl->ReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const auto red = [&](int x, int y) { return static_cast<int>(pixels[(y * kSize + x) * 4]); };
        return {red(kSize / 2, kSize / 2), red(1, 1)};
    }
    orvia::test::camlight::CameraViewOutput m_output;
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

} // namespace fbx_bound_draw_test
