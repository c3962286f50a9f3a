// The depth-stencil watch: a call that may write depth or stencil moves the
// process's count on, and the watched call still reaches the driver.

#include "EglTestSupport.h"

#include "platform/egl/DepthStencilWrites.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/GLProc.h"

#include <functional>

namespace orvia::test {
namespace {

constexpr int kDepthStencilTestSize = 8;

class DepthStencilWritesTest : public EglTest
{
protected:
    void SetUp() override
    {
        EglTest::SetUp();
        if (HasFatalFailure())
            return;
        context = MakeContext(kDepthStencilTestSize, kDepthStencilTestSize);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->MakeCurrent());
    }
    void TearDown() override
    {
        if (context) {
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_STENCIL_TEST);
            while (glGetError() != GL_NO_ERROR) {
            }
            context->DoneCurrent();
        }
        EglTest::TearDown();
    }

    static bool MovesEpoch(const std::function<void()>& call)
    {
        const uint64_t before = DepthStencilWrites::Epoch();
        call();
        return DepthStencilWrites::Epoch() != before;
    }

    std::unique_ptr<EglContext> context;
};

struct DepthStencilCallCase
{
    const char* what;
    std::function<void()> call;
    bool mayWrite;
};

TEST_F(DepthStencilWritesTest, EachCallThatMayWriteDepthOrStencilMovesTheCount)
{
    using ClearBuffer = PFNGLCLEARBUFFERFVPROC;
    static const GLfloat depth[1] = {0.5f};
    const std::vector<DepthStencilCallCase> cases = {
        {"glEnable of the depth test", [] { glEnable(GL_DEPTH_TEST); }, true},
        {"glEnable of blending", [] { glEnable(GL_BLEND); }, false},
        {"depth glClearBufferfv (loader)", [] { GetGLProcAs<ClearBuffer>("glClearBufferfv")(GL_DEPTH, 0, depth); },
         true},
        {"colour glClearBufferfv (loader)", [] { GetGLProcAs<ClearBuffer>("glClearBufferfv")(GL_COLOR, 0, depth); },
         false},
        {"depth blit (process table)",
         [] { ProcessGL().BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_DEPTH_BUFFER_BIT, GL_NEAREST); }, true},
        {"colour blit (process table)",
         [] { ProcessGL().BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST); }, false},
    };
    for (const DepthStencilCallCase& c : cases)
        EXPECT_EQ(MovesEpoch(c.call), c.mayWrite) << c.what;
}

TEST_F(DepthStencilWritesTest, AWatchedCallReachesTheDriver)
{
    glEnable(GL_STENCIL_TEST);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_TRUE(DepthStencilWrites::TestsEnabled());
    glDisable(GL_STENCIL_TEST);
    EXPECT_FALSE(DepthStencilWrites::TestsEnabled());
}

TEST_F(DepthStencilWritesTest, TheProcessTableHandsOutTheWatchedEntries)
{
    EXPECT_EQ(reinterpret_cast<GLProc>(ProcessGL().BlitFramebuffer), GetGLProc("glBlitFramebuffer"));
    EXPECT_EQ(reinterpret_cast<GLProc>(ProcessGL().CopyImageSubData), GetGLProc("glCopyImageSubData"));
    EXPECT_NE(reinterpret_cast<GLProc>(ProcessGL().BlitFramebuffer), GetDriverGLProc("glBlitFramebuffer"));
}

} // namespace
} // namespace orvia::test
