// Pictures of the glow on llvmpipe (64 x 64): a white square drawn by its
// primitive with a glow after it, at softness 0 (the unblurred object
// added) and 20 (40 passes, an 80-pixel margin); in a picking pass the glow
// draws nothing of its own; a 3D text template's one halo around its glyphs.

#include "EffectGLTestSupport.h"

#include "effects/glow/GLGlowShader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/template/Template3D.h"

#include <memory>
#include <vector>
#include <string>

namespace {

using orvia::test::effects::EffectGLTest;

// A white square in the middle of the picture.
class SquarePrimitive : public CPrimitive
{
public:
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        ++renders;
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-0.25f, -0.25f);
        glVertex2f(0.25f, -0.25f);
        glVertex2f(0.25f, 0.25f);
        glVertex2f(-0.25f, 0.25f);
        glEnd();
    }
    int renders = 0;
};

class GlowImages : public EffectGLTest
{
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        square = new SquarePrimitive;
        node = new CNode(square, nullptr, true);
        node->AddRef();
        auto glow = std::make_unique<CGLGlowShader>(square);
        ASSERT_TRUE(glow->Initialize());
        this->glow = glow.get();
        square->InsertObjectEffect(std::move(glow), -1);
        SetUpView();
    }
    // The view of the current context.
    static void SetUpView()
    {
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
    }
    void TearDown() override
    {
        if (node) {
            node->Release();
        }
        EffectGLTest::TearDown();
    }
    void DrawFrame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const int32_t frame = 0;
        square->Draw(nullptr, &frame, 0);
        glFinish();
    }

    CNode* node = nullptr;
    SquarePrimitive* square = nullptr;
    CGLGlowShader* glow = nullptr;
};

TEST_F(GlowImages, SoftnessZeroAndTwenty)
{
    glow->SetColour(0.0f, 0.5f, 1.0f);
    for (const int32_t softness : {0, 20}) {
        glow->SetSoftness(softness);
        glow->SetKey(CGLGlowShader::kAllGroups);
        DrawFrame();
        orvia::test::ExpectSurfaceMatchesReference("effects/glow-softness-" + std::to_string(softness), 2);
    }
}

// A glow set up in one context (the canvas's) draws its halo in another (an
// output's, on its play thread): its blur buffers belong to the context that
// made them and are made again in the one that draws, also after the output
// let go of the effect's resources there.
TEST_F(GlowImages, AGlowSetUpInOneContextDrawsItsHaloInAnother)
{
    glow->SetColour(0.0f, 0.5f, 1.0f);
    glow->SetSoftness(20);
    glow->SetKey(CGLGlowShader::kAllGroups);
    DrawFrame();
    orvia::EglContext* canvas = orvia::EglContext::Current();
    ASSERT_NE(canvas, nullptr);
    orvia::test::LogCapture log;
    std::string error;
    std::unique_ptr<orvia::EglContext> output = orvia::EglContext::Create(64, 64, {}, &error);
    ASSERT_NE(output, nullptr) << error;
    ASSERT_TRUE(output->MakeCurrent());
    SetUpView();
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "after the output let go of the effect's resources" : "its first draw there");
        if (released) {
            square->ReleaseEffectResources();
        }
        DrawFrame();
        orvia::test::ExpectSurfaceMatchesReference("effects/glow-softness-20", 2);
    }
    // Its buffers were made in the output's context, at its first draw there
    // and again after the release (a driver need not share frame-buffer
    // objects between contexts, so the picture alone cannot tell).
    const std::vector<std::string> lines = log.Lines("FBO");
    EXPECT_EQ(orvia::test::effects::BuffersMadeIn(lines, "Glow[1] - ", output.get()), 2u);
    EXPECT_EQ(orvia::test::effects::BuffersMadeIn(lines, "Glow[2] - ", output.get()), 2u);
    // What it made in the output's context goes there.
    square->ReleaseEffectResources();
    output->DoneCurrent();
    ASSERT_TRUE(canvas->MakeCurrent());
}

TEST_F(GlowImages, NoKeyNoHaloAndPickingDrawsNone)
{
    DrawFrame();
    EXPECT_EQ(square->renders, 1); // no key yet: the object alone
    glow->SetKey(CGLGlowShader::kAllGroups);
    DrawFrame();
    EXPECT_EQ(square->renders, 3); // the object and the object into the glow buffer
    GLuint hits[64] = {};
    glSelectBuffer(64, hits);
    glRenderMode(GL_SELECT);
    DrawFrame();
    glRenderMode(GL_RENDER);
    EXPECT_EQ(square->renders, 4);
}

} // namespace

namespace {

// A 3D text template of two glyphs with a glow, drawn by its scene: the
// template draws nothing of its own, so the halo comes from its glyphs, one
// halo for the whole template.
class TemplateGlowImages : public EffectGLTest
{
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        scene.SetDefaultFrameBuffer(&output);
        headline = new C3DTemplate;
        node = new CNode(headline, &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 Hi}");
        ASSERT_GT(node->GetChildCount(), 0);
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, -0.5, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, -0.3, 0, 0, nullptr, false));
        ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, -6.0, 0, 0, nullptr, false));
        auto glow = std::make_unique<CGLGlowShader>(headline);
        ASSERT_TRUE(glow->Initialize());
        this->glow = glow.get();
        headline->InsertObjectEffect(std::move(glow), -1);
    }
    void TearDown() override
    {
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        EffectGLTest::TearDown();
    }
    void DrawFrame()
    {
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.25, 0.25, -0.25, 0.25, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.Render(-1, 0, 0, 0, false);
        glFinish();
    }

    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
    C3DTemplate* headline = nullptr;
    CNode* node = nullptr;
    CGLGlowShader* glow = nullptr;
};

TEST_F(TemplateGlowImages, OneHaloFromTheGlyphs)
{
    glow->SetColour(1.0f, 0.5f, 0.0f);
    glow->SetSoftness(12);
    glow->SetKey(CGLGlowShader::kAllGroups);
    DrawFrame();
    orvia::test::ExpectSurfaceMatchesReference("effects/glow-template", 3);
}

} // namespace
