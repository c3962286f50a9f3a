#pragma once

// EglConfigChooser: picks the frame-buffer configuration of a context: RGBA8
// colour, 24-bit depth, 8-bit stencil, pbuffer-capable, desktop OpenGL, and the
// multisample count asked for, or the largest smaller count the driver offers.

#include "platform/egl/EglHeaders.h"

#include <string>

namespace orvia {

class EglConfigChooser
{
public:
    struct Choice
    {
        EGLConfig config = nullptr;
        int samples = 0;   // multisample count of the chosen config (0: none)
    };

    explicit EglConfigChooser(EGLDisplay display) : m_display(display) {}

    // The best config for `samples` (0 for none). Fewer samples are taken, with
    // a log line, when the driver has no config with the count asked for.
    // False, with the reason in *error, when no config fits at all.
    bool Choose(int samples, Choice* choice, std::string* error) const;

private:
    EGLint Attribute(EGLConfig config, EGLint attribute) const;
    int SamplesOf(EGLConfig config) const;
    // Whether the config has exactly 8 bits for each of R, G, B and A and at
    // least 24 depth and 8 stencil bits (eglChooseConfig ranks deeper colour
    // first, so 10-bit configs must be filtered out by hand).
    bool IsRgba8(EGLConfig config) const;
    // Lower is better among configs with the same sample count: exact
    // depth 24 / stencil 8 first.
    int Waste(EGLConfig config) const;

    EGLDisplay m_display;
};

} // namespace orvia
