#include "gl/WinGL.h"

#include "gl/ContextData.h"
#include "gl/GLCmdList.h"
#include "gl/GLMatrix.h"
#include "gl/GLSelect.h"
#include "gl/HostGLFunctions.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/EglThreadState.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kChannel = "GL";

// A context the host driver owns, with its device record.
struct OwnedContext
{
    std::unique_ptr<orvia::EglContext> context;
    orvia::HostDevice device;
};

// Process-wide state of the host-driver objects. Never destroyed: threads
// may still draw while the process exits, and contexts left at exit are
// released (and logged) with the EGL display.
struct HostDriverState
{
    std::mutex mutex;
    std::unordered_map<void*, std::unique_ptr<OwnedContext>> owned;
    std::vector<CWinGL*> drivers; // every CWinGL alive, for ForgetContext
};

HostDriverState& State()
{
    static HostDriverState* const state = new HostDriverState;
    return *state;
}

orvia::EglContext* Native(void* context)
{
    return static_cast<orvia::EglContext*>(context);
}

// Releases whatever context the calling thread has current.
bool ReleaseCurrent()
{
    if (orvia::EglContext* current = orvia::EglContext::Current())
        return current->DoneCurrent();
    // A context bound behind the EGL layer's back.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
        return eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) ==
               EGL_TRUE;
    return true;
}

} // namespace

CWinGL::CWinGL()
{
    HostDriverState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.drivers.push_back(this);
}

CWinGL::~CWinGL()
{
    HostDriverState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.drivers.erase(std::remove(state.drivers.begin(), state.drivers.end(), this), state.drivers.end());
}

// ---- owned contexts ----

size_t CWinGL::OwnedContextCount()
{
    HostDriverState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.owned.size();
}

bool CWinGL::OwnsContext(void* context)
{
    if (!context)
        return false;
    HostDriverState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.owned.count(context) != 0;
}

void* CWinGL::AdoptContext(std::unique_ptr<orvia::EglContext> context)
{
    if (!context)
        return nullptr;
    auto owned = std::make_unique<OwnedContext>();
    owned->device = orvia::HostDevice::ForContext(context.get());
    void* handle = context.get();
    owned->context = std::move(context);
    HostDriverState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.owned[handle] = std::move(owned);
    return handle;
}

void CWinGL::ForgetContext(void* context)
{
    if (!context)
        return;
    HostDriverState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (CWinGL* driver : state.drivers)
        driver->ContextMap().FreeContext(context);
}

// ---- contexts and surfaces ----

void* CWinGL::CreateContext(int count, void** devices)
{
    CGL::CreateContext(count, devices);
    void* made = nullptr;
    if (count <= 0 || !devices) {
        CLogger::Instance().Log(7, kChannel, "CreateContext: no device given (count %d)", count);
    } else if (!devices[0]) {
        CLogger::Instance().Log(7, kChannel, "CreateContext: the device is null");
    } else {
        orvia::HostDevice* device = Device(devices[0]);
        std::unique_ptr<orvia::EglContext> context =
            orvia::EglContext::Create(device->width, device->height, device->options);
        if (context) {
            orvia::EglContext* native = context.get();
            made = AdoptContext(std::move(context));
            // The device takes the pixel format of its context.
            device->pixelFormat = orvia::HostDevice::ConfigId(native->Config());
            device->format = orvia::HostDevice::Describe(native->Config());
            device->context = native;
        }
    }
    TimeLog("CreateContext");
    return made;
}

bool CWinGL::DeleteContext(void* context)
{
    CGL::DeleteContext(context);
    bool deleted = false;
    if (!context) {
        CLogger::Instance().Log(7, kChannel, "DeleteContext: the context is null");
    } else {
        std::unique_ptr<OwnedContext> owned;
        HostDriverState& state = State();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            auto found = state.owned.find(context);
            if (found != state.owned.end()) {
                // A context that another thread has current cannot be deleted;
                // borrowing it for a moment tells (and gives it back at once).
                orvia::EglContext* native = found->second->context.get();
                const bool free = native->IsCurrent() || orvia::ScopedContext(native).IsCurrent();
                if (free) {
                    owned = std::move(found->second);
                    state.owned.erase(found);
                }
            }
        }
        if (owned) {
            owned.reset(); // releases the context, also when it is current here
            deleted = true;
        } else if (OwnsContext(context)) {
            CLogger::Instance().Log(7, kChannel, "DeleteContext: the context is current on another thread");
        } else {
            CLogger::Instance().Log(
                7, kChannel,
                "DeleteContext: the context was not made by the host driver; its maker releases it");
        }
    }
    ForgetContext(context);
    TimeLog("DeleteContext");
    return deleted;
}

void* CWinGL::CurrentContext()
{
    // Begin and End ask on every primitive, so this answers from the thread's
    // own record, which every switch of the EGL layer (EglContext, ScopedContext)
    // keeps, without asking EGL (an EGL call costs up to a microsecond). A
    // context destroyed elsewhere reads as none.
    const orvia::EglContextState* state = orvia::EglThreadState::This().current.get();
    return state ? state->self.load(std::memory_order_acquire) : nullptr;
}

bool CWinGL::SwitchContext(void* context, void* device, int32_t type, bool shortcut)
{
    // When the thread's record names the context, EGL confirms it, so that a
    // context bound behind the EGL layer's back is never taken for ours.
    if (shortcut && CurrentContext() == context && (!context || orvia::EglContext::Current() == context))
        return true;
    CGL::MakeCurrent(context, device);
    const bool switched = context ? Native(context)->MakeCurrent() : ReleaseCurrent();
    TimeLog("MakeCurrent");
    if (switched)
        orvia::SetCurrentContextType(type);
    return switched;
}

bool CWinGL::MakeCurrent(void* context, void* device)
{
    return SwitchContext(context, device, ContextTypeWin, true);
}

void* CWinGL::GetCurrentContext()
{
    CGL::GetCurrentContext();
    void* context = CurrentContext();
    TimeLog("GetCurrentContext");
    return context;
}

void* CWinGL::GetCurrentDevice()
{
    CGL::GetCurrentDevice();
    void* device = nullptr;
    if (void* context = CurrentContext()) {
        HostDriverState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto found = state.owned.find(context); found != state.owned.end())
            device = &found->second->device;
    }
    TimeLog("GetCurrentDevice");
    return device;
}

bool CWinGL::ShareLists(void* context1, void* context2)
{
    CGL::ShareLists(context1, context2);
    // Every context shares with the root from its creation.
    const bool shared = context1 && context2;
    if (!shared)
        CLogger::Instance().Log(7, kChannel, "ShareLists: a context is null");
    TimeLog("ShareLists");
    return shared;
}

bool CWinGL::SwapBuffers(void* device)
{
    CGL::SwapBuffers(device);
    bool swapped = false;
    orvia::HostDevice* surface = Device(device);
    if (!surface) {
        CLogger::Instance().Log(7, kChannel, "SwapBuffers: the device is null");
    } else if (!surface->context) {
        CLogger::Instance().Log(7, kChannel, "SwapBuffers: the device has no context");
    } else if (!surface->context->IsCurrent()) {
        CLogger::Instance().Log(7, kChannel,
                                "SwapBuffers: the device's context '%s' is not current on this thread",
                                surface->context->Name().c_str());
    } else {
        orvia::g_hostGL.Flush();
        const EGLSurface eglSurface = surface->context->Surface();
        swapped = eglSurface == EGL_NO_SURFACE ||
                  eglSwapBuffers(surface->context->Display(), eglSurface) == EGL_TRUE;
    }
    TimeLog("SwapBuffers");
    return swapped;
}

void CWinGL::WaitForField(unsigned int field, void* context)
{
    CGL::WaitForField(field, context);
}

int CWinGL::BitCount(void* device)
{
    return device ? Device(device)->BitCount() : 0;
}

bool CWinGL::AlphaSupported(void* device)
{
    return device && Device(device)->HasAlpha();
}

// ---- origin and multipass ----

void CWinGL::Origin(float* x, float* y, float* z)
{
    CGL::Origin(x, y, z);
    double elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GetDoublev(GL_MODELVIEW_MATRIX, elements);
    GLMatrix matrix;
    matrix.LoadMatrix(elements);
    matrix.Origin(x, y, z);
    TimeLog("Origin");
}

void CWinGL::Multipass(bool on)
{
    CContextData* data = ContextData();
    if (!data)
        return;
    CGLCmdList* previous = data->CommandList();
    CGLCmdList* list = on ? new (std::nothrow) CGLCmdList : nullptr;
    CommandList(list);
    if (previous != list)
        delete previous;
}

// ---- extension operations ----

void CWinGL::BlendEquation(unsigned int mode)
{
    CGL::BlendEquation(mode);
    if (auto f = ExtensionEntry<PFNGLBLENDEQUATIONEXTPROC>("GL_EXT_blend_minmax", "glBlendEquationEXT"))
        f(mode);
    TimeLog("BlendEquation");
}

void CWinGL::BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                               unsigned int dstAlpha)
{
    CGL::BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
    if (auto f = ExtensionEntry<PFNGLBLENDFUNCSEPARATEEXTPROC>("GL_EXT_blend_func_separate",
                                                               "glBlendFuncSeparateEXT"))
        f(srcRGB, dstRGB, srcAlpha, dstAlpha);
    else
        BlendFunc(srcRGB, dstRGB);
    TimeLog("BlendFuncSeparate");
}

void CWinGL::SecondaryColorPointer(int size, unsigned int type, int stride, void* pointer)
{
    CGL::SecondaryColorPointer(size, type, stride, pointer);
    if (auto f = ExtensionEntry<PFNGLSECONDARYCOLORPOINTEREXTPROC>("GL_EXT_secondary_color",
                                                                   "glSecondaryColorPointerEXT"))
        f(size, type, stride, pointer);
    TimeLog("SecondaryColorPointer");
}

void CWinGL::FogCoordPointer(unsigned int type, int stride, void* pointer)
{
    CGL::FogCoordPointer(type, stride, pointer);
    if (auto f = ExtensionEntry<PFNGLFOGCOORDPOINTEREXTPROC>("GL_EXT_fog_coord", "glFogCoordPointerEXT"))
        f(type, stride, pointer);
    TimeLog("FogCoordPointer");
}

void CWinGL::MultiTexCoordf(unsigned int target, float s, float t, float r, float q)
{
    CGL::MultiTexCoordf(target, s, t, r, q);
    if (auto f = ExtensionEntry<PFNGLMULTITEXCOORD4FARBPROC>("GL_ARB_multitexture", "glMultiTexCoord4fARB"))
        f(target, s, t, r, q);
    TimeLog("MultiTexCoordf");
}

void CWinGL::SecondaryColorf(float red, float green, float blue)
{
    CGL::SecondaryColorf(red, green, blue);
    if (auto f =
            ExtensionEntry<PFNGLSECONDARYCOLOR3FEXTPROC>("GL_EXT_secondary_color", "glSecondaryColor3fEXT"))
        f(red, green, blue);
    TimeLog("SecondaryColorf");
}

void CWinGL::ClientActiveTexture(unsigned int texture)
{
    CGL::ClientActiveTexture(texture);
    if (auto f = ExtensionEntry<PFNGLCLIENTACTIVETEXTUREARBPROC>("GL_ARB_multitexture",
                                                                 "glClientActiveTextureARB"))
        f(texture);
    TimeLog("ClientActiveTexture");
}

void CWinGL::MultiDrawArrays(unsigned int mode, int* first, int* count, int primcount)
{
    CGL::MultiDrawArrays(mode, first, count, primcount);
    if (auto f =
            ExtensionEntry<PFNGLMULTIDRAWARRAYSEXTPROC>("GL_EXT_multi_draw_arrays", "glMultiDrawArraysEXT"))
        f(mode, first, count, primcount);
    TimeLog("MultiDrawArrays");
}

void CWinGL::MultiDrawElements(unsigned int mode, int* count, unsigned int type, int** indices, int primcount)
{
    CGL::MultiDrawElements(mode, count, type, indices, primcount);
    if (auto f = ExtensionEntry<PFNGLMULTIDRAWELEMENTSEXTPROC>("GL_EXT_multi_draw_arrays",
                                                               "glMultiDrawElementsEXT"))
        f(mode, count, type, reinterpret_cast<const void* const*>(indices), primcount);
    TimeLog("MultiDrawElements");
}

void CWinGL::GenBuffers(int n, unsigned int* buffers)
{
    CGL::GenBuffers(n, buffers);
    if (auto f = ExtensionEntry<PFNGLGENBUFFERSARBPROC>("GL_ARB_vertex_buffer_object", "glGenBuffersARB"))
        f(n, buffers);
    TimeLog("GenBuffers");
}

void CWinGL::DeleteBuffers(int n, const unsigned int* buffers)
{
    CGL::DeleteBuffers(n, buffers);
    if (auto f =
            ExtensionEntry<PFNGLDELETEBUFFERSARBPROC>("GL_ARB_vertex_buffer_object", "glDeleteBuffersARB"))
        f(n, buffers);
    TimeLog("DeleteBuffers");
}

void CWinGL::BindBuffer(unsigned int target, unsigned int buffer)
{
    CGL::BindBuffer(target, buffer);
    if (auto f = ExtensionEntry<PFNGLBINDBUFFERARBPROC>("GL_ARB_vertex_buffer_object", "glBindBufferARB"))
        f(target, buffer);
    TimeLog("BindBuffer");
}

void CWinGL::BufferData(unsigned int target, int size, const void* data, unsigned int usage)
{
    CGL::BufferData(target, size, data, usage);
    if (auto f = ExtensionEntry<PFNGLBUFFERDATAARBPROC>("GL_ARB_vertex_buffer_object", "glBufferDataARB"))
        f(target, size, data, usage);
    TimeLog("BufferData");
}

void* CWinGL::MapBuffer(unsigned int target, unsigned int access)
{
    CGL::MapBuffer(target, access);
    void* mapped = nullptr;
    if (auto f = ExtensionEntry<PFNGLMAPBUFFERARBPROC>("GL_ARB_vertex_buffer_object", "glMapBufferARB"))
        mapped = f(target, access);
    TimeLog("MapBuffers");
    return mapped;
}

bool CWinGL::UnmapBuffer(unsigned int target)
{
    CGL::UnmapBuffer(target);
    bool unmapped = false;
    if (auto f = ExtensionEntry<PFNGLUNMAPBUFFERARBPROC>("GL_ARB_vertex_buffer_object", "glUnmapBufferARB"))
        unmapped = f(target) != 0;
    TimeLog("UnmapBuffer");
    return unmapped;
}

// ---- font display lists ----

bool CWinGL::UseFontBitmaps(void* device, uint32_t first, uint32_t count, uint32_t listBase)
{
    const bool made = CGL::UseFontBitmaps(device, first, count, listBase);
    CLogger::Instance().Log(
        7, kChannel,
        "UseFontBitmaps: the host driver makes no font display lists; text is drawn by the "
        "glyph library");
    return made;
}

bool CWinGL::UseFontOutlines(void* device, uint32_t first, uint32_t count, uint32_t listBase, float deviation,
                             float extrusion, int format, _GLYPHMETRICSFLOAT* metrics)
{
    const bool made =
        CGL::UseFontOutlines(device, first, count, listBase, deviation, extrusion, format, metrics);
    CLogger::Instance().Log(
        7, kChannel,
        "UseFontOutlines: the host driver makes no font display lists; text is drawn by the "
        "glyph library");
    return made;
}

// ---- client arrays and immediate-mode variants ----
//
// Generated from the rows of gl/GLOperations.def whose host column is WIN (the
// driver entry of the operation's name) or WIN_AS(entry).

#define ORVIA_CWINGL_BODY_WIN(payload, result, name, parameters, arguments)                              \
    ORVIA_HOSTGL_FORWARD_BODY(CWinGL, result, name, parameters, arguments, name)
#define ORVIA_CWINGL_BODY_WIN_AS(entry, result, name, parameters, arguments)                             \
    ORVIA_HOSTGL_FORWARD_BODY(CWinGL, result, name, parameters, arguments, ORVIA_GLOP_UNPAREN entry)
#define ORVIA_CWINGL_BODY_GL ORVIA_GLOP_NOTHING
#define ORVIA_CWINGL_BODY_GLU ORVIA_GLOP_NOTHING
#define ORVIA_CWINGL_BODY_GL_OWN ORVIA_GLOP_NOTHING
#define ORVIA_CWINGL_BODY_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...)                                \
    ORVIA_GLOP_SELECT(ORVIA_CWINGL_BODY_, host, result, name, parameters, arguments)
#include "gl/GLOperations.def"

