#pragma once

// CWinGL: the CGL of the host computer's own OpenGL driver, on EGL. One
// instance exists, the host-driver member of the static CDualGL; GL(2)
// returns it, and so do GL(0) and GL(-1) on a thread that has not chosen
// another implementation. CPBufGL and CDVIGL derive from it.
//
// Native handles. A native rendering context (the `void* context` of the
// slots) is the address of an orvia::EglContext; a device (`void* device`) is
// the address of an orvia::HostDevice (gl/HostDevice.h). The window-system
// calls of the host driver map to EGL as follows:
//   CreateContext(count, devices)  EglContext::Create with devices[0]'s size,
//                 surface kind, samples and name; the context shares with the
//                 root context (every context does, from its creation). The
//                 device gets the pixel format of the new context. The host
//                 driver owns the contexts it makes here.
//   DeleteContext(context)   deletes a context made by CreateContext (or
//                 adopted). It fails (false) while another thread has the
//                 context current, and for a context made elsewhere (its maker
//                 releases it); the context data is freed in every case, in
//                 every host-driver object (GL(2), GL(4) and GL(5) may all
//                 have drawn into the same context).
//   MakeCurrent(context, device)   EglContext::MakeCurrent (null: release the
//                 thread's context). A context draws into its own surface, so
//                 the device is not needed and not used.
//   CurrentContext, GetCurrentContext   the context the calling thread made
//                 current through the EGL layer (EglContext, ScopedContext),
//                 from the thread's own record: no EGL call on the drawing
//                 path. MakeCurrent's shortcut asks EGL (EglContext::Current).
//   GetCurrentDevice   the device record of the current context when the host
//                 driver made it, else null.
//   ShareLists(a, b)   contexts cannot join a share group after creation on
//                 EGL, and need not: every context already shares with the
//                 root. True for two non-null handles, false otherwise.
//   SwapBuffers(device)   eglSwapBuffers of the device's pbuffer surface (a
//                 pbuffer has no back buffer; the call ends the frame), a
//                 glFlush for a surfaceless context's frame-buffer objects;
//                 false for a null device, a device without a context, or a
//                 context that is not current on the calling thread.
//   BitCount, AlphaSupported   the device's pixel format (HostDevice).
//   UseFontBitmaps, UseFontOutlines   EGL has no font display lists: they
//                 answer as the base does (trace line, false) and log that the
//                 glyph library draws text instead.
// Null handles and bad devices give false or null and a log line.
//
// Extension operations (BlendEquation, BlendFuncSeparate, the secondary
// colour, fog-coordinate, multitexture, multi-draw and buffer-object calls)
// write the base trace line, ask HasExtension and GetFunction of the current
// context, call the entry when both answer, and TimeLog (MapBuffer logs
// "MapBuffers"). Without the extension they do nothing, except that
// BlendFuncSeparate falls back to BlendFunc(srcRGB, dstRGB), MapBuffer
// returns null and UnmapBuffer false.
//
// MakeCurrent: when the context is already current on the thread, true at
// once (no trace line, no switch, the thread's context type unchanged).
// Otherwise trace line, the switch, TimeLog("MakeCurrent"); success sets the
// thread's current context type to 2 (CPBufGL: 4, CDVIGL: 5).
//
// Multipass(on) attaches a new empty command list to the current context
// (deleting one attached before) or detaches and deletes it. Since
// CommandList() is null in the host-driver classes, nothing is recorded or
// replayed.

#include "gl/GLOperations.h"
#include "gl/HostDevice.h"
#include "gl/HostGL.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CWinGL : public CHostGL
{
public:
    CWinGL();
    ~CWinGL() override;

    // Identity
    /*   3 */ void Multipass(bool on) override;

    // Output
    /*   9 */ bool SwapBuffers(void* device) override;
    /*  11 */ void WaitForField(unsigned int field, void* context) override;

    // Contexts and surfaces
    /*  16 */ void* CreateContext(int count, void** devices) override;
    /*  17 */ bool DeleteContext(void* context) override;
    /*  18 */ bool MakeCurrent(void* context, void* device) override;
    /*  19 */ void* GetCurrentContext() override;
    /*  20 */ void* GetCurrentDevice() override;
    /*  21 */ bool ShareLists(void* context1, void* context2) override;

    // Pixel formats
    /*  32 */ int BitCount(void* device) override;
    /*  33 */ bool AlphaSupported(void* device) override;

    // Origin of the model-view matrix
    /* 124 */ void Origin(float* x, float* y, float* z) override;

    // Extension operations
    /* 131 */ void BlendEquation(unsigned int mode) override;
    /* 132 */ void BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                                     unsigned int dstAlpha) override;
    /* 226 */ void SecondaryColorPointer(int size, unsigned int type, int stride, void* pointer) override;
    /* 227 */ void FogCoordPointer(unsigned int type, int stride, void* pointer) override;
    /* 232 */ void MultiTexCoordf(unsigned int target, float s, float t, float r, float q) override;
    /* 234 */ void SecondaryColorf(float red, float green, float blue) override;
    /* 239 */ void ClientActiveTexture(unsigned int texture) override;
    /* 242 */ void MultiDrawArrays(unsigned int mode, int* first, int* count, int primcount) override;
    /* 244 */ void MultiDrawElements(unsigned int mode, int* count, unsigned int type, int** indices,
                                     int primcount) override;
    /* 245 */ void GenBuffers(int n, unsigned int* buffers) override;
    /* 246 */ void DeleteBuffers(int n, const unsigned int* buffers) override;
    /* 247 */ void BindBuffer(unsigned int target, unsigned int buffer) override;
    /* 248 */ void BufferData(unsigned int target, int size, const void* data, unsigned int usage) override;
    /* 249 */ void* MapBuffer(unsigned int target, unsigned int access) override;
    /* 250 */ bool UnmapBuffer(unsigned int target) override;

    // Font display lists
    /* 221 */ bool UseFontBitmaps(void* device, uint32_t first, uint32_t count, uint32_t listBase) override;
    /* 222 */ bool UseFontOutlines(void* device, uint32_t first, uint32_t count, uint32_t listBase,
                                   float deviation, float extrusion, int format,
                                   _GLYPHMETRICSFLOAT* metrics) override;

    // Client arrays and immediate-mode variants, forwarded to the driver as
    // CHostGL forwards its operations (host column WIN or WIN_AS of
    // gl/GLOperations.def).
#define ORVIA_CWINGL_DECLARE_WIN(payload, result, name, parameters) result name parameters override;
#define ORVIA_CWINGL_DECLARE_WIN_AS ORVIA_CWINGL_DECLARE_WIN
#define ORVIA_CWINGL_DECLARE_GL ORVIA_GLOP_NOTHING
#define ORVIA_CWINGL_DECLARE_GLU ORVIA_GLOP_NOTHING
#define ORVIA_CWINGL_DECLARE_GL_OWN ORVIA_GLOP_NOTHING
#define ORVIA_CWINGL_DECLARE_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_GLOP_SELECT(ORVIA_CWINGL_DECLARE_, host, result, name, parameters)
#include "gl/GLOperations.def"
#undef ORVIA_CWINGL_DECLARE_WIN
#undef ORVIA_CWINGL_DECLARE_WIN_AS
#undef ORVIA_CWINGL_DECLARE_GL
#undef ORVIA_CWINGL_DECLARE_GLU
#undef ORVIA_CWINGL_DECLARE_GL_OWN
#undef ORVIA_CWINGL_DECLARE_NONE

    /* 261 */ void* CurrentContext() override;

    // Contexts owned by the host driver (made by CreateContext of any
    // host-driver object, or adopted) and not yet deleted; process-wide.
    static size_t OwnedContextCount();
    static bool OwnsContext(void* context);
    // Hands a context made elsewhere to the host driver, which then owns it
    // as if CreateContext had made it (DeleteContext releases it). Returns
    // the native handle; null for a null context.
    static void* AdoptContext(std::unique_ptr<orvia::EglContext> context);
    // Frees the context data of a handle in every host-driver object, for a
    // context that its maker destroys itself (call it before the destruction:
    // a later context may get the same address). DeleteContext does this.
    static void ForgetContext(void* context);

protected:
    // The switch of MakeCurrent with the context type to set on success and
    // whether an already-current context returns at once.
    bool SwitchContext(void* context, void* device, int32_t type, bool shortcut);
    // The entry point of an extension of the current context, as type F; null
    // when the context lacks the extension or the entry.
    template <typename F>
    F ExtensionEntry(const char* extension, const char* entry)
    {
        return HasExtension(extension) ? reinterpret_cast<F>(GetFunction(entry)) : nullptr;
    }
    // The device record of a handle (null stays null).
    static orvia::HostDevice* Device(void* device) { return static_cast<orvia::HostDevice*>(device); }
};
