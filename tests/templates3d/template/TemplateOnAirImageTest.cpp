// Reference pictures of 3D templates on air on llvmpipe (128 x 64), drawn
// by the scene's render pass through their text manager and batched
// buffer: a crawl at frames 0, 60 and 120 (both fields of each), a roll,
// a type-on partway through its first line, and one held at the pause at
// its first paragraph end. The frame of the crawl
// clips what lies outside it. ORVIA_UPDATE_REFERENCES=1 writes them anew
// (tests/data/templates3d/).

#include "templates3d/Templates3dTestSupport.h"

#include "gl/GlewContext.h"
#include "gl/TGLMatrix.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {
namespace {

constexpr int kOnAirWidth = 128;
constexpr int kOnAirHeight = 64;
constexpr int kOnAirTolerance = 8;
constexpr double kOnAirHalfWidth = 1.1;
constexpr double kOnAirHalfHeight = 0.55;
constexpr uint32_t kOnAirSceneRunning = 0x4u;
constexpr double kOnAirWorldPerPixel = 0.004;

class OnAirImageCamera : public TestPrimitive, public ICameraRole
{
public:
    OnAirImageCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-kOnAirHalfWidth, kOnAirHalfWidth, -kOnAirHalfHeight, kOnAirHalfHeight, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class TemplateOnAirImages : public HostGLSurfaceTest<>
{
protected:
    TemplateOnAirImages() : HostGLSurfaceTest<>(kOnAirWidth, kOnAirHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        m_output.canvasStandard = CS::ForSize(kOnAirWidth, kOnAirHeight);
        m_output.fieldPlay = true;
        m_output.fieldOneFirst = true;
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new OnAirImageCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetEndFrame(600, false, false));
        m_template->SetWorldPerPixel(kOnAirWorldPerPixel);
        m_template->Editor().SetBox(-1.5, 1.5, 0.6, -0.6);
        m_template->Editor().SetFrameRate(30.0f);
        m_template->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
    }
    void TearDown() override
    {
        MessageQueue::ForCurrentThread()->DispatchAvailable();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest<>::TearDown();
    }
    void Parse(const std::string& body)
    {
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 " + body + "}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
    }
    C3DTextMgr& GoOnAir(int32_t mode, double rate)
    {
        m_template->Editor().SetRate(rate);
        m_template->SetAnimationMode(mode);
        m_scene.SetPlayStateWord(kOnAirSceneRunning);
        m_template->Enable(1);
        return *m_template->GetTextManager();
    }
    // One field as the output draws it.
    void DrawField(int32_t frame, int32_t field)
    {
        glViewport(0, 0, kOnAirWidth, kOnAirHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-kOnAirHalfWidth, kOnAirHalfWidth, -kOnAirHalfHeight, kOnAirHalfHeight, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene.Render(-1, frame, field, 0, false);
        glFinish();
    }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(TemplateOnAirImages, ACrawlAtFrames0_60And120InBothFields)
{
    Parse("Crawl news");
    GoOnAir(C3DTemplateEditor::kCrawl, 0.01);
    for (int32_t frame = 0; frame <= 120; ++frame) {
        for (int32_t field : {1, 2}) {
            DrawField(frame, field);
            if (frame % 60 != 0)
                continue;
            SCOPED_TRACE(frame * 10 + field);
            ExpectSurfaceMatchesReference("templates3d/onair_crawl_f" + std::to_string(frame) + "_" + std::to_string(field),
                                          kOnAirTolerance);
        }
    }
    ASSERT_NE(m_template->GetVBO(), nullptr);
    EXPECT_EQ(m_template->GetVBO()->GetUploadCount(), 1) << "built once, moved every field";
}

TEST_F(TemplateOnAirImages, ARollAtFrame40)
{
    Parse("Roll up");
    GoOnAir(C3DTemplateEditor::kRoll, 0.01);
    for (int32_t frame = 0; frame <= 40; ++frame) {
        for (int32_t field : {1, 2})
            DrawField(frame, field);
    }
    ExpectSurfaceMatchesReference("templates3d/onair_roll_f40", kOnAirTolerance);
}

TEST_F(TemplateOnAirImages, ATypeOnPartway)
{
    // Ten steps a second at 30 frames: three frames a step; by frame 9 the
    // first three letters show and the fourth fades in.
    Parse("Type\\par on");
    m_template->Editor().SetOption(C3DTemplateEditor::kFadeIn, 1);
    C3DTextMgr& manager = GoOnAir(C3DTemplateEditor::kTypeOn, 10.0);
    for (int32_t frame = 0; frame <= 10; ++frame) {
        for (int32_t field : {1, 2})
            DrawField(frame, field);
    }
    ASSERT_NE(manager.GetRenderUnit(0), nullptr);
    ExpectSurfaceMatchesReference("templates3d/onair_typeon_partway", kOnAirTolerance);
}

TEST_F(TemplateOnAirImages, ATypeOnHeldAtItsPause)
{
    // A type-on with its own (frozen) rate that pauses at its paragraph
    // ends waits at its start until the operator's take (here at frame 1);
    // then it types three frames a step until the first paragraph has ended
    // and waits again: the frames the output goes on drawing show the first
    // line and nothing of the second.
    Parse("Type\\par on");
    ASSERT_TRUE(m_node->SetPause(0, C3DTemplateEditor::kPauseAtParagraphEnds, CTransformationPlayState::kPauseTake, 0));
    GoOnAir(C3DTemplateEditor::kTypeOn, 10.0);
    CTransformation* transformation = m_node->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    for (int32_t field : {1, 2})
        DrawField(0, field);
    EXPECT_TRUE(transformation->IsPaused()) << "waits for the take";
    EXPECT_EQ(m_scene.GetPausedNode(), m_node);
    transformation->GetPlayState().RequestContinue();
    ASSERT_TRUE(transformation->CheckPauseRelease(1, 0));
    int32_t pausedAt = -1;
    for (int32_t frame = 1; frame <= 40; ++frame) {
        for (int32_t field : {1, 2})
            DrawField(frame, field);
        if (pausedAt < 0 && transformation->IsPaused())
            pausedAt = frame;
    }
    // Four steps of three frames and the paragraph end's own frame.
    EXPECT_EQ(pausedAt, 13);
    EXPECT_EQ(m_scene.GetPausedNode(), m_node);
    ExpectSurfaceMatchesReference("templates3d/onair_typeon_held", kOnAirTolerance);
}

} // namespace
} // namespace orvia::test
