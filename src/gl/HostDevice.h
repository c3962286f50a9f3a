#pragma once

// HostDevice: the drawing surface of a host-driver context, in the role that a
// device context plays for the host driver's operations (the `void* device`
// of CreateContext, MakeCurrent, SwapBuffers, BitCount, AlphaSupported and
// GetCurrentDevice of CWinGL, CPBufGL and CDVIGL).
//
// Every native context of the host driver is an orvia::EglContext (its address
// is the `void* context` of the slots), and an EGL context draws into its own
// pbuffer surface or, surfaceless, into the frame-buffer objects the caller
// binds. A HostDevice therefore describes that surface: its size, its kind,
// the multisample count asked for, and the pixel format it ended up with.
//
// Pixel formats on EGL. The window system's pixel-format calls map to EGL
// config choice:
//   ChoosePixelFormat, wglChoosePixelFormatARB  EglConfigChooser: RGBA8 colour,
//                                   24-bit depth, 8-bit stencil, pbuffer-capable,
//                                   desktop OpenGL, the multisample count asked
//                                   for or the largest smaller one offered
//   SetPixelFormat                  CreateContext stores the config of the new
//                                   context in the device (pixelFormat, format)
//   GetPixelFormat                  HostDevice::pixelFormat: the EGL_CONFIG_ID of
//                                   the config, 0 while none is chosen
//   DescribePixelFormat,            Describe(): the config's attributes as a
//   wglGetPixelFormatAttribivARB    HostPixelFormat (colour bits without alpha,
//                                   as the pixel-format descriptor counts them)
// A device that has no pixel format (pixelFormat 0) answers 0 bits and no alpha.
//
// The device records handed to CreateContext belong to the caller; the host
// driver keeps its own copy for every context it makes (GetCurrentDevice
// returns that copy, valid until the context is deleted). ForContext()
// describes a context made elsewhere (EglContext::Create) the same way.

#include "platform/egl/EglContext.h"


namespace orvia {

// What a pixel format holds. Bit counts as a pixel-format descriptor counts
// them: colorBits is red + green + blue, alpha excluded.
struct HostPixelFormat
{
    int colorBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int sampleBuffers = 0;
    int samples = 0;
    bool drawToWindow = false;
    bool drawToPbuffer = false;
    bool doubleBuffer = false; // EGL pbuffers and frame-buffer objects have no back buffer to swap
};

struct HostDevice
{
    // The surface asked for: size (a pbuffer needs a positive one; a
    // surfaceless context records the size of the frame buffers it will
    // draw), kind, multisample count and the name used in log lines.
    int width = 0;
    int height = 0;
    EglContextOptions options;

    // The pixel format: 0 until a context has been made for the device.
    int pixelFormat = 0;
    HostPixelFormat format;

    // The context drawing on this device's surface; set by CreateContext, and
    // no longer valid once DeleteContext has released that context.
    EglContext* context = nullptr;

    // colorBits + alphaBits capped at 32; 0 without a pixel format.
    int BitCount() const;
    // Whether the pixel format has alpha bits.
    bool HasAlpha() const { return pixelFormat != 0 && format.alphaBits > 0; }

    // The attributes of an EGL config as a pixel format (zeros for a null
    // config or when no display is open).
    static HostPixelFormat Describe(EGLConfig config);
    // The EGL_CONFIG_ID of a config; 0 for null.
    static int ConfigId(EGLConfig config);
    // A device record for an existing context: its size, kind, samples, name,
    // config and the context itself. An empty record for null.
    static HostDevice ForContext(EglContext* context);
};

} // namespace orvia
