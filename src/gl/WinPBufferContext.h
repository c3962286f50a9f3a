#pragma once

// WinPBufferContext: the off-screen context of an output window: a
// CPBufferContext that also keeps the window's device, the device a window
// system would have shared one pixel format with. On EGL a context draws
// only into its own surface, so the frame is drawn into the pbuffer and the
// output window shows it; the window device is kept for the output code and
// named in MakeCurrent.

#include "gl/PBufferContext.h"

class WinPBufferContext : public CPBufferContext
{
public:
    WinPBufferContext(const CS& standard, orvia::GLContextOwner* owner, bool multisample, int mode)
        : CPBufferContext(standard, owner, multisample, mode)
    {
    }

    // GL(4)->MakeCurrent(native context, window device) for on, (null, null)
    // for off; then the function tables. False on failure.
    /*  2 */ bool MakeCurrent(bool on) override;
    // Keeps a non-null device as the window device, then makes the pbuffer.
    /* 24 */ bool CreatePbuffer(void* device) override;
    // on: the pbuffer context made current, then its texture binding; off:
    // the texture released, then this context made current again. Render-to-
    // texture does not exist on EGL, so on answers false.
    /* 25 */ bool BindTexImage(bool on) override;

    void* GetWindowDevice() const { return m_windowDevice; }

protected:
    const char* NoAccelerationText() const override;

private:
    void* m_windowDevice = nullptr;   // orvia::HostDevice* of the window
};
