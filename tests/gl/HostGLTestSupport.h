#pragma once

// Helpers of the host-driver tests: a fixture that insists on a working EGL
// and registers the static renderer objects, a capture of a CGL's call
// trace, drawing through a CGL, and a frame-buffer object for surfaceless
// contexts.

#include "gl/CGL.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CDualGL;

namespace orvia::test {

// Colours as 0xRRGGBBAA, as Image::PixelRGBA reports them.
inline constexpr uint32_t kHostRed = 0xFF0000FFu;
inline constexpr uint32_t kHostGreen = 0x00FF00FFu;
inline constexpr uint32_t kHostBlue = 0x0000FFFFu;
inline constexpr uint32_t kHostBlack = 0x000000FFu;

// Fixture of the host-driver tests that draw. EGL that cannot start fails the
// test. Registers the static CDualGL with GL(); starts and ends with no
// context current on the main thread and the main thread's context type 2.
class HostGLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static CDualGL& Dual();
    // A context sharing with the root; fails the test when it cannot be made.
    static std::unique_ptr<EglContext> MakeContext(int width, int height,
                                                   EglSurfaceKind kind = EglSurfaceKind::Pbuffer,
                                                   const char* name = "host test");
};

// Captures the call trace of one CGL for its lifetime (the CGL's log stream
// is a temporary file, closed again at the end).
class TraceCapture
{
public:
    explicit TraceCapture(CGL* gl, bool time = false);
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The lines written so far (without line ends), and forgets them.
    std::vector<std::string> Take();
    // Whether a line taken so far begins with `prefix`; Take() first.
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix);

private:
    CGL* m_gl;
    FILE* m_file = nullptr;
    [[maybe_unused]] bool m_time = false;
    long m_read = 0;
};

struct QuadRect
{
    int x0, y0, x1, y1;
};

// Clears to `background` and draws a quad of `colour` with a pixel-exact
// projection, every call made through `gl`.
void DrawQuadThrough(CGL* gl, int width, int height, uint32_t background, QuadRect quad, uint32_t colour);

// Checks a readback of DrawQuadThrough: inside and outside the quad (image
// rows are top-down).
void ExpectQuad(const Image& image, uint32_t background, QuadRect quad, uint32_t colour);

// A frame-buffer object of the current context with an RGBA8 colour
// renderbuffer, bound for drawing and reading while it lives.
class HostFramebuffer
{
public:
    HostFramebuffer(int width, int height);
    ~HostFramebuffer();
    HostFramebuffer(const HostFramebuffer&) = delete;
    HostFramebuffer& operator=(const HostFramebuffer&) = delete;

    GLuint Name() const { return m_framebuffer; }
    bool IsComplete() const { return m_complete; }

private:
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    bool m_complete = false;
};

} // namespace orvia::test
