// A Wavefront cube stored in a message, read back through the
// application's registrations and drawn for real through the scene's
// enable and render passes (camera, light, the mesh's own draw hooks), lit
// and whole, and translucent through its depth-sort tree; compared with
// reference pictures.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using namespace orvia::test::camlight;
using orvia::test::mesh::MeshFolder;

constexpr int kMeshImageWidth = 320;
constexpr int kMeshImageHeight = 180;
constexpr int kMeshImageTolerance = 8;

class MeshOnAir : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    MeshOnAir() : HostGLSurfaceTest(kMeshImageWidth, kMeshImageHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        orvia::RegisterCameraAndLightPrimitives();
        orvia::RegisterMeshPrimitives();
        m_output.canvasStandard = CS(1920, 1080, 1.0, 25.0f);
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->SetDefaultFrameBuffer(nullptr);
            m_scene.reset();
        }
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight, ptype::WavefrontObject, ptype::StudioObject}) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        orvia::SetCurrentContextType(ContextTypeWin);
        HostGLSurfaceTest::TearDown();
    }

    // A message with the cube turned to show three sides and a white light
    // above and right, stored and read back as the output plays it.
    void LoadMessageWithCube(bool translucent, const CDib* ramp = nullptr)
    {
        CSceneGraph source(true);
        CNode* light = source.GetLightNode(1);
        ASSERT_NE(light, nullptr);
        Key(light, attr::XPosition, 2.0);
        Key(light, attr::YPosition, 2.0);
        Key(light, attr::ZPosition, 1.0);
        std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
        ASSERT_TRUE(cube);
        if (translucent) {
            for (const auto& material : cube->GetModel()->materials)
                material->diffuse[3] = 0.5f;
            cube->SetBoolProperty(C3DObjectPrimitive::kDepthSortedProperty, 0, true);
        }
        if (ramp) {
            // White materials, so that the ramp shows its own colours.
            ASSERT_TRUE(cube->SetSurfaceDouble(10, 0, 0, 0xFFFFFF));
            ASSERT_TRUE(cube->SetSurfaceReference(32, 0, 0, const_cast<CDib*>(ramp)));
        }
        CNode* node = AddNode(source, cube.release(), QStringLiteral("Cube"));
        ASSERT_NE(node, nullptr);
        Key(node, attr::ZPosition, -3.0);
        Key(node, attr::XRotation, 25.0);
        Key(node, attr::YRotation, -35.0);
        const Bytes bytes = orvia::test::stream::Store([&source](CArchive& ar) { source.SerializeMessage(ar); });

        m_scene = std::make_unique<CSceneGraph>(false);
        ASSERT_EQ(orvia::test::stream::Load(bytes, [this](CArchive& ar) { m_scene->LoadScene(ar, -1); }), -1);
        m_scene->SetDefaultFrameBuffer(&m_output);
        for (CNode* n = m_scene->GetNextNode(nullptr); n; n = m_scene->GetNextNode(n))
            n->InvalidateStateCaches();
    }
    // The output's frame: the state its canvas frame sets up (lighting,
    // normals, back faces culled, depth), the enable pass (camera, then
    // lights) and the render pass.
    void RenderFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kMeshImageWidth, kMeshImageHeight);
        gl->ClearColor(0.05f, 0.05f, 0.1f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Enable(GL_NORMALIZE, nullptr);
        gl->FrontFace(GL_CCW);
        gl->Enable(GL_CULL_FACE, nullptr);
        gl->Enable(GL_LIGHTING, nullptr);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        gl->DepthMask(GL_TRUE);
        gl->DepthFunc(GL_LEQUAL);
        m_scene->EnableNodes(-1, 0, 0, true);
        m_scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
    }

    CameraViewOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    EmptySections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshOnAir, CubeFromAMessageIsLitThroughTheScenePasses)
{
    if (!Ready())
        return;
    LoadMessageWithCube(false);
    RenderFrame();
    EXPECT_EQ(m_scene->GetDrawnCount(), 1);
    const C3DObjectPrimitive* mesh = nullptr;
    for (CNode* n = m_scene->GetNextNode(nullptr); n && !mesh; n = m_scene->GetNextNode(n))
        mesh = dynamic_cast<const C3DObjectPrimitive*>(n->GetPrimitive());
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->GetVertexBuffer(), nullptr) << "made from the loaded model when first drawn";
    orvia::test::ExpectSurfaceMatchesReference("models3d/cube_from_message", kMeshImageTolerance);
    EXPECT_EQ(m_prompts.Count(), 0u);
}

TEST_F(MeshOnAir, TranslucentCubeDrawsThroughItsTree)
{
    if (!Ready())
        return;
    LoadMessageWithCube(true);
    RenderFrame();
    orvia::test::ExpectSurfaceMatchesReference("models3d/cube_translucent_from_message", kMeshImageTolerance);
}

} // namespace

namespace {

// A colour ramp on every surface of the cube, stored in the message without
// its picture and drawn again from its anchors when read.
TEST_F(MeshOnAir, ARampOnTheCubeIsDrawnAgainFromTheMessage)
{
    ASSERT_TRUE(Ready());
    AnchorRamp anchors{};
    const std::pair<int, uint32_t> corners[] = {{0, 0x0000FF}, {3, 0xFF0000}, {6, 0x00FF00}, {9, 0x00FFFF}};
    for (const auto& [index, colour] : corners) {
        anchors[static_cast<size_t>(index)].SetColor(colour);
        anchors[static_cast<size_t>(index)].alpha = 255;
        anchors[static_cast<size_t>(index)].inUse = 1;
    }
    CDib ramp;
    ASSERT_TRUE(ramp.CreateDibFromAnchor(64, 64, anchors.data(), kDrawCorners));
    LoadMessageWithCube(false, &ramp);
    RenderFrame();
    EXPECT_EQ(m_scene->GetDrawnCount(), 1);
    orvia::test::ExpectSurfaceMatchesReference("models3d/ramp_cube_from_message", kMeshImageTolerance);
}

// Pixels that show a colour rather than a grey (the ramp's colours; the
// lit white cube and the dark background are near grey).
int ColouredPixels()
{
    std::vector<GLubyte> pixels(static_cast<size_t>(kMeshImageWidth) * kMeshImageHeight * 4);
    glReadPixels(0, 0, kMeshImageWidth, kMeshImageHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int coloured = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int high = std::max({pixels[i], pixels[i + 1], pixels[i + 2]});
        const int low = std::min({pixels[i], pixels[i + 1], pixels[i + 2]});
        coloured += high - low > 60 ? 1 : 0;
    }
    return coloured;
}

// While the model's texturing is off (an effect that draws it through its
// own program, a refraction, clears it) it draws its materials without
// their textures, through its buffer and through its depth-sort tree; on
// again, the ramp shows.
TEST_F(MeshOnAir, AModelWithTexturingOffDrawsWithoutItsTextures)
{
    ASSERT_TRUE(Ready());
    AnchorRamp anchors{};
    const std::pair<int, uint32_t> corners[] = {{0, 0x0000FF}, {3, 0xFF0000}, {6, 0x00FF00}, {9, 0x00FFFF}};
    for (const auto& [index, colour] : corners) {
        anchors[static_cast<size_t>(index)].SetColor(colour);
        anchors[static_cast<size_t>(index)].alpha = 255;
        anchors[static_cast<size_t>(index)].inUse = 1;
    }
    CDib ramp;
    ASSERT_TRUE(ramp.CreateDibFromAnchor(64, 64, anchors.data(), kDrawCorners));
    LoadMessageWithCube(false, &ramp);
    CPrimitive* mesh = nullptr;
    for (CNode* n = m_scene->GetNextNode(nullptr); n && !mesh; n = m_scene->GetNextNode(n))
        mesh = dynamic_cast<C3DObjectPrimitive*>(n->GetPrimitive());
    ASSERT_NE(mesh, nullptr);
    RenderFrame();
    EXPECT_GT(ColouredPixels(), 1000) << "the ramp shows while texturing is on";
    const struct
    {
        const char* path;
        bool depthSorted;
    } cases[] = {{"its buffer", false}, {"its depth-sort tree", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        mesh->SetBoolProperty(C3DObjectPrimitive::kDepthSortedProperty, 0, c.depthSorted);
        mesh->SetTexturing(false);
        RenderFrame();
        EXPECT_EQ(ColouredPixels(), 0);
        mesh->SetTexturing(true);
        RenderFrame();
        EXPECT_GT(ColouredPixels(), 1000);
    }
}

} // namespace
