#pragma once

// CWGLWnd: the OpenGL driver probe. The canvas view runs it once, before it
// makes its own render context, while ProbeDone() is false: it reads the
// driver's strings and limits, initialises the process's function tables
// (which then serve as the process-wide fallback tables) and reads the
// capabilities (CGlewContext::ReadCapabilities). It then logs the capability
// report on channel "Main".
//
// On Windows the probe was a hidden 20 x 20 window with its own pixel format.
// Here there is no window: the probe makes a hidden 1 x 1 context on the
// process's EGL display, borrows it for the calling thread (the caller's own
// context is current again afterwards) and destroys it. The frame-buffer
// configuration is the one every context uses (8 bits per channel with alpha,
// 24-bit depth, 8-bit stencil), so the 16-bit desktop case does not arise.
//
// Thread-safe: concurrent probes run one after the other and the second finds
// the work done.

#include <string>

class CWGLWnd
{
public:
    // What the probe read of the driver.
    struct DriverInfo
    {
        std::string extensions;            // GL_EXTENSIONS
        std::string renderer;              // GL_RENDERER
        std::string vendor;                // GL_VENDOR
        std::string version;               // GL_VERSION
        std::string shadingLanguageVersion;// GL_SHADING_LANGUAGE_VERSION
        int maxTextureSize = 0;
        int maxSamples = 0;
    };

    CWGLWnd() = default;
    CWGLWnd(const CWGLWnd&) = delete;
    CWGLWnd& operator=(const CWGLWnd&) = delete;

    // Runs the probe (true at once when it has run). When no context can be
    // made the prompt "SetPixelFormat failed!" (error icon) is shown and the
    // answer is false.
    bool Create();

    // Runs the probe unless it has run; whether it has.
    static bool EnsureProbed();

    // Whether the probe has run and the capabilities are known.
    static bool ProbeDone();
    // The driver strings and limits (empty before the probe).
    static DriverInfo GetDriverInfo();

private:
    static bool Probe();
    static void LogReport(const DriverInfo& info);
};
