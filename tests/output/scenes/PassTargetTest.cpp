// Render flag 0x4: each pass of the render loop draws its items into the
// compositor's pass target and then over the frame through the frame's
// stencil. Real pixels: the frame is the one drawn without the flag, each
// item starts from a clear stencil in the target, and the target is made
// once per frame size and released with the buffer's other GL resources.

#include "../EglTestSupport.h"
#include "output/playout/PlayoutTestSupport.h"

#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvia::CFrameBufferObject;
using orvia::CPlayItem;
using orvia::CSceneManager;

constexpr int kPassSide = 16;

void FillQuad(float right)
{
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(right, -1.0f);
    glVertex2f(right, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

// An output with two items a pass: the first fills the frame red in field
// 2, green in field 1 and blue in a whole frame, and marks the stencil
// where it drew; the second draws the left half white where the stencil
// is not marked, so it is seen only when each item starts from a clear
// stencil. Notes the frame-buffer object each item draws into.
class PassColourOutput : public orvia::test::TimedOutput
{
public:
    explicit PassColourOutput(uint32_t standard) : TimedOutput(standard, {30000, 1001}, 100) {}
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        drawnInto.push_back(static_cast<GLuint>(bound));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        if (m_calls++ % 2 == 0) {
            glColor4f(field == 2 ? 1.0f : 0.0f, field == 1 ? 1.0f : 0.0f, field == 0 ? 1.0f : 0.0f, 1.0f);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            FillQuad(1.0f);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            FillQuad(0.0f);
        }
        return TimedOutput::RenderItem(item, frame, field, firstPass);
    }

    std::vector<GLuint> drawnInto;

private:
    int m_calls = 0;
};

// A frame of the output drawn into a target of its own.
struct DrawnFrame
{
    std::vector<uint8_t> pixels;
    GLuint target = 0;
};

class PassTarget : public orvia::test::EglFixture
{
protected:
    // Adds the two items to the output's play map.
    static std::vector<CPlayItem*> TwoItems(PassColourOutput& fb)
    {
        std::vector<CPlayItem*> items{orvia::test::NewPlayItem(), orvia::test::NewPlayItem()};
        for (CPlayItem* item : items) {
            EXPECT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
        }
        return items;
    }

    static DrawnFrame Draw(PassColourOutput& fb, const std::vector<CPlayItem*>& items, uint32_t flags,
                           int side = kPassSide)
    {
        CFrameBufferObject target;
        EXPECT_TRUE(target.CreateWithSize(side, side, CFrameBufferObject::kCanvasFlags));
        EXPECT_TRUE(target.Bind());
        glViewport(0, 0, side, side);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // The test the field mask leaves for the items.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, 128, 0xFF);
        fb.GetOutputSceneManager()->RenderFrame(side, side, nullptr, GL_RGBA, flags, nullptr, &items);
        DrawnFrame frame;
        frame.target = target.GetFramebufferName();
        frame.pixels.resize(static_cast<size_t>(side * side * 4));
        EXPECT_TRUE(target.ReadPixels(0, 0, side, side, GL_RGBA, frame.pixels.data()));
        target.Unbind();
        return frame;
    }

    // The colour of column x of each row from the bottom ('r', 'g', 'b',
    // 'w', or '?').
    static std::string Column(const DrawnFrame& frame, int x)
    {
        std::string colours;
        for (int y = 0; y < kPassSide; ++y) {
            const uint8_t* p = &frame.pixels[static_cast<size_t>((y * kPassSide + x) * 4)];
            const bool r = p[0] > 200;
            const bool g = p[1] > 200;
            const bool b = p[2] > 200;
            colours += r && g && b ? 'w' : r && !g && !b ? 'r' : g && !r && !b ? 'g' : b && !r && !g ? 'b' : '?';
        }
        return colours;
    }
};

TEST_F(PassTarget, AFrameDrawnThroughThePassTargetIsTheFrameDrawnWithout)
{
    ORVIA_START_GL_OR_SKIP(kPassSide, kPassSide);
    const struct
    {
        uint32_t standard;
        uint32_t flags;
        const char* right;
    } cases[] = {
        {orvia::test::kStandard1080i, 0, "grgrgrgrgrgrgrgr"},
        {orvia::test::kStandard1080i, CSceneManager::kRenderSwapFields, "rgrgrgrgrgrgrgrg"},
        {orvia::test::kStandard720p, 0, "bbbbbbbbbbbbbbbb"},
        // A target its owner cleared: the first item takes its stencil as
        // it is, the second still starts from a clear one.
        {orvia::test::kStandard720p, CSceneManager::kRenderTargetCleared, "bbbbbbbbbbbbbbbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.standard << " flags " << c.flags);
        PassColourOutput direct(c.standard);
        const DrawnFrame without = Draw(direct, TwoItems(direct), c.flags);
        PassColourOutput through(c.standard);
        const DrawnFrame with = Draw(through, TwoItems(through), c.flags | CSceneManager::kRenderOffscreen);
        EXPECT_EQ(Column(with, kPassSide - 1), c.right);
        EXPECT_EQ(Column(with, 0), std::string(kPassSide, 'w'));
        EXPECT_EQ(with.pixels, without.pixels);
        // Each item drew into the pass target, not into the frame.
        ASSERT_NE(through.GetPassTarget(), nullptr);
        const GLuint pass = through.GetPassTarget()->GetFramebufferName();
        EXPECT_EQ(through.drawnInto, std::vector<GLuint>(through.drawnInto.size(), pass));
        EXPECT_EQ(direct.drawnInto, std::vector<GLuint>(direct.drawnInto.size(), without.target));
        EXPECT_EQ(direct.GetPassTarget(), nullptr);
    }
}

TEST_F(PassTarget, IsMadeOncePerFrameSizeAndReleasedWithTheBuffersGLResources)
{
    ORVIA_START_GL_OR_SKIP(kPassSide, kPassSide);
    PassColourOutput fb(orvia::test::kStandard1080i);
    const std::vector<CPlayItem*> items = TwoItems(fb);
    Draw(fb, items, CSceneManager::kRenderOffscreen);
    CFrameBufferObject* made = fb.GetPassTarget();
    ASSERT_NE(made, nullptr);
    const GLuint name = made->GetFramebufferName();
    Draw(fb, items, CSceneManager::kRenderOffscreen);
    EXPECT_EQ(fb.GetPassTarget(), made);
    EXPECT_EQ(fb.GetPassTarget()->GetFramebufferName(), name);
    EXPECT_TRUE(fb.GetPassTarget()->HasSize(kPassSide, kPassSide));
    // A frame of another size gets a target of its size.
    Draw(fb, items, CSceneManager::kRenderOffscreen, kPassSide / 2);
    ASSERT_NE(fb.GetPassTarget(), nullptr);
    EXPECT_TRUE(fb.GetPassTarget()->HasSize(kPassSide / 2, kPassSide / 2));
    const GLuint resized = fb.GetPassTarget()->GetFramebufferName();
    ASSERT_TRUE(fb.ReleaseGLResources());
    EXPECT_EQ(fb.GetPassTarget(), nullptr);
    const auto isFramebuffer = orvia::GetGLProcAs<PFNGLISFRAMEBUFFERPROC>("glIsFramebuffer");
    EXPECT_FALSE(isFramebuffer(resized));
}

// Without a current context no target can be made: the items draw into the
// frame as they do without the flag.
TEST(PassTargetFallback, WithoutAContextTheItemsDrawIntoTheFrame)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard1080i, {30000, 1001}, 100);
    CPlayItem* item = orvia::test::NewPlayItem();
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
    std::vector<CPlayItem*> items{item};
    fb.GetOutputSceneManager()->RenderFrame(kPassSide, kPassSide, nullptr, GL_RGBA, CSceneManager::kRenderOffscreen,
                                            nullptr, &items);
    EXPECT_EQ(fb.Fields(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(fb.GetPassTarget(), nullptr);
}

// The canvas's frames compose through a pass target of their own, kept apart
// from the output's and released with the buffer's GL resources as well.
TEST_F(PassTarget, TheCanvasFramesHaveTheirOwnTargetReleasedWithTheBuffersGLResources)
{
    ORVIA_START_GL_OR_SKIP(kPassSide, kPassSide);
    PassColourOutput fb(orvia::test::kStandard1080i);
    CSceneManager* canvas = fb.GetCanvasSceneManager();
    ASSERT_NE(canvas, nullptr);
    CPlayItem* item = orvia::test::NewPlayItem();
    ASSERT_GE(canvas->AddScene(item, 0x2, true), 0);
    const std::vector<CPlayItem*> items{item};
    CFrameBufferObject frame;
    ASSERT_TRUE(frame.CreateWithSize(kPassSide, kPassSide, CFrameBufferObject::kCanvasFlags));
    ASSERT_TRUE(frame.Bind());
    canvas->RenderFrame(kPassSide, kPassSide, nullptr, GL_RGBA, CSceneManager::kRenderOffscreen, nullptr, &items);
    frame.Unbind();
    CFrameBufferObject* own = canvas->GetPassTarget();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(fb.GetPassTarget(), nullptr) << "the output drew nothing through a target";
    EXPECT_EQ(fb.drawnInto, std::vector<GLuint>(fb.drawnInto.size(), own->GetFramebufferName()));
    const GLuint name = own->GetFramebufferName();
    ASSERT_TRUE(fb.ReleaseGLResources());
    EXPECT_EQ(canvas->GetPassTarget(), nullptr);
    const auto isFramebuffer = orvia::GetGLProcAs<PFNGLISFRAMEBUFFERPROC>("glIsFramebuffer");
    EXPECT_FALSE(isFramebuffer(name));
}

} // namespace
