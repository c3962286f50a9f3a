#include "SimBoard.h"

#include <EGL/eglext.h>
#include <dlfcn.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

// Frame-buffer object entries, looked up once.
using GenFn = void (*)(GLsizei, GLuint*);
using BindFn = void (*)(GLenum, GLuint);
using StorageFn = void (*)(GLenum, GLenum, GLsizei, GLsizei);
using AttachFn = void (*)(GLenum, GLenum, GLenum, GLuint);

struct SimContext
{
    EGLContext egl = EGL_NO_CONTEXT;
    GLuint fbo = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> frame; // the last frame swapped out, RGBA rows bottom first
};

std::atomic<bool> g_recording{true}; // the knob "record", read on every call without the lock
std::mutex g_lock;                   // guards everything below
std::vector<std::string> g_log;
std::map<std::string, long long> g_knobs;
std::set<SimContext*> g_contexts;
EGLDisplay g_display = EGL_NO_DISPLAY;

__thread SimContext* t_current = nullptr;

struct Saved
{
    EGLDisplay display;
    EGLSurface draw;
    EGLSurface read;
    EGLContext context;
};
// One saved caller per nesting level would be needed only if entries called
// entries; they do not, so one per thread suffices.
__thread Saved t_saved;
__thread int t_borrowDepth = 0;
__thread bool t_switched = false;

EGLDisplay Display()
{
    static std::mutex displayLock; // guards the first look-up of g_display
    std::lock_guard<std::mutex> lock(displayLock);
    if (g_display != EGL_NO_DISPLAY)
        return g_display;
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = platformDisplay
                             ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    g_display = display;
    return g_display;
}

bool MakeBoardCurrent(SimContext* context)
{
    return eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl) == EGL_TRUE;
}

bool BuildFramebuffer(SimContext* context)
{
    auto gen = reinterpret_cast<GenFn>(eglGetProcAddress("glGenFramebuffers"));
    auto genRb = reinterpret_cast<GenFn>(eglGetProcAddress("glGenRenderbuffers"));
    auto bind = reinterpret_cast<BindFn>(eglGetProcAddress("glBindFramebuffer"));
    auto bindRb = reinterpret_cast<BindFn>(eglGetProcAddress("glBindRenderbuffer"));
    auto storage = reinterpret_cast<StorageFn>(eglGetProcAddress("glRenderbufferStorage"));
    auto attach = reinterpret_cast<AttachFn>(eglGetProcAddress("glFramebufferRenderbuffer"));
    if (!gen || !genRb || !bind || !bindRb || !storage || !attach)
        return false;
    genRb(1, &context->colour);
    bindRb(0x8D41 /* GL_RENDERBUFFER */, context->colour);
    storage(0x8D41, 0x8058 /* GL_RGBA8 */, context->width, context->height);
    genRb(1, &context->depth);
    bindRb(0x8D41, context->depth);
    storage(0x8D41, 0x88F0 /* GL_DEPTH24_STENCIL8 */, context->width, context->height);
    gen(1, &context->fbo);
    bind(0x8D40 /* GL_FRAMEBUFFER */, context->fbo);
    attach(0x8D40, 0x8CE0 /* GL_COLOR_ATTACHMENT0 */, 0x8D41, context->colour);
    attach(0x8D40, 0x821A /* GL_DEPTH_STENCIL_ATTACHMENT */, 0x8D41, context->depth);
    RealGL<void (*)(GLint, GLint, GLsizei, GLsizei)>("glViewport")(0, 0, context->width, context->height);
    return true;
}

SimContext* CreateBoardContext(int width, int height)
{
    if (Display() == EGL_NO_DISPLAY)
        return nullptr;
    const EGLenum api = eglQueryAPI();
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext egl = eglCreateContext(g_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (egl == EGL_NO_CONTEXT)
        egl = eglCreateContext(g_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    eglBindAPI(api);
    if (egl == EGL_NO_CONTEXT)
        return nullptr;
    auto* context = new SimContext;
    context->egl = egl;
    context->width = width;
    context->height = height;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_contexts.insert(context);
    }
    // Build the frame buffer on the board context, then give the caller's
    // context back.
    t_current = context;
    void* token = pelSimBorrowBegin();
    const bool built = token && BuildFramebuffer(context);
    pelSimBorrowEnd(token);
    if (!built) {
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_contexts.erase(context);
        }
        eglDestroyContext(g_display, egl);
        delete context;
        return nullptr;
    }
    return context;
}

SimContext* Known(void* handle)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto* context = static_cast<SimContext*>(handle);
    return g_contexts.count(context) ? context : nullptr;
}

} // namespace

// ---- recorder and knobs ----

SIM_EXPORT int pelSimRecording()
{
    return g_recording.load(std::memory_order_relaxed) ? 1 : 0;
}

SIM_EXPORT void pelSimRecordLine(const char* line)
{
    if (!line || !g_recording.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.emplace_back(line);
}

SIM_EXPORT long long pelSimKnob(const char* key, long long fallback)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto found = g_knobs.find(key);
    return found == g_knobs.end() ? fallback : found->second;
}

SIM_EXPORT void pelSimSet(const char* key, long long value)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_knobs[key] = value;
    if (std::strcmp(key, "record") == 0)
        g_recording = value != 0;
}

// Forgets the recorded lines and every knob.
SIM_EXPORT void pelSimReset()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.clear();
    g_knobs.clear();
    g_recording = true;
}

// Copies the recorded lines, each ended by '\n', into `text` (at most `size`
// bytes with the terminating zero) and forgets them; answers the length the
// whole text needs.
SIM_EXPORT size_t pelSimTakeLog(char* text, size_t size)
{
    std::lock_guard<std::mutex> lock(g_lock);
    std::string all;
    for (const std::string& line : g_log)
        all += line + '\n';
    if (text && size) {
        const size_t n = all.size() < size - 1 ? all.size() : size - 1;
        std::memcpy(text, all.data(), n);
        text[n] = '\0';
        if (all.size() < size)
            g_log.clear();
    }
    return all.size();
}

// The last frame `context` swapped out: its size, and its RGBA pixels (rows
// bottom first) copied into `pixels` when it holds `size` bytes or more.
SIM_EXPORT int pelSimFrame(void* context, int* width, int* height, void* pixels, size_t size)
{
    SimContext* board = Known(context);
    if (!board)
        return 0;
    if (width)
        *width = board->width;
    if (height)
        *height = board->height;
    if (board->frame.empty())
        return 0;
    if (pixels && size >= board->frame.size())
        std::memcpy(pixels, board->frame.data(), board->frame.size());
    return 1;
}

// The library's file version text.
SIM_EXPORT const char* pelFileVersion()
{
    return "2.1.0 Build 345";
}

// ---- borrowing the thread for the board context ----

SIM_EXPORT void* pelSimBorrowBegin()
{
    SimContext* board = t_current;
    if (!board)
        return nullptr;
    if (t_borrowDepth == 0 && !Known(board)) {
        // Deleted on another thread since this thread made it current.
        t_current = nullptr;
        return nullptr;
    }
    if (t_borrowDepth++ > 0)
        return board;
    const EGLenum api = eglQueryAPI();
    if (api != EGL_OPENGL_API)
        eglBindAPI(EGL_OPENGL_API);
    const EGLContext caller = eglGetCurrentContext();
    t_switched = caller != board->egl;
    if (t_switched) {
        t_saved = Saved{eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), eglGetCurrentSurface(EGL_READ),
                        caller};
        if (!MakeBoardCurrent(board)) {
            t_switched = false;
            --t_borrowDepth;
            return nullptr;
        }
    }
    return board;
}

SIM_EXPORT void pelSimBorrowEnd(void* token)
{
    if (!token || --t_borrowDepth > 0)
        return;
    if (!t_switched)
        return;
    t_switched = false;
    if (t_saved.context != EGL_NO_CONTEXT)
        eglMakeCurrent(t_saved.display, t_saved.draw, t_saved.read, t_saved.context);
    else
        eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* SimRealGL(const char* name)
{
    static void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    void* entry = library ? dlsym(library, name) : nullptr;
    return entry ? entry : reinterpret_cast<void*>(eglGetProcAddress(name));
}

// ---- context entries ----

SIM_EXPORT void* pelCreateContext(int count, void** devices)
{
    SimRecord("pelCreateContext", count, static_cast<const void*>(devices));
    SimContext* saved = t_current;
    SimContext* context = CreateBoardContext(static_cast<int>(pelSimKnob("width", 64)),
                                             static_cast<int>(pelSimKnob("height", 48)));
    t_current = saved;
    return context;
}

SIM_EXPORT int pelDeleteContext(void* handle)
{
    SimRecord("pelDeleteContext", static_cast<const void*>(handle));
    SimContext* context = Known(handle);
    if (!context)
        return 0;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_contexts.erase(context);
    }
    if (eglGetCurrentContext() == context->egl)
        eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (t_current == context)
        t_current = nullptr;
    eglDestroyContext(g_display, context->egl);
    delete context;
    return 1;
}

#ifndef PELSIM_LEAN
SIM_EXPORT int pelMakeCurrent(void* handle)
{
    SimRecord("pelMakeCurrent", static_cast<const void*>(handle));
    if (pelSimKnob("refuseMakeCurrent", 0))
        return 0;
    SimContext* context = Known(handle);
    if (!context)
        return 0;
    t_current = context;
    return 1;
}
#endif

SIM_EXPORT int __pelSwapBuffers()
{
    SimRecord("__pelSwapBuffers");
    SimBorrow borrow;
    SimContext* board = t_current;
    if (!borrow.Ready() || !board)
        return 0;
    RealGL<void (*)()>("glFinish")();
    board->frame.resize(static_cast<size_t>(board->width) * board->height * 4);
    RealGL<void (*)(GLenum, GLint)>("glPixelStorei")(GL_PACK_ALIGNMENT, 4);
    RealGL<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels")(
        0, 0, board->width, board->height, GL_RGBA, GL_UNSIGNED_BYTE, board->frame.data());
    return 1;
}
