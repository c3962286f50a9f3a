// The colour watch: which calls a thread makes count as colour writes, and
// when a box that was cleared is still known to be clear.

#include "EglTestSupport.h"

#include "platform/egl/ColourWrites.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/GLProc.h"

#include <functional>
#include <thread>

namespace orvia::test {
namespace {

constexpr int kSize = 16;
const ColourWrites::Box kWhole{0, 0, kSize, kSize};
const ColourWrites::Target kTarget{1, GL_RGBA8, GL_RGBA};

class ColourWritesTest : public EglTest
{
protected:
    void SetUp() override
    {
        EglTest::SetUp();
        if (HasFatalFailure())
            return;
        context = MakeContext(kSize, kSize);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->MakeCurrent());
    }
    void TearDown() override
    {
        if (context) {
            while (glGetError() != GL_NO_ERROR) {
            }
            context->DoneCurrent();
        }
        EglTest::TearDown();
    }

    // Whether `call` moves the calling thread's count on.
    static bool Counts(const std::function<void()>& call)
    {
        const uint64_t before = ColourWrites::Epoch();
        call();
        return ColourWrites::Epoch() != before;
    }

    std::unique_ptr<EglContext> context;
};

struct CallCase
{
    const char* what;
    std::function<void()> call;
    bool writesColour;
};

// The calls through the program's own 1.x entries and those the loader
// hands out for the later names, each as the program makes it.
std::vector<CallCase> Calls()
{
    using DrawRange = PFNGLDRAWRANGEELEMENTSPROC;
    using Blit = PFNGLBLITFRAMEBUFFERPROC;
    using ClearBuffer = PFNGLCLEARBUFFERFVPROC;
    using Instanced = PFNGLDRAWARRAYSINSTANCEDPROC;
    static const GLushort indices[3] = {0, 1, 2};
    static const GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLubyte bitmap[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    return {
        {"immediate mode", [] { glBegin(GL_TRIANGLES); glEnd(); }, true},
        {"glDrawArrays", [] { glDrawArrays(GL_TRIANGLES, 0, 0); }, true},
        {"glDrawElements", [] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, indices); }, true},
        {"glRectf", [] { glRectf(0.0f, 0.0f, 1.0f, 1.0f); }, true},
        {"glBitmap", [] { glBitmap(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, bitmap); }, true},
        {"colour glClear", [] { glClear(GL_COLOR_BUFFER_BIT); }, true},
        {"glCopyPixels of colour", [] { glCopyPixels(0, 0, 1, 1, GL_COLOR); }, true},
        {"glCallList", [] { glCallList(1); }, true},
        {"glDrawRangeElements (loader)",
         [] { GetGLProcAs<DrawRange>("glDrawRangeElements")(GL_TRIANGLES, 0, 2, 3, GL_UNSIGNED_SHORT, indices); },
         true},
        {"glDrawArraysInstanced (loader)",
         [] { GetGLProcAs<Instanced>("glDrawArraysInstanced")(GL_TRIANGLES, 0, 0, 1); }, true},
        {"colour blit (loader)",
         [] { GetGLProcAs<Blit>("glBlitFramebuffer")(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST); },
         true},
        {"colour glClearBufferfv (loader)",
         [] { GetGLProcAs<ClearBuffer>("glClearBufferfv")(GL_COLOR, 0, colour); }, true},
        {"colour blit (process table)",
         [] { ProcessGL().BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST); }, true},
        {"glCopyImageSubData (process table)",
         [] { ProcessGL().CopyImageSubData(1, GL_TEXTURE_2D, 0, 0, 0, 0, 2, GL_TEXTURE_2D, 0, 0, 0, 0, 1, 1, 1); }, true},
        {"depth-only blit (process table)",
         [] { ProcessGL().BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_DEPTH_BUFFER_BIT, GL_NEAREST); }, false},
        {"depth-only glClear", [] { glClear(GL_DEPTH_BUFFER_BIT); }, false},
        {"depth glClearBufferfv (loader)",
         [] { GetGLProcAs<ClearBuffer>("glClearBufferfv")(GL_DEPTH, 0, colour); }, false},
        {"depth-only blit (loader)",
         [] { GetGLProcAs<Blit>("glBlitFramebuffer")(0, 0, 1, 1, 0, 0, 1, 1, GL_DEPTH_BUFFER_BIT, GL_NEAREST); },
         false},
        {"glEnable", [] { glEnable(GL_BLEND); }, false},
        {"a texture upload", [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, colour); },
         false},
    };
}

TEST_F(ColourWritesTest, EveryCallThatCanWriteColourCountsAndNoOther)
{
    for (const CallCase& c : Calls())
        EXPECT_EQ(Counts(c.call), c.writesColour) << c.what;
}

TEST_F(ColourWritesTest, AClearedBoxIsClearUntilAnythingWritesColour)
{
    ColourWrites::NoteCleared(7, {2, 2, 10, 10}, kTarget);
    ColourWrites::Target target;
    EXPECT_TRUE(ColourWrites::IsClear(7, {3, 4, 5, 5}, &target));
    EXPECT_EQ(target.texture, kTarget.texture);
    EXPECT_EQ(target.format, kTarget.format);
    EXPECT_TRUE(ColourWrites::IsClear(7, {2, 2, 10, 10}));
    const struct
    {
        const char* what;
        GLuint framebuffer;
        ColourWrites::Box box;
    } outside[] = {
        {"reaches past the right", 7, {5, 2, 10, 10}},
        {"starts below", 7, {2, 1, 4, 4}},
        {"another frame buffer", 8, {3, 3, 2, 2}},
        {"no area", 7, {3, 3, 0, 4}},
    };
    for (const auto& o : outside)
        EXPECT_FALSE(ColourWrites::IsClear(o.framebuffer, o.box)) << o.what;
    glDrawArrays(GL_TRIANGLES, 0, 0);
    EXPECT_FALSE(ColourWrites::IsClear(7, {3, 4, 5, 5})) << "a draw since the clear";
    ColourWrites::NoteCleared(7, kWhole, kTarget);
    EXPECT_TRUE(ColourWrites::IsClear(7, {3, 4, 5, 5})) << "cleared again";
}

TEST_F(ColourWritesTest, AnotherThreadsDrawingLeavesThisThreadsBoxClear)
{
    ColourWrites::NoteCleared(7, kWhole, kTarget);
    std::thread other([] {
        ColourWrites::Note();
        EXPECT_FALSE(ColourWrites::IsClear(7, kWhole)) << "nothing was cleared on that thread";
    });
    other.join();
    EXPECT_TRUE(ColourWrites::IsClear(7, kWhole));
}

} // namespace
} // namespace orvia::test
