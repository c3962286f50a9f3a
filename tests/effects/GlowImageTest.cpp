// Pictures of the glow on llvmpipe (64 x 64): a white square drawn by its
// primitive with a glow after it, at softness 0 (the unblurred object
// added) and 20 (40 passes, an 80-pixel margin); in a picking pass the glow
// draws nothing of its own.

#include "EffectGLTestSupport.h"

#include "effects/glow/GLGlowShader.h"
#include "platform/gl/GLHeaders.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/ReferenceImage.h"

#include <memory>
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
