// Contexts on several threads, objects shared through the root, and the GL
// function loader.

#include "EglTestSupport.h"

#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLProc.h"
#include "platform/egl/ScopedContext.h"

#include <barrier>
#include <future>
#include <thread>

namespace orvia::test {
namespace {

using EglThreadsTest = EglTest;

// Both threads hold their own context at the same time (the barrier lets no
// thread draw the next frame before both have read back the last) and every
// frame reads back its own colours.
TEST_F(EglThreadsTest, TwoThreadsDrawAtTheSameTime)
{
    constexpr int kFrames = 12;
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    std::unique_ptr<EglContext> contexts[2] = {MakeContext(kWidth, kHeight, EglSurfaceKind::Pbuffer, 0, "left"),
                                               MakeContext(kWidth, kHeight, EglSurfaceKind::Pbuffer, 0, "right")};
    ASSERT_NE(contexts[0], nullptr);
    ASSERT_NE(contexts[1], nullptr);
    const uint32_t colours[2][2] = {{kRed, kBlue}, {kGreen, kYellow}};
    std::barrier sync(2);

    auto draw = [&](int side) {
        int failures = 0;
        const bool current = contexts[side]->MakeCurrent();
        sync.arrive_and_wait();   // both contexts are current now
        for (int frame = 0; frame < kFrames && current; ++frame) {
            const uint32_t colour = colours[side][frame % 2];
            const PixelRect quad{4 + frame, 4, 20 + frame, 20};
            DrawQuadScene(kWidth, kHeight, kBlack, quad, colour);
            Image image;
            const bool read = FrameReadback::ReadSurface(&image);
            sync.arrive_and_wait();
            const int top = kHeight - 1;
            if (!read || image.PixelRGBA(quad.x0, top - quad.y0) != colour
                || image.PixelRGBA(quad.x1 - 1, top - (quad.y1 - 1)) != colour
                || image.PixelRGBA(quad.x1, top - quad.y0) != kBlack) {
                ++failures;
            }
        }
        if (!current) {
            sync.arrive_and_drop();
            return -1;
        }
        contexts[side]->DoneCurrent();
        return failures;
    };
    std::future<int> left = std::async(std::launch::async, draw, 0);
    std::future<int> right = std::async(std::launch::async, draw, 1);
    EXPECT_EQ(left.get(), 0);
    EXPECT_EQ(right.get(), 0);
}

// A 2 x 2 texture of one colour, made in the current context.
GLuint MakeTexture(uint32_t rgba)
{
    const GLubyte texel[4] = {static_cast<GLubyte>(rgba >> 24), static_cast<GLubyte>(rgba >> 16),
                              static_cast<GLubyte>(rgba >> 8), static_cast<GLubyte>(rgba)};
    GLubyte pixels[16];
    for (int i = 0; i < 16; ++i) {
        pixels[i] = texel[i % 4];
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();   // complete before another context samples it
    return texture;
}

struct SharingCase
{
    const char* name;
    bool makerIsRoot;        // the texture is made in the root, else in a sibling context
    bool userMadeBefore;     // the drawing context exists before the texture
};

class EglSharingTest : public EglTest, public ::testing::WithParamInterface<SharingCase>
{
};

TEST_P(EglSharingTest, TextureMadeInOneContextDrawsInAnother)
{
    const SharingCase& c = GetParam();
    std::unique_ptr<EglContext> user;
    if (c.userMadeBefore) {
        user = MakeContext(16, 16, EglSurfaceKind::Pbuffer, 0, "user");
    }
    std::unique_ptr<EglContext> maker;
    if (!c.makerIsRoot) {
        maker = MakeContext(8, 8, EglSurfaceKind::Surfaceless, 0, "maker");
        ASSERT_NE(maker, nullptr);
    }
    EglContext* makerContext = c.makerIsRoot ? EglContext::Root() : maker.get();
    // Made on another thread, as a loader thread would.
    const GLuint texture = std::async(std::launch::async, [makerContext] {
                               ScopedContext scope(makerContext);
                               return scope ? MakeTexture(kYellow) : 0u;
                           }).get();
    ASSERT_NE(texture, 0u);
    if (!c.userMadeBefore) {
        user = MakeContext(16, 16, EglSurfaceKind::Pbuffer, 0, "user");
    }
    ASSERT_NE(user, nullptr);

    ScopedContext scope(user.get());
    ASSERT_TRUE(scope);
    EXPECT_TRUE(glIsTexture(texture));
    DrawTexturedQuad(16, 16, texture);
    Image image;
    EXPECT_TRUE(FrameReadback::ReadSurface(&image));
    EXPECT_TRUE(PixelIs(image, 0, 0, kYellow));
    EXPECT_TRUE(PixelIs(image, 15, 15, kYellow));
    glDeleteTextures(1, &texture);
    EXPECT_FALSE(glIsTexture(texture));
}

INSTANTIATE_TEST_SUITE_P(EglContexts, EglSharingTest,
                         ::testing::Values(SharingCase{"root_to_older", true, true},
                                           SharingCase{"root_to_newer", true, false},
                                           SharingCase{"sibling_to_older", false, true},
                                           SharingCase{"sibling_to_newer", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using EglProcTest = EglTest;

TEST_F(EglProcTest, LoadsEntriesOfEveryVersion)
{
    for (const char* name : {"glClear", "glBegin", "glNewList", "glBindBuffer", "glCreateShader",
                             "glBindFramebuffer", "glGenVertexArrays", "glDrawArraysInstanced"}) {
        EXPECT_NE(GetGLProc(name), nullptr) << name;
    }
    EXPECT_EQ(GetGLProc(nullptr), nullptr);
    EXPECT_EQ(GetGLProc(""), nullptr);
}

TEST_F(EglProcTest, LoadedEntriesWork)
{
    std::unique_ptr<EglContext> context = MakeContext(8, 8, EglSurfaceKind::Surfaceless);
    ASSERT_NE(context, nullptr);
    ScopedContext scope(context.get());
    ASSERT_TRUE(scope);
    auto genBuffers = GetGLProcAs<PFNGLGENBUFFERSPROC>("glGenBuffers");
    auto bindBuffer = GetGLProcAs<PFNGLBINDBUFFERPROC>("glBindBuffer");
    auto isBuffer = GetGLProcAs<PFNGLISBUFFERPROC>("glIsBuffer");
    auto deleteBuffers = GetGLProcAs<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    GLuint buffer = 0;
    genBuffers(1, &buffer);
    bindBuffer(GL_ARRAY_BUFFER, buffer);
    bindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_TRUE(isBuffer(buffer));
    deleteBuffers(1, &buffer);
    EXPECT_FALSE(isBuffer(buffer));
}

} // namespace
} // namespace orvia::test
