#pragma once

// Helpers of the OpenGL tests: a fixture that insists on a working EGL, a
// pixel-exact immediate-mode scene, and a frame-buffer object for surfaceless
// contexts.

#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace orvia::test {

// Colours as 0xRRGGBBAA, as Image::PixelRGBA reports them.
inline constexpr uint32_t kRed = 0xFF0000FFu;
inline constexpr uint32_t kGreen = 0x00FF00FFu;
inline constexpr uint32_t kBlue = 0x0000FFFFu;
inline constexpr uint32_t kYellow = 0xFFFF00FFu;
inline constexpr uint32_t kBlack = 0x000000FFu;

// Fixture of every OpenGL test. EGL that cannot start fails the test (every
// machine that runs the tests has Mesa). Each test starts and must end with no
// context current on the main thread and no deferred deletion waiting.
class EglTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A context sharing with the root; fails the test when it cannot be made.
    static std::unique_ptr<EglContext> MakeContext(int width, int height, EglSurfaceKind kind = EglSurfaceKind::Pbuffer,
                                                   int samples = 0, const char* name = "test");
};

// A rectangle in OpenGL pixel coordinates (origin bottom left).
struct PixelRect
{
    int x0, y0, x1, y1;
};

// Clears the bound draw frame buffer (width x height) to `background` and
// draws a glBegin/glEnd quad of `colour` over `quad`, with a pixel-exact
// glOrtho projection.
void DrawQuadScene(int width, int height, uint32_t background, PixelRect quad, uint32_t colour);

// Same, with a 2D texture sampled over the quad instead of a flat colour.
void DrawTexturedQuad(int width, int height, GLuint texture);

// Whether the image's pixel (x, y), counted from the top left, has `colour`.
// Rows of GL coordinate y sit at image row height - 1 - y.
::testing::AssertionResult PixelIs(const Image& image, int x, int y, uint32_t colour);

// Checks a readback of DrawQuadScene: inside and outside the quad, and the
// rows in top-down order.
void ExpectQuadScene(const Image& image, uint32_t background, PixelRect quad, uint32_t colour);

// A frame-buffer object of the current context with an RGBA8 colour
// renderbuffer (multisampled when samples > 0), bound for drawing and reading
// while it lives.
class TestFramebuffer
{
public:
    TestFramebuffer(int width, int height, int samples = 0);
    ~TestFramebuffer();
    TestFramebuffer(const TestFramebuffer&) = delete;
    TestFramebuffer& operator=(const TestFramebuffer&) = delete;

    GLuint Name() const { return m_framebuffer; }
    bool IsComplete() const { return m_complete; }

private:
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    bool m_complete = false;
};

} // namespace orvia::test
