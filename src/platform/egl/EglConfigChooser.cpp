#include "platform/egl/EglConfigChooser.h"

#include "platform/egl/EglDisplay.h"
#include "platform/log/Logger.h"

#include <tuple>
#include <vector>

namespace orvia {

bool EglConfigChooser::Choose(int samples, Choice* choice, std::string* error) const
{
    const EGLint attributes[] = {
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
        EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(m_display, attributes, nullptr, 0, &count) || count <= 0) {
        *error = "no RGBA8 / depth 24 / stencil 8 OpenGL pbuffer config ("
               + EglDisplay::ErrorText(eglGetError()) + ")";
        return false;
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(m_display, attributes, configs.data(), count, &count);
    configs.resize(static_cast<size_t>(count));

    // Ranked by: the exact sample count, else the largest smaller count, else
    // the smallest larger count; then by the least depth and stencil beyond
    // what was asked for.
    EGLConfig best = nullptr;
    int bestSamples = 0;
    std::tuple<int, int, int> bestRank{};
    for (EGLConfig config : configs) {
        if (!IsRgba8(config)) {
            continue;
        }
        const int s = SamplesOf(config);
        const std::tuple<int, int, int> rank{s == samples ? 0 : s < samples ? 1 : 2,
                                             s < samples ? samples - s : s - samples, Waste(config)};
        if (!best || rank < bestRank) {
            best = config;
            bestSamples = s;
            bestRank = rank;
        }
    }
    if (!best) {
        *error = "no config with exactly 8 bits per colour channel";
        return false;
    }
    if (bestSamples != samples) {
        CLogger::Instance().Log(7, "GL", "%d samples per pixel are not offered; using %d", samples, bestSamples);
    }
    choice->config = best;
    choice->samples = bestSamples;
    return true;
}

EGLint EglConfigChooser::Attribute(EGLConfig config, EGLint attribute) const
{
    EGLint value = 0;
    eglGetConfigAttrib(m_display, config, attribute, &value);
    return value;
}

int EglConfigChooser::SamplesOf(EGLConfig config) const
{
    return Attribute(config, EGL_SAMPLE_BUFFERS) > 0 ? Attribute(config, EGL_SAMPLES) : 0;
}

bool EglConfigChooser::IsRgba8(EGLConfig config) const
{
    return Attribute(config, EGL_RED_SIZE) == 8 && Attribute(config, EGL_GREEN_SIZE) == 8
        && Attribute(config, EGL_BLUE_SIZE) == 8 && Attribute(config, EGL_ALPHA_SIZE) == 8
        && Attribute(config, EGL_DEPTH_SIZE) >= 24 && Attribute(config, EGL_STENCIL_SIZE) >= 8;
}

int EglConfigChooser::Waste(EGLConfig config) const
{
    return (Attribute(config, EGL_DEPTH_SIZE) - 24) + (Attribute(config, EGL_STENCIL_SIZE) - 8)
         + (Attribute(config, EGL_CONFIG_CAVEAT) == EGL_NONE ? 0 : 100);
}

} // namespace orvia
