#include "platform/egl/GLProc.h"

#include "platform/egl/ColourWrites.h"
#include "platform/egl/DeferredColour.h"
#include "platform/egl/DepthStencilWrites.h"

#include "platform/egl/EglHeaders.h"
#include "platform/log/Logger.h"

#include <dlfcn.h>

namespace orvia {

namespace {

// libGL, opened once: the fallback for core 1.x entries that some EGL builds
// do not return from eglGetProcAddress (EGL before 1.5 without
// EGL_KHR_get_all_proc_addresses).
void* LibGL()
{
    static void* const handle = [] {
        void* h = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!h) {
            CLogger::Instance().Log(7, "GL", "libGL.so.1 cannot be opened for GL entry points: %s", dlerror());
        }
        return h;
    }();
    return handle;
}

} // namespace

GLProc GetGLProc(const char* name)
{
    const GLProc driver = GetDriverGLProc(name);
    if (!driver) {
        return nullptr;
    }
    if (const GLProc watched = DepthStencilWrites::EntryFor(name))
        return watched;
    if (const GLProc counted = ColourWrites::EntryFor(name))
        return counted;
    const GLProc read = DeferredColour::EntryFor(name);
    return read ? read : driver;
}

GLProc GetDriverGLProc(const char* name)
{
    if (!name || !*name) {
        return nullptr;
    }
    if (GLProc proc = reinterpret_cast<GLProc>(eglGetProcAddress(name))) {
        return proc;
    }
    void* lib = LibGL();
    return lib ? reinterpret_cast<GLProc>(dlsym(lib, name)) : nullptr;
}

} // namespace orvia
