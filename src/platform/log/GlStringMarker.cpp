#include "platform/log/GlStringMarker.h"

#ifndef EGL_NO_X11
#define EGL_NO_X11
#endif
#include <EGL/egl.h>

#include <atomic>
#include <cstring>

namespace orvia {

namespace {

constexpr unsigned kGlExtensions = 0x1F03;  // GL_EXTENSIONS
constexpr const char* kExtension = "GL_GREMEDY_string_marker";

std::atomic<bool> g_markersEnabled{false};

using GlGetStringFn = const unsigned char* (*)(unsigned name);

// Whether the space-separated list holds `name` as a whole word.
bool ListsExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

GlStringMarkerFn LookUpMarker()
{
    const auto getString = reinterpret_cast<GlGetStringFn>(eglGetProcAddress("glGetString"));
    if (!getString)
        return nullptr;
    const auto* extensions = reinterpret_cast<const char*>(getString(kGlExtensions));
    if (!extensions || !ListsExtension(extensions, kExtension))
        return nullptr;
    return reinterpret_cast<GlStringMarkerFn>(eglGetProcAddress("glStringMarkerGREMEDY"));
}

} // namespace

void EnableGlStringMarkers(bool on)
{
    g_markersEnabled.store(on, std::memory_order_relaxed);
}

GlStringMarkerFn CurrentGlStringMarker()
{
    if (!g_markersEnabled.load(std::memory_order_relaxed))
        return nullptr;
    const EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    thread_local EGLContext cachedContext = EGL_NO_CONTEXT;
    thread_local GlStringMarkerFn cachedMarker = nullptr;
    if (context != cachedContext) {
        cachedMarker = LookUpMarker();
        cachedContext = context;
    }
    return cachedMarker;
}

} // namespace orvia
