// A waiting clear and copy into a texture: done, in order, before any call
// that writes colour or reads it back; handed back undone by Take.

#include "EglTestSupport.h"

#include "platform/egl/DeferredColour.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/GLProc.h"

#include <array>
#include <functional>
#include <vector>

namespace orvia::test::deferredcolour {
namespace {

constexpr int kSize = 16;
constexpr uint8_t kOld = 0xC8; // every byte of the target before the clear
const ColourWrites::Box kCleared{0, 0, kSize, kSize};

std::vector<uint8_t> Filled(uint8_t value)
{
    return std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize * 4, value);
}

// Each pixel of the source names its place.
std::vector<uint8_t> Pattern()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    return pixels;
}

GLuint Texture(const std::vector<uint8_t>& pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

class DeferredColourTest : public EglTest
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
        if (!ProcessGL().ClearTexSubImage || !ProcessGL().CopyImageSubData)
            GTEST_SKIP() << "the driver cannot clear or copy textures";
        source = Texture(Pattern());
        target = Texture(Filled(kOld));
    }
    void TearDown() override
    {
        if (context) {
            DeferredColour::Drop(target);
            glDeleteTextures(1, &source);
            glDeleteTextures(1, &target);
            while (glGetError() != GL_NO_ERROR) {
            }
            context->DoneCurrent();
        }
        EglTest::TearDown();
    }

    // The copy of the source's 5 x 3 box at (2, 4) to (6, 9) of the target.
    DeferredColour::Copy CopyOfPattern() const
    {
        static const std::vector<uint8_t> pattern = Pattern();
        DeferredColour::Copy copy{source, 2, 4, 6, 9, 5, 3, nullptr, static_cast<size_t>(kSize) * 4};
        copy.pixels = pattern.data() + (static_cast<size_t>(4) * kSize + 2) * 4;
        return copy;
    }

    // What the target holds after the clear and the copy.
    static std::vector<uint8_t> Composed()
    {
        const std::vector<uint8_t> pattern = Pattern();
        std::vector<uint8_t> pixels = Filled(0);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5 * 4; ++x)
                pixels[(static_cast<size_t>(9 + y) * kSize + 6) * 4 + x] =
                    pattern[(static_cast<size_t>(4 + y) * kSize + 2) * 4 + x];
        }
        return pixels;
    }

    std::vector<uint8_t> TargetPixels() const
    {
        // Read through the driver: the watch's own entry would do what waits.
        using GetTexImage = void(GLAPIENTRY*)(GLenum, GLint, GLenum, GLenum, void*);
        static const auto driver = reinterpret_cast<GetTexImage>(GetDriverGLProc("glGetTexImage"));
        std::vector<uint8_t> pixels = Filled(0x11);
        glBindTexture(GL_TEXTURE_2D, target);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        driver(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void Wait()
    {
        DeferredColour::DeferClear(0, {target, GL_RGBA8, GL_RGBA, kSize, kSize}, kCleared);
        ASSERT_TRUE(DeferredColour::DeferCopy(target, CopyOfPattern()));
        ASSERT_TRUE(DeferredColour::IsWaiting());
    }

    std::unique_ptr<EglContext> context;
    GLuint source = 0;
    GLuint target = 0;
};

TEST_F(DeferredColourTest, WhatWaitsIsDoneBeforeAnyWriteOrReadOfColour)
{
    std::vector<uint8_t> read(static_cast<size_t>(kSize) * kSize * 4);
    const struct
    {
        const char* what;
        std::function<void()> call;
    } calls[] = {
        {"a draw", [] { glDrawArrays(GL_TRIANGLES, 0, 0); }},
        {"a colour clear", [] { glClear(GL_COLOR_BUFFER_BIT); }},
        {"glReadPixels", [&] { glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, read.data()); }},
        {"glCopyTexSubImage2D", [] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1); }},
        {"glGetTexImage", [&] { glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data()); }},
        {"glReadnPixels (loader)",
         [&] {
             if (auto readn = GetGLProcAs<PFNGLREADNPIXELSPROC>("glReadnPixels"))
                 readn(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(read.size()), read.data());
             else
                 DeferredColour::Flush();
         }},
        {"another copy (process table)",
         [this] { ProcessGL().CopyImageSubData(source, GL_TEXTURE_2D, 0, 0, 0, 0, source, GL_TEXTURE_2D, 0, 8, 8, 0, 1, 1, 1); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, Filled(kOld).data());
        Wait();
        EXPECT_EQ(TargetPixels(), Filled(kOld)) << "nothing is done while it waits";
        // A call that writes a texture writes the source's corner, which
        // the copy does not take.
        glBindTexture(GL_TEXTURE_2D, source);
        c.call();
        EXPECT_FALSE(DeferredColour::IsWaiting());
        EXPECT_EQ(TargetPixels(), Composed());
    }
}

// A draw into the target under a scissor box that misses the waiting box
// cannot reach it: it leaves it waiting. A box that meets it, no scissor,
// or another frame buffer does what waits first.
TEST_F(DeferredColourTest, ADrawIntoTheTargetThatItsScissorKeepsOutOfTheBoxLeavesItWaiting)
{
    GLuint framebuffer = 0;
    ProcessGL().GenFramebuffers(1, &framebuffer);
    ProcessGL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ProcessGL().FramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0);
    const ColourWrites::Box band{0, 8, kSize, 4};
    const struct
    {
        const char* what;
        bool scissor;
        std::array<GLint, 4> box;
        bool otherFramebuffer;
        bool waits;
    } draws[] = {
        {"a scissor box above the band", true, {0, 12, kSize, 4}, false, true},
        {"an empty scissor box", true, {4, 9, 0, 2}, false, true},
        {"a scissor box meeting the band", true, {3, 11, 2, 3}, false, false},
        {"no scissor", false, {0, 0, 0, 0}, false, false},
        {"another frame buffer", true, {0, 12, kSize, 4}, true, false},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.what);
        DeferredColour::DeferClear(framebuffer, {target, GL_RGBA8, GL_RGBA, kSize, kSize}, band);
        ProcessGL().BindFramebuffer(GL_FRAMEBUFFER, d.otherFramebuffer ? 0 : framebuffer);
        if (d.scissor)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        glScissor(d.box[0], d.box[1], d.box[2], d.box[3]);
        glDrawArrays(GL_TRIANGLES, 0, 0);
        EXPECT_EQ(DeferredColour::IsWaiting(), d.waits);
        DeferredColour::Drop(target);
    }
    glDisable(GL_SCISSOR_TEST);
    ProcessGL().BindFramebuffer(GL_FRAMEBUFFER, 0);
    ProcessGL().DeleteFramebuffers(1, &framebuffer);
}

// A display list's draws are scissored as any draw; once a list compiled
// with a read of colour in it exists, a list called does what waits (what
// it holds is not known).
TEST_F(DeferredColourTest, ACalledListWaitsAsADrawUntilAListMayReadColourBack)
{
    GLuint framebuffer = 0;
    ProcessGL().GenFramebuffers(1, &framebuffer);
    ProcessGL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ProcessGL().FramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0);
    const GLuint lists = glGenLists(2);
    glNewList(lists, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glEnd();
    glEndList();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 12, kSize, 4);
    const ColourWrites::Box band{0, 8, kSize, 4};
    DeferredColour::DeferClear(framebuffer, {target, GL_RGBA8, GL_RGBA, kSize, kSize}, band);
    glCallList(lists);
    EXPECT_TRUE(DeferredColour::IsWaiting()) << "a list of draws under a scissor that misses the band";
    DeferredColour::Drop(target);
    // Compiled, not run: it reads when it is called.
    glNewList(lists + 1, GL_COMPILE);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1);
    glEndList();
    EXPECT_TRUE(DeferredColour::ListsMayRead());
    DeferredColour::DeferClear(framebuffer, {target, GL_RGBA8, GL_RGBA, kSize, kSize}, band);
    glCallList(lists);
    EXPECT_FALSE(DeferredColour::IsWaiting()) << "any list may now read colour back";
    glDeleteLists(lists, 2);
    glDisable(GL_SCISSOR_TEST);
    ProcessGL().BindFramebuffer(GL_FRAMEBUFFER, 0);
    ProcessGL().DeleteFramebuffers(1, &framebuffer);
}

TEST_F(DeferredColourTest, TakeHandsItBackUndone)
{
    Wait();
    DeferredColour::Frame frame;
    EXPECT_FALSE(DeferredColour::Take(source, &frame)) << "nothing waits on another texture";
    EXPECT_FALSE(DeferredColour::IsWaiting()) << "what waited was done";
    EXPECT_EQ(TargetPixels(), Composed());

    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, Filled(kOld).data());
    Wait();
    ASSERT_TRUE(DeferredColour::Take(target, &frame));
    EXPECT_FALSE(DeferredColour::IsWaiting());
    EXPECT_EQ(frame.cleared, kCleared);
    ASSERT_TRUE(frame.copied);
    EXPECT_EQ(frame.copy.x, 6);
    EXPECT_EQ(frame.copy.y, 9);
    EXPECT_EQ(frame.copy.pixels, CopyOfPattern().pixels);
    EXPECT_EQ(TargetPixels(), Filled(kOld)) << "nothing was done";
    glDrawArrays(GL_TRIANGLES, 0, 0);
    EXPECT_EQ(TargetPixels(), Filled(kOld)) << "nothing is left to do";
}

TEST_F(DeferredColourTest, ACopyWaitsOnlyBehindItsTargetsClearAndInsideIt)
{
    EXPECT_FALSE(DeferredColour::DeferCopy(target, CopyOfPattern())) << "no clear waits";
    DeferredColour::DeferClear(0, {target, GL_RGBA8, GL_RGBA, kSize, kSize}, {0, 8, kSize, 4});
    DeferredColour::Copy outside = CopyOfPattern();
    outside.y = 10; // rows 10 to 12 reach past the box's rows 8 to 11
    EXPECT_FALSE(DeferredColour::DeferCopy(target, outside));
    EXPECT_FALSE(DeferredColour::DeferCopy(source, CopyOfPattern())) << "another texture";
    DeferredColour::Copy inside = CopyOfPattern();
    EXPECT_TRUE(DeferredColour::DeferCopy(target, inside));
    EXPECT_FALSE(DeferredColour::DeferCopy(target, inside)) << "one copy waits already";
    const uint64_t before = ColourWrites::Epoch();
    DeferredColour::Drop(target);
    EXPECT_FALSE(DeferredColour::IsWaiting());
    EXPECT_EQ(ColourWrites::Epoch(), before);
    EXPECT_EQ(TargetPixels(), Filled(kOld)) << "dropped undone";
}

} // namespace
} // namespace orvia::test::deferredcolour
