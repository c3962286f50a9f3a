#include "gl/HostDevice.h"

#include "platform/egl/EglDisplay.h"

#include <algorithm>

namespace orvia {

int HostDevice::BitCount() const
{
    if (pixelFormat == 0)
        return 0;
    return std::min(format.colorBits + format.alphaBits, 32);
}

HostPixelFormat HostDevice::Describe(EGLConfig config)
{
    HostPixelFormat format;
    EglDisplay& display = orvia::ServiceOrDefault<EglDisplay>();
    if (!config || !display.IsValid())
        return format;
    auto attribute = [&](EGLint name) {
        EGLint value = 0;
        return eglGetConfigAttrib(display.Handle(), config, name, &value) ? static_cast<int>(value) : 0;
    };
    format.colorBits = attribute(EGL_RED_SIZE) + attribute(EGL_GREEN_SIZE) + attribute(EGL_BLUE_SIZE);
    format.alphaBits = attribute(EGL_ALPHA_SIZE);
    format.depthBits = attribute(EGL_DEPTH_SIZE);
    format.stencilBits = attribute(EGL_STENCIL_SIZE);
    format.sampleBuffers = attribute(EGL_SAMPLE_BUFFERS);
    format.samples = attribute(EGL_SAMPLES);
    const int surfaces = attribute(EGL_SURFACE_TYPE);
    format.drawToWindow = (surfaces & EGL_WINDOW_BIT) != 0;
    format.drawToPbuffer = (surfaces & EGL_PBUFFER_BIT) != 0;
    format.doubleBuffer = false;
    return format;
}

int HostDevice::ConfigId(EGLConfig config)
{
    EglDisplay& display = orvia::ServiceOrDefault<EglDisplay>();
    if (!config || !display.IsValid())
        return 0;
    EGLint id = 0;
    return eglGetConfigAttrib(display.Handle(), config, EGL_CONFIG_ID, &id) ? static_cast<int>(id) : 0;
}

HostDevice HostDevice::ForContext(EglContext* context)
{
    HostDevice device;
    if (!context)
        return device;
    device.width = context->Width();
    device.height = context->Height();
    device.options.surface = context->SurfaceKind();
    device.options.samples = context->Samples();
    device.options.name = context->Name();
    device.pixelFormat = ConfigId(context->Config());
    device.format = Describe(context->Config());
    device.context = context;
    return device;
}

} // namespace orvia
