#pragma once

// CGLContext: the OpenGL base of the render contexts. It keeps the video
// standard the context draws (raster, aspect, origin, rate), the clear colour,
// the context's function tables (GLContextData), the drawing-state cache of
// the vertex-buffer code, and the native context, device and pixel format
// that the kinds below fill in:
//   CWinGLContext      a window's context (WinGLContext.h)
//   CPBufferContext    an off-screen frame buffer's context (PBufferContext.h)
//   WinPBufferContext  an output window's off-screen context
//
// On this platform a native context is an orvia::EglContext and a device an
// orvia::HostDevice (gl/HostDevice.h), both made through the host-driver
// objects that GL(2) and GL(4) return; every context shares textures,
// buffers, display lists and programs with every other from its creation.
//
// The base operations draw through the context current on the calling thread
// and answer neutrally where only a kind knows what to do (SwapBuffers false,
// no native context, no device). A context that has a native context is
// entered in the process-wide registry (GLContextRegistry.h) for as long as
// the native context exists.

#include "gl/CS.h"
#include "gl/Context.h"
#include "gl/ContextColor.h"
#include "gl/DrawingStateCache.h"
#include "gl/HostDevice.h"

#include <memory>

class GLContextData;

class CGLContext : public CContext
{
public:
    // The standard 1 x 1, aspect 1/1, origin 0, 0, 29.97 frames per second.
    CGLContext();
    // The standard copied; clear colour 0, 0, 0, 1 until Initialize sets 0, 0,
    // 0, 0; then Initialize (this class's own).
    explicit CGLContext(const CS& standard);
    // Deletes the context data (the function-table selection of the calling
    // thread is given up when this context made it).
    /*  0 */ ~CGLContext() override;

    /*  1 */ CS GetStandard() override { return m_standard; }
    // Selects (on) or deselects the context's function tables for the calling
    // thread; true.
    /*  2 */ bool MakeCurrent(bool on) override;
    // Viewport through SetViewport at the standard's origin with its size,
    // then clears the colour buffer with the clear colour; true.
    /*  3 */ bool ClearView() override;
    /*  4 */ bool SwapBuffers() override { return false; }
    // GL(-1)->Flush(); true.
    /*  5 */ bool Flush() override;
    /*  6 */ void* GetNativeContext() override { return nullptr; }
    /*  7 */ void* GetDevice() override { return nullptr; }
    /*  8 */ bool HasAlpha() override { return false; }
    /* 10 */ bool LockContext() override { return false; }
    /* 11 */ bool UnlockContext() override { return false; }
    /* 12 */ bool TestParameter() override { return false; }

    // Both colours 0, 0, 0, 0; new context data; no native context, device
    // or pixel format; an empty pixel-format description.
    /* 13 */ virtual void Initialize();
    /* 14 */ virtual bool HasDevice(int) { return true; }
    /* 15 */ virtual bool ShareLists(void* other) { return false; }
    // out = (width, height, 0); GL(-1)->Viewport(x, y, width, height).
    /* 16 */ virtual void SetViewport(float out[3], int x, int y, int width, int height);
    // Stores the clear colour (null: unchanged), then ClearView.
    /* 17 */ virtual bool SetClearColor(const float rgba[4]);
    /* 18 */ virtual bool IsCurrent() { return false; }
    /* 19 */ virtual bool ChoosePixelFormat() { return false; }
    /* 20 */ virtual int GetPixelFormat() { return m_pixelFormat; }
    // The description of pixel format `format` (an EGL config id of the
    // process's display) into the context's description; false for a format
    // the display does not have. The device is not needed on EGL.
    /* 21 */ virtual bool DescribePixelFormat(void* device, int format);
    // Colour plus alpha bits of the description, capped at 32.
    /* 22 */ virtual int BitCount();
    /* 23 */ virtual CS& CopyStandard(CS& out);

    // Resets the vertex-buffer code's drawing-state cache.
    void ResetDrawingState() { m_drawingState.Reset(); }
    orvia::DrawingStateCache& DrawingState() { return m_drawingState; }

    // The standard, as the view that owns the context sets it.
    void SetStandard(const CS& standard) { m_standard = standard; }
    orvia::ContextColor GetClearColor() const { return m_clearColor; }
    orvia::ContextColor GetSecondColor() const { return m_secondColor; }
    GLContextData* ContextData() const { return m_data.get(); }
    const orvia::HostPixelFormat& PixelFormatDescription() const { return m_description; }

    // The registered context whose native context is current on the calling
    // thread, or null.
    static CGLContext* Current();

protected:
    // The native context as the orvia::EglContext it is (null when none).
    orvia::EglContext* NativeEglContext() { return static_cast<orvia::EglContext*>(GetNativeContext()); }
    // Stores the pixel format and its description from a device whose
    // context has been made.
    void TakePixelFormat(const orvia::HostDevice& device);
    // Stores an EGL config as the pixel format and describes it.
    void TakeConfig(EGLConfig config);

    CS m_standard;
    orvia::ContextColor m_clearColor;
    orvia::ContextColor m_secondColor;
    orvia::DrawingStateCache m_drawingState;
    std::unique_ptr<GLContextData> m_data;
    void* m_nativeContext = nullptr;   // orvia::EglContext*
    void* m_device = nullptr;          // orvia::HostDevice*
    int m_pixelFormat = 0;
    orvia::HostPixelFormat m_description;

private:
    void InitializeBase();
};
