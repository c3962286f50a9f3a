#include "platform/egl/EglClientEntries.h"

#include <cstring>

namespace orvia {

namespace {

EglClientEntries ReadClientEntries()
{
    EglClientEntries entries;
    // Null (with EGL_BAD_DISPLAY) where EGL has no client extensions.
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    entries.extensions = list ? list : "";
#define ORVIA_EGL_RESOLVE_CLIENT_ENTRY(type, member, name, extension)                                      \
    entries.member = entries.HasExtension(extension) ? reinterpret_cast<type>(eglGetProcAddress(name)) : nullptr;
    ORVIA_EGL_CLIENT_ENTRIES(ORVIA_EGL_RESOLVE_CLIENT_ENTRY)
#undef ORVIA_EGL_RESOLVE_CLIENT_ENTRY
    return entries;
}

} // namespace

bool ListsToken(const char* list, const char* name)
{
    if (!list || !name || !*name) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

const EglClientEntries& EglClientEntries::Load()
{
    static const EglClientEntries entries = ReadClientEntries();
    return entries;
}

} // namespace orvia
