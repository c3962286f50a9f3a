#pragma once

// EglClientEntries: the entry points of the EGL client extensions, which open
// a display and so are read before any display exists (without one, from the
// client's own extension list). The per-display entries are the window-system
// table's (gl/EGLFunctionTable.h); each list names an entry's pointer type,
// member, EGL name and the extension that must be listed for it.

#include "platform/egl/EglHeaders.h"

#include <string>

#define ORVIA_EGL_CLIENT_ENTRIES(X)                                                                        \
    X(PFNEGLGETPLATFORMDISPLAYEXTPROC, GetPlatformDisplayEXT, "eglGetPlatformDisplayEXT", "EGL_EXT_platform_base") \
    X(PFNEGLQUERYDEVICESEXTPROC, QueryDevicesEXT, "eglQueryDevicesEXT", "EGL_EXT_device_enumeration")

namespace orvia {

// Whether a space-separated EGL or OpenGL list holds `name` as a whole word
// ("OpenGL" must not match "OpenGL_ES"); false for a null list or name.
bool ListsToken(const char* list, const char* name);

struct EglClientEntries
{
    // The process's entries, read on first use (any thread).
    static const EglClientEntries& Load();

    // Whether the client extension list holds `name`.
    bool HasExtension(const char* name) const { return ListsToken(extensions.c_str(), name); }

    // EGL_EXTENSIONS of no display; empty when EGL has no client extensions.
    std::string extensions;

#define ORVIA_EGL_DECLARE_CLIENT_ENTRY(type, member, name, extension) type member = nullptr;
    ORVIA_EGL_CLIENT_ENTRIES(ORVIA_EGL_DECLARE_CLIENT_ENTRY)
#undef ORVIA_EGL_DECLARE_CLIENT_ENTRY
};

} // namespace orvia
