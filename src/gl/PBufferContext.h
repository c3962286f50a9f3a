#pragma once

// CPBufferContext: the off-screen render context of a frame buffer: a native
// context drawing into its own pbuffer at the size of the frame buffer's
// video standard, with the multisample mode the operator chose
// (MultisampleModes.h). It draws through GL(4), the pbuffer identity of the
// host driver.
//
// On this platform the pbuffer is an EGL pbuffer surface that belongs to the
// native context (an orvia::EglContext made through GL(4)->CreateContext), and
// its pixel format is the EGL configuration chosen for the mode's sample
// count. A multisampled pbuffer is resolved when it is read: FrameReadback
// reads the finished frame, and glBlitFramebuffer from frame buffer 0 copies
// it into a texture of any context. What WGL needed and EGL does not:
//   - no context has to be current to make the pbuffer (sharing with every
//     other context is fixed at creation), so the owner view's context is
//     not borrowed; the owner is kept for the frame buffer code that asks;
//   - render-to-texture of a pbuffer (BindTexImage) does not exist for
//     desktop OpenGL on EGL: it answers false, as a driver without the
//     render-texture entry points did.
//
// The sample count of the mode is capped at the setting "MAX_FSAA_SAMPLES";
// when the display offers no configuration with that count, the next smaller
// one is taken with a log line and the mode becomes the one of the count
// obtained. The multisample filter hint is an NVIDIA extension; without it
// the hint is skipped with a log line.
//
// Creation is a separate call: CreatePbuffer, or Initialize, which calls
// CreatePbuffer(null). A creation that fails after the native context was
// made releases it again and leaves nothing registered. After a successful
// creation the calling thread has no current context.
//
// Creation and destruction run on the thread that owns the frame buffer.

#include "gl/GLContext.h"
#include "gl/GLContextOwner.h"

#include <atomic>

class CPBufferContext : public CGLContext
{
public:
    CPBufferContext(const CS& standard, orvia::GLContextOwner* owner, bool multisample, int mode);
    // Counts the pbuffer down (when creation was tried) and releases the
    // native context: made not current when it is current here, unregistered,
    // deleted.
    /*  0 */ ~CPBufferContext() override;

    // GL(4)->MakeCurrent(native context, device) for on, (null, null) for off
    // (this releases the calling thread's context); then the function tables.
    // False without native context (on) or when the driver refuses.
    /*  2 */ bool MakeCurrent(bool on) override;
    // Ends the frame of this context, which must be current on the calling
    // thread: GL(4)->SwapBuffers (a pbuffer has no back buffer) and a wait
    // until the frame is finished; it can then be read back and is visible
    // to every other context. False when the context is not current here.
    /*  4 */ bool SwapBuffers() override;
    /*  6 */ void* GetNativeContext() override { return m_nativeContext; }
    /*  7 */ void* GetDevice() override { return m_device; }
    // A mark, not a lock: LockContext fails when already marked, else marks;
    // UnlockContext fails when not marked, else clears. No waiting.
    /* 10 */ bool LockContext() override;
    /* 11 */ bool UnlockContext() override;
    // CreatePbuffer(null).
    /* 13 */ void Initialize() override;
    /* 14 */ bool HasDevice(int) override { return m_device != nullptr; }
    /* 18 */ bool IsCurrent() override;
    // The configuration for the mode's sample count (see the top of the file).
    /* 19 */ bool ChoosePixelFormat() override;
    // Makes the pbuffer at the standard's size. `device` is not needed on EGL
    // (WinPBufferContext keeps it as its window's device). True at once when
    // the pbuffer exists.
    /* 24 */ virtual bool CreatePbuffer(void* device);
    // Render-to-texture: not offered on EGL; logs once and answers false.
    /* 25 */ virtual bool BindTexImage(bool on);

    // The pbuffer's size (0, 0 without one).
    void GetPbufferSize(int* width, int* height);
    bool HasSize(int width, int height);
    bool HasSize(const int size[2]);

    // Rectangle texture of the standard's size (GL_TEXTURE_RECTANGLE); each
    // needs a current context.
    unsigned int GetTextureTarget() const;
    bool CreateRectTexture();
    void DeleteRectTexture();
    bool HasRectTexture();
    void BindRectTexture(bool on);

    bool IsMultisample() const { return m_multisample; }
    int GetMultisampleMode() const { return m_mode; }
    // The mode the context was made for, before the display's configurations
    // lowered it: the one to compare with an operator's setting.
    int GetRequestedMode() const { return m_requestedMode; }
    // Samples per pixel of the pbuffer (0: none).
    int GetSamples() const { return m_samples; }
    bool IsLocked() const { return m_locked.load(); }
    void SetBindToTexture(bool on) { m_bindToTexture = on; }
    bool GetBindToTexture() const { return m_bindToTexture; }
    orvia::GLContextOwner* GetOwner() const { return m_owner; }

    // Off-screen contexts that tried to make a pbuffer and still exist.
    static int PbufferCount();

protected:
    // The switch of MakeCurrent with the device it names.
    bool SwitchTo(bool on, void* device);
    // The prompt shown when no accelerated configuration exists.
    virtual const char* NoAccelerationText() const;

private:
    bool ChooseConfig(int samples, bool nicest);
    bool CreateNative();
    bool FinishCreation();
    void ReleasePbuffer();
    bool FailCreation(const char* reason);

    unsigned int m_rectTexture = 0;
    bool m_bindToTexture = false;
    orvia::GLContextOwner* m_owner = nullptr;
    std::atomic<bool> m_locked{false};
    bool m_multisample = false;
    int m_mode = 0;
    int m_requestedMode = 0;
    int m_samples = 0;
    bool m_nicest = false;
    bool m_counted = false;           // counted among the pbuffers
    orvia::HostDevice m_pbufferDevice;
};
