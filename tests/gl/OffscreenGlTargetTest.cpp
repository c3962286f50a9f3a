// The off-screen target widgets draw into without a display: the picture
// comes back with its top row first, a new size makes a new frame, the
// depth buffer keeps what lies behind, a pass that reads nothing back
// draws into the same frame, and the thread's own context is given back
// after each drawing.

#include "GLContextTestSupport.h"

#include "gl/OffscreenGlTarget.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using orvia::COffscreenGlTarget;

constexpr int kRgba = 4;

// The pixel at (x, y), counted from the top left, as 0xRRGGBBAA.
uint32_t PixelAt(const std::vector<uint8_t>& rows, int width, int x, int y)
{
    const uint8_t* at = rows.data() + (static_cast<size_t>(y) * width + x) * kRgba;
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// Red below, green in the upper half (OpenGL counts its rows from the bottom).
void ClearRedBelowGreen(int width, int height)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width, height - height / 2);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

class OffscreenGlTargetTest : public orvia::test::RenderContextTest
{
};

TEST_F(OffscreenGlTargetTest, ThePictureHasItsTopRowFirstAtEachSize)
{
    COffscreenGlTarget target("offscreen target test", COffscreenGlTarget::Depth::None);
    for (const std::pair<int, int>& size : {std::pair{8, 6}, std::pair{5, 12}, std::pair{8, 6}}) {
        const int width = size.first;
        const int height = size.second;
        std::vector<uint8_t> rows(static_cast<size_t>(width) * height * kRgba);
        ASSERT_TRUE(target.Draw(width, height, [&] { ClearRedBelowGreen(width, height); }, rows.data(),
                                static_cast<std::ptrdiff_t>(width) * kRgba))
            << width << " x " << height;
        EXPECT_EQ(PixelAt(rows, width, 0, 0), orvia::test::kOpaqueGreen) << width << " x " << height;
        EXPECT_EQ(PixelAt(rows, width, width - 1, height - 1), orvia::test::kOpaqueRed) << width << " x " << height;
    }
    EXPECT_FALSE(target.HasFailed());
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "the thread's own context (none) comes back";
}

TEST_F(OffscreenGlTargetTest, RowsFarApartAsTheCallerAsks)
{
    constexpr int kWidth = 3;
    constexpr int kHeight = 4;
    constexpr std::ptrdiff_t kStride = 16; // wider than a row's 12 bytes
    COffscreenGlTarget target("offscreen target test", COffscreenGlTarget::Depth::None);
    std::vector<uint8_t> rows(kStride * kHeight, 0xAB);
    ASSERT_TRUE(target.Draw(kWidth, kHeight, [&] { ClearRedBelowGreen(kWidth, kHeight); }, rows.data(), kStride));
    for (int row = 0; row < kHeight; ++row) {
        const uint8_t* line = rows.data() + row * kStride;
        EXPECT_EQ(line[1], row < kHeight / 2 ? 0xFF : 0x00) << "row " << row;
        EXPECT_EQ(line[kWidth * kRgba], 0xAB) << "the bytes past a row stay the caller's";
    }
}

TEST_F(OffscreenGlTargetTest, AnUnreadPassDrawsIntoTheSameFrame)
{
    constexpr int kWidth = 6;
    constexpr int kHeight = 4;
    COffscreenGlTarget target("offscreen target test", COffscreenGlTarget::Depth::None);
    std::vector<uint8_t> rows(kWidth * kHeight * kRgba);
    ASSERT_TRUE(target.Draw(kWidth, kHeight, [] {}, rows.data(), kWidth * kRgba)); // the frame is made
    GLint viewport[4] = {};
    GLint bound = 0;
    ASSERT_TRUE(target.DrawUnread(kWidth, kHeight, [&] {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        ClearRedBelowGreen(kWidth, kHeight);
    }));
    EXPECT_NE(bound, 0) << "the target's frame, not the default one";
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "the thread's own context (none) comes back";
    ASSERT_TRUE(target.Draw(kWidth, kHeight, [] {}, rows.data(), kWidth * kRgba));
    EXPECT_EQ(PixelAt(rows, kWidth, 0, 0), orvia::test::kOpaqueGreen) << "what the unread pass drew";
    EXPECT_EQ(PixelAt(rows, kWidth, kWidth - 1, kHeight - 1), orvia::test::kOpaqueRed);
}

TEST_F(OffscreenGlTargetTest, TheDepthBufferHidesWhatLiesBehind)
{
    constexpr int kSide = 4;
    COffscreenGlTarget target("offscreen target test", COffscreenGlTarget::Depth::Buffer24);
    std::vector<uint8_t> rows(kSide * kSide * kRgba);
    const auto square = [](float z, float green) {
        glColor4f(1.0f - green, green, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex3f(-1.0f, -1.0f, z);
        glVertex3f(1.0f, -1.0f, z);
        glVertex3f(1.0f, 1.0f, z);
        glVertex3f(-1.0f, 1.0f, z);
        glEnd();
    };
    ASSERT_TRUE(target.Draw(
        kSide, kSide,
        [&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            square(-0.5f, 1.0f); // near: green
            square(0.5f, 0.0f);  // far, drawn later: red
            glDisable(GL_DEPTH_TEST);
        },
        rows.data(), kSide * kRgba));
    EXPECT_EQ(PixelAt(rows, kSide, 1, 1), orvia::test::kOpaqueGreen);
}

} // namespace
