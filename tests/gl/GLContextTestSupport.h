#pragma once

// Helpers of the render-context tests: a fixture that registers the host
// driver and insists on a working EGL, a window double, a quad drawn through
// GL(-1), and a capture of the log lines written while it lives.

#include "gl/GLWindow.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test {

// Colours as 0xRRGGBBAA (Image::PixelRGBA).
inline constexpr uint32_t kOpaqueRed = 0xFF0000FFu;
inline constexpr uint32_t kOpaqueGreen = 0x00FF00FFu;
inline constexpr uint32_t kOpaqueBlue = 0x0000FFFFu;
inline constexpr uint32_t kOpaqueBlack = 0x000000FFu;

// Fixture of the tests that make contexts: the host-driver objects are
// registered, EGL works, and no context is current on the test's thread at the
// start and at the end.
class RenderContextTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Fixture of the off-screen target tests: a surfaceless context of the
// test's size and name with the function table loaded (the table's first
// reading logs a line of its own, out of the way of the test); the context
// is not current when a test starts.
class TargetContextTest : public RenderContextTest
{
protected:
    TargetContextTest(int width, int height, std::string name)
        : m_width(width), m_height(height), m_name(std::move(name))
    {
    }
    void SetUp() override;

    std::unique_ptr<EglContext> m_context;

private:
    int m_width;
    int m_height;
    std::string m_name;
};

// A window for window contexts: alive until Close(), with a client rectangle
// and, when set, a view rectangle.
class TestWindow : public GLWindow
{
public:
    TestWindow(int width, int height) : m_client{0, 0, width, height} {}

    bool IsWindow() const override { return m_alive.load(); }
    WindowRect ClientRect() const override { return m_client; }
    bool ViewRect(WindowRect* rect) const override;
    const char* Name() const override { return "test window"; }

    void Close() { m_alive.store(false); }
    void SetViewRect(const WindowRect& rect);

private:
    std::atomic<bool> m_alive{true};
    WindowRect m_client;
    bool m_hasView = false;
    WindowRect m_view;
};

// Clears the current context's frame buffer (width x height) to `background`
// and draws an immediate-mode quad of `colour` over x0..x1, y0..y1 (GL pixel
// coordinates), all through GL(-1).
void DrawQuad(int width, int height, uint32_t background, int x0, int y0, int x1, int y1, uint32_t colour);

// Whether pixel (x, y) in GL coordinates (origin bottom left) has `colour`.
::testing::AssertionResult GLPixelIs(const Image& image, int x, int y, uint32_t colour);

} // namespace orvia::test
