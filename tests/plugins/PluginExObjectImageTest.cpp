// The test box of the object library (tests/support/plugins/
// TestObjectLibrary.cpp) drawn for real through the host driver in the
// state the canvas and the outputs draw scenes in (depth test and face
// culling off): its "Front" surface of one colour seen from the front, in
// front of the back face that "Sides", drawn after it, holds; and the back
// face's picture of four squares seen from behind. Held to
// tests/data/plugins/box_front.png and box_back.png
// (ORVIA_UPDATE_REFERENCES=1 writes them anew).

#include "support/plugins/ObjectLibraryFixture.h"

#include "gl/CGL.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;
namespace layerkind = orvia::plugins::layerkind;

constexpr int kBoxImageSide = 64;
constexpr int kBoxImageTolerance = 3;
constexpr uint32_t kBoxFrontColour = 0x000000FF; // red, as the surface stores it
constexpr int kBoxPictureSide = 8;

class PluginExObjectImage : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    PluginExObjectImage() : HostGLSurfaceTest(kBoxImageSide, kBoxImageSide) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        // The entries beyond OpenGL 1.1 (the texture units among them).
        const CGLFunctionTable* entries = CGLFunctionTable::Load();
        ASSERT_NE(entries, nullptr);
        glewSetContext(entries);
        m_folder = m_temp.path() + "/Plugins";
        std::filesystem::create_directories(m_folder);
        const std::string library = m_folder + "/object_box.so";
        std::filesystem::copy_file(orvia::test::buildDir() + "/tests/testobjects/object_box.so", library,
                                   std::filesystem::copy_options::overwrite_existing);
        m_manager = std::make_unique<orvia::plugins::CPluginExObjManager>(m_folder);
        ASSERT_TRUE(m_manager->LoadObjectLibrary(QString::fromStdString(library)));
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_node = m_manager->MakePluginObject(m_scene, QStringLiteral("Test Box"));
        ASSERT_NE(m_node, nullptr);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_box = dynamic_cast<CPluginExObject*>(m_node->GetPrimitive());
        ASSERT_NE(m_box, nullptr);
        m_box->Materials().AddMaterial(0, "Front")->diffuse = kBoxFrontColour;
        CSurfaceInfo* sides = m_box->Materials().AddMaterial(1, "Sides");
        sides->kind = layerkind::Embedded;
        sides->fileName = QStringLiteral("squares");
        sides->textureMode = orvia::plugins::texturemode::Replace;
        sides->pixels = FourSquares();
        ASSERT_TRUE(m_box->Materials().LoadTextures(nullptr, 0));
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        glewSetContext(nullptr);
        HostGLSurfaceTest::TearDown();
    }

    // Blue, green, white and yellow squares, bottom-up rows of BGRA.
    static std::shared_ptr<orvia::plugins::LayerPixels> FourSquares()
    {
        const std::array<std::array<uint8_t, 4>, 4> squares = {{
            {0xFF, 0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0xFF, 0xFF, 0xFF},
        }};
        auto pixels = std::make_shared<orvia::plugins::LayerPixels>();
        pixels->width = kBoxPictureSide;
        pixels->height = kBoxPictureSide;
        for (int y = 0; y < kBoxPictureSide; ++y) {
            for (int x = 0; x < kBoxPictureSide; ++x) {
                const auto& square = squares[(y < kBoxPictureSide / 2 ? 0 : 2) + (x < kBoxPictureSide / 2 ? 0 : 1)];
                pixels->bytes.insert(pixels->bytes.end(), square.begin(), square.end());
            }
        }
        return pixels;
    }

    // The box turned by `yRotation` about its vertical axis, seen along -z
    // through a parallel projection, in the outputs' scene state.
    orvia::Image Draw(double yRotation)
    {
        m_node->SetKeyFrame(orvia::attr::YRotation, m_node->GetStartFrame(), yRotation, -1, 0, nullptr, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kBoxImageSide, kBoxImageSide);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Ortho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The canvas's and the outputs' scene state: depth buffer cleared,
        // depth test and face culling off.
        gl->Disable(GL_CULL_FACE, nullptr);
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->DepthFunc(GL_LESS);
        gl->DepthMask(GL_TRUE);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene.Render(-1, m_node->GetStartFrame(), 0, 0, false);
        gl->Finish();
        orvia::Image image;
        std::string error;
        EXPECT_TRUE(orvia::FrameReadback::ReadSurface(&image, &error)) << error;
        return image;
    }

    orvia::test::TempDir m_temp;
    std::string m_folder;
    std::unique_ptr<orvia::plugins::CPluginExObjManager> m_manager;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    CPluginExObject* m_box = nullptr;
};

TEST_F(PluginExObjectImage, TheFrontSurfaceFacesTheViewer)
{
    if (!Ready())
        return;
    const orvia::Image image = Draw(0.0);
    ASSERT_EQ(image.width, kBoxImageSide);
    // "Sides", drawn after "Front", holds the back face behind it.
    EXPECT_EQ(image.PixelRGBA(kBoxImageSide / 2, kBoxImageSide / 2) & 0xFFFFFF00u, 0xFF000000u)
        << "the middle shows the red front";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the scene's state as it was";
    orvia::test::ExpectImageMatchesReference(image, "plugins/box_front", kBoxImageTolerance);
}

TEST_F(PluginExObjectImage, APictureSurfaceShowsItsPictureNotItsAverage)
{
    if (!Ready())
        return;
    const orvia::Image image = Draw(180.0);
    ASSERT_EQ(image.width, kBoxImageSide);
    // The back face (2 x 1 in the 4 x 4 view) in the middle: one square in
    // each quarter of it.
    std::set<uint32_t> colours;
    for (const int y : {kBoxImageSide * 7 / 16, kBoxImageSide * 9 / 16})
        for (const int x : {kBoxImageSide * 3 / 8, kBoxImageSide * 5 / 8})
            colours.insert(image.PixelRGBA(x, y) & 0xFFFFFF00u);
    EXPECT_EQ(colours, (std::set<uint32_t>{0x0000FF00u, 0x00FF0000u, 0xFFFFFF00u, 0xFFFF0000u}));
    orvia::test::ExpectImageMatchesReference(image, "plugins/box_back", kBoxImageTolerance);
}

} // namespace
