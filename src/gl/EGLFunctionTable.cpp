#include "gl/EGLFunctionTable.h"

#include "platform/egl/EglDisplay.h"
#include "platform/log/Logger.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_loadMutex;
CEGLFunctionTable* g_table = nullptr;                      // written once under g_loadMutex
std::atomic<const CEGLFunctionTable*> g_loaded{nullptr};   // published after filling
std::atomic<const CEGLFunctionTable*> g_global{nullptr};
thread_local const CEGLFunctionTable* t_current = nullptr;

// Whether the display has an OpenGL configuration for pbuffer surfaces.
bool HasPbufferConfig(EGLDisplay display)
{
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(display, attributes, nullptr, 0, &count) && count > 0;
}

} // namespace

const CEGLFunctionTable* CEGLFunctionTable::Load()
{
    if (const CEGLFunctionTable* table = g_loaded.load(std::memory_order_acquire)) {
        return table;
    }
    std::lock_guard<std::mutex> lock(g_loadMutex);
    if (g_table) {
        return g_table;
    }
    auto* table = new CEGLFunctionTable;
    if (!table->Fill()) {
        delete table;
        CLogger::Instance().Log(7, "GL", "EGL entry points cannot be read: %s",
                                orvia::ServiceOrDefault<orvia::EglDisplay>().Error().c_str());
        return nullptr;
    }
    g_table = table;   // lives until the process ends
    g_loaded.store(table, std::memory_order_release);
    return table;
}

bool CEGLFunctionTable::Fill()
{
    orvia::EglDisplay& display = orvia::ServiceOrDefault<orvia::EglDisplay>();
    if (!display.IsValid()) {
        return false;
    }
#define ORVIA_EGL_RESOLVE_ENTRY(type, member, name, extension)                                          \
    member = display.HasExtension(extension) ? reinterpret_cast<type>(eglGetProcAddress(name)) : nullptr;
    ORVIA_EGL_ENTRIES(ORVIA_EGL_RESOLVE_ENTRY)
#undef ORVIA_EGL_RESOLVE_ENTRY
    pbuffer = HasPbufferConfig(display.Handle());
    surfaceless = display.HasSurfacelessContext();
    return true;
}

const CEGLFunctionTable* eglewGetContext()
{
    return t_current ? t_current : g_global.load(std::memory_order_acquire);
}

void eglewSetContext(const CEGLFunctionTable* table)
{
    t_current = table;
}

const CEGLFunctionTable* eglewGetGlobalContext()
{
    return g_global.load(std::memory_order_acquire);
}

void eglewSetGlobalContext(const CEGLFunctionTable* table)
{
    g_global.store(table, std::memory_order_release);
}

namespace orvia {

const CEGLFunctionTable* ThreadEGLTable()
{
    return t_current;
}

} // namespace orvia
