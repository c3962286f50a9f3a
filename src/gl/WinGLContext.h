#pragma once

// CWinGLContext: the render context of a window (a canvas view, an output
// window) or of a memory bitmap, on the host driver (GL(2)).
//
// Where a window context draws. Our windows come with the Qt views, and our
// contexts never draw into a native window: a window context renders into an
// off-screen EGL pbuffer of the window's client size at creation (at least
// 1 x 1), which the view shows (it reads the frame back or draws from a
// texture the frame was copied into). SwapBuffers ends the frame: the pbuffer
// has no back buffer, so it waits until the frame is finished, after which it
// can be read back and is visible to every other context. A view whose client
// size changes makes a new context. With a device given (the memory-bitmap
// form) the context draws on that device's surface as it describes it.
//
// Pixel formats. A window first tries the multisample format (4 samples per
// pixel, or the nearest count the display offers, with a log line); when the
// display offers no multisampled configuration at all it takes the single
// format (no multisampling), which is always there. The chosen configuration
// is the context's pixel format; its EGL_CONFIG_ID is the format number.
//
// Sharing. Every context shares with the hidden root context from its
// creation, so the "share root" (the native context of the first window
// context) is kept only for the callers that ask for it; ShareLists asks the
// host driver, which confirms sharing for any two contexts.
//
// The window is held weakly: once it is gone (or says it is no longer a
// window) the context forgets it, and the window-dependent operations answer
// false, null or zeros. Construction never throws for a driver failure: a
// context whose native context could not be made has a null native context,
// is not registered, and its MakeCurrent(true) fails.

#include "gl/GLContext.h"
#include "gl/GLWindow.h"

#include <atomic>
#include <memory>

class CWinGLContext : public CGLContext
{
public:
    // A context for `window`, or, when `device` (an orvia::HostDevice) is
    // given, for that device's surface. The last argument is not used.
    CWinGLContext(const CS& standard, std::shared_ptr<orvia::GLWindow> window, void* device, int);
    // A context without window, device, pixel format or native context; it
    // counts among the window contexts but never becomes the share root.
    CWinGLContext(const CS& standard, int);
    // Releases the native context when it is current on the calling thread,
    // unregisters it, deletes it, and gives up the share root when it held it.
    /*  0 */ ~CWinGLContext() override;

    // Window check; GL(2)->MakeCurrent(native context, device) for on, (null,
    // null) for off (this releases the calling thread's context); on the
    // first success the texture-unit count is cached; then the function
    // tables. False without window, without native context (on), or when
    // the driver refuses.
    /*  2 */ bool MakeCurrent(bool on) override;
    // Window check, then the base clear with the viewport at 0, 0.
    /*  3 */ bool ClearView() override;
    // Window check; GL(2)->SwapBuffers(device), then waits for the frame.
    /*  4 */ bool SwapBuffers() override;
    /*  6 */ void* GetNativeContext() override { return m_nativeContext; }
    // The device while the window exists, else null.
    /*  7 */ void* GetDevice() override;
    /*  8 */ bool HasAlpha() override { return m_description.alphaBits > 0; }
    // GL(2)->LockContext / UnlockContext of the native context (the host
    // driver does not lock: false).
    /* 10 */ bool LockContext() override;
    /* 11 */ bool UnlockContext() override;
    /* 14 */ bool HasDevice(int) override { return m_device != nullptr; }
    /* 15 */ bool ShareLists(void* other) override;
    // The viewport scaled from the standard's raster to the view rectangle
    // (position truncated, size rounded up); out = the scaled size. Without a
    // window out = (0, 0, 0) and nothing is set.
    /* 16 */ void SetViewport(float out[3], int x, int y, int width, int height) override;
    // Whether the native context is current on the calling thread.
    /* 18 */ bool IsCurrent() override;
    // The single format: no multisampling. Clears the multisample flag.
    /* 19 */ bool ChoosePixelFormat() override;
    // The raster rectangle x, y, width, height (scaled in place and rounded
    // to 4 places) mapped to the view rectangle, covering every pixel it
    // touches; out = the same in top-down window coordinates (left, top,
    // right, bottom), all zero without a window.
    /* 24 */ virtual void SetViewportRect(orvia::WindowRect* out, double* x, double* y, double* width,
                                         double* height);
    // The viewport of xy and size scaled to the view rectangle, rounded to the
    // nearest pixel; out = the scaled size.
    /* 25 */ virtual void SetViewportScaled(float out[3], const float xy[2], const float size[2]);
    // The rectangle the standard's raster is shown in: the canvas view's
    // view-angle rectangle, else the client rectangle; empty without window.
    /* 26 */ virtual void GetViewRect(orvia::WindowRect* out);
    // The memory-bitmap format (no multisampling).
    /* 27 */ virtual bool ChooseBitmapPixelFormat();

    // The multisample format: 4 samples per pixel, or the nearest count the
    // display offers; fails when it offers none. Sets the multisample flag.
    bool ChooseMultisamplePixelFormat();

    // The window after the window check (null once it is gone).
    std::shared_ptr<orvia::GLWindow> GetWindow();
    int GetColorBits() const { return m_description.colorBits; }
    bool IsMultisampleFormat() const { return m_multisampleFormat; }
    // GL_MAX_TEXTURE_UNITS, asked once through GL(2) (borrowing the context
    // when it is not current) and cached; 0 for a negative answer or when the
    // context cannot be asked.
    int GetMaxTextureUnits();
    // Whether 1 <= width <= the largest viewport width and likewise the
    // height (GL_MAX_VIEWPORT_DIMS, asked once and cached); writes the
    // largest size to `max` when given.
    bool CheckViewportSize(const int size[2], int max[2]);

    // The share root: the native context of the first window context that
    // has one, until the last window context is gone; null when none.
    static void* ShareRoot();
    // Window contexts alive now.
    static int WindowContextCount();

private:
    bool CheckWindow();
    bool ChooseConfig(int samples, bool multisample);
    void CreateNative();
    void JoinShareGroup();
    void LeaveShareGroup();
    void PrepareNewContext();
    bool AskMaxViewport();

    std::weak_ptr<orvia::GLWindow> m_window;
    orvia::HostDevice m_ownDevice;       // the window's surface, when no device was given
    int m_maxTextureUnits = -1;
    bool m_ownDeviceInUse = true;        // the device is m_ownDevice
    bool m_multisampleFormat = false;
    bool m_madeCurrent = false;          // MakeCurrent(true) has succeeded once
    bool m_counted = false;              // counted among the window contexts
    int m_maxViewport[2] = {0, 0};
};
