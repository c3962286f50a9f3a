// A ramp background (two side anchors and one far-edge anchor: six cells
// with two colour crossings) drawn off-screen at 640 x 360 through the host
// driver, and a flipbook of three sequence pictures made with ImageMagick
// showing the picture of its frame, compared with reference pictures
// (tests/data/objects2d/ramp_background.png, flipbook_frame.png). Set
// ORVIA_UPDATE_REFERENCES=1 to write the references anew.

#include "objects2d/ImagePrimitiveSupport.h"
#include "support/TempDir.h"
#include "objects2d/clocks/RecordBytes.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "render/TextureManager.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kTolerance = 4;

AnchorInformation Anchor(uint8_t r, uint8_t g, uint8_t b, float position)
{
    AnchorInformation a;
    a.red = r;
    a.green = g;
    a.blue = b;
    a.alpha = 255;
    a.position = position;
    a.inUse = 1;
    return a;
}

class ObjectsRenderImage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    ObjectsRenderImage() : HostGLSurfaceTest(kWidth, kHeight) {}
    void TearDown() override
    {
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
    }
};

TEST_F(ObjectsRenderImage, RampBackground)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, kWidth, kHeight);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);  // y downward, as the preview draws
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->ShadeModel(GL_SMOOTH);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);

    AnchorRamp ramp{};
    ramp[0] = Anchor(200, 30, 30, 0.0f);    // origin corner: red
    ramp[3] = Anchor(30, 30, 200, 0.0f);    // far corner: blue
    ramp[6] = Anchor(30, 200, 30, 0.0f);    // far right corner: green
    ramp[9] = Anchor(230, 230, 230, 0.0f);  // origin right corner: white
    ramp[1] = Anchor(240, 200, 0, 0.3f);    // left side at 0.3: yellow
    ramp[8] = Anchor(0, 200, 200, 0.3f);    // its opposite: cyan
    ramp[2] = Anchor(120, 0, 160, 0.7f);    // left side at 0.7: purple
    ramp[7] = Anchor(255, 120, 0, 0.7f);    // its opposite: orange
    ramp[4] = Anchor(20, 20, 20, 0.6f);     // far edge at 0.6: near black
    ramp[11] = Anchor(255, 255, 255, 0.6f); // its opposite: white
    CBackground background(CBackground::kRamp, 0u, 1.0f);
    ASSERT_EQ(background.SetRamp(ramp, 6), 6);
    background.Render(nullptr, 40.0f, 30.0f, 560.0f, 300.0f, 1);
    gl->Finish();
    orvia::test::ExpectSurfaceMatchesReference("objects2d/ramp_background", kTolerance);
}

// Draws image 4 of the looping three-picture book `flipbook` (on its own
// counter through pauses: the second picture, yellow) in `scene`.
void DrawFourthFlipbookImage(CSceneGraph& scene, CFlipbookPrimitive& flipbook)
{
    flipbook.Enable(0);
    flipbook.SetIgnorePauses(true);
    flipbook.SetCounter(4.0f);
    ASSERT_EQ(flipbook.FrameToImageIndex(4), 1);
    scene.Render(-1, 0, 0, 0, false);
    GL(ContextTypeCurrent)->Finish();
    EXPECT_EQ(scene.GetDrawnCount(), 1);
    EXPECT_GT(flipbook.ImageByKey(1)->m_dQuadWidth, 0.0);
}

// The view the flipbook is drawn in: two units in front of a 45 degree
// camera, on dark grey.
void SetUpFlipbookView()
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, kWidth, kHeight);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Perspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Translatef(0.0f, 0.0f, -2.0f);
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->ClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

// Three gradient pictures spin_01.png to spin_03.png in `dir`; the prefix.
std::string MakeSpinPictures(const orvia::test::TempDir& dir)
{
    const std::string prefix = dir.file("spin_");
    const char* const colours[] = {"red", "yellow", "blue"};
    for (int i = 0; i < 3; ++i) {
        const std::string command = "convert -size 64x32 gradient:white-" + std::string(colours[i]) + " '" + prefix
            + "0" + std::to_string(i + 1) + ".png' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    return prefix;
}

TEST_F(ObjectsRenderImage, FlipbookFrame)
{
    orvia::test::TempDir dir;
    orvia::test::TestImageHost host;
    const std::string prefix = MakeSpinPictures(dir);
    SetUpFlipbookView();
    CSceneGraph scene(false);
    scene.SetOrderFlag(0, false);
    orvia::test::FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    auto* flipbook = new CFlipbookPrimitive();
    auto* node = new CNode(flipbook, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(flipbook->LoadSequence(QString::fromStdString(prefix), QStringLiteral("png"), 1, 3, 2));
    DrawFourthFlipbookImage(scene, *flipbook);
    orvia::test::ExpectSurfaceMatchesReference("objects2d/flipbook_frame", kTolerance);
    scene.SetDefaultFrameBuffer(nullptr);
}

// A flipbook read from its record shows the same frame after the scene the
// pictures were loaded in is gone, their files are removed and the message
// load has ended with the purge of unused pictures: its images gave up
// their own copies of the pixels but kept their pool pictures.
TEST_F(ObjectsRenderImage, FlipbookFrameAfterItsRecordIsRead)
{
    orvia::test::TempDir dir;
    orvia::test::TestImageHost host;
    const std::string prefix = MakeSpinPictures(dir);
    SetUpFlipbookView();
    CSceneGraph scene(false);
    scene.SetOrderFlag(0, false);
    orvia::test::FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    auto* flipbook = new CFlipbookPrimitive();
    ASSERT_GE(scene.AddLink(new CNode(flipbook, &scene, true), nullptr, -1, true), 0);
    {
        CSceneGraph source(false);
        auto* stored = new CFlipbookPrimitive();
        ASSERT_GE(source.AddLink(new CNode(stored, &source, true), nullptr, -1, true), 0);
        ASSERT_TRUE(stored->LoadSequence(QString::fromStdString(prefix), QStringLiteral("png"), 1, 3, 2));
        const orvia::test::RecordBytes bytes = orvia::test::StoreWith([&](CArchive& ar) { stored->Serialize(ar); });
        orvia::test::LoadWith(bytes, [&](CArchive& ar) { flipbook->Serialize(ar); });
    }
    // The message carries the pictures: the files are not needed any more.
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(std::remove((prefix + "0" + std::to_string(i) + ".png").c_str()), 0) << i;
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    ASSERT_EQ(flipbook->GetFrameCount(), 3);
    for (int32_t key = 0; key < 3; ++key) {
        EXPECT_EQ(flipbook->ImageByKey(key)->m_pPixels, nullptr) << key;
        EXPECT_EQ(flipbook->ImageByKey(key)->m_pSavedPixels, nullptr) << key;
    }
    DrawFourthFlipbookImage(scene, *flipbook);
    orvia::test::ExpectSurfaceMatchesReference("objects2d/flipbook_frame", kTolerance);
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
