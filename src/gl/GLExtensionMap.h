#pragma once

// CGLExtensionMap: whether one native context supports an extension, and
// where an entry point lies, each answer asked once and cached. It belongs to
// that context's CContextData and serves HasExtension and GetFunction of
// CHostGL.
//
// HasExtension(name): null, empty or a name with a blank is false without
// looking at anything. A cached name answers from the cache. Otherwise a name
// beginning with "WGL" is looked up in the window-system extension string and
// any other in the GL extension string, as a whole word (at the start or
// after a blank, and followed by a blank or the end; a longer name that
// begins with it does not count); the answer, also a negative one, is cached.
//
// On EGL there is no WGL. The window-system string is the list of WGL
// extensions whose features the EGL layer provides for every context (pixel
// formats through EGL configs, pbuffers through EGL pbuffer surfaces, make-
// current-read); WGL_ARB_multisample is listed when the driver offers
// multisampled configs. Names beginning with "EGL" are answered from the EGL
// display's own extension list.
//
// GetFunction(name): null for a null or empty name; otherwise the cached
// address, or the address from orvia::GetGLProc, cached even when it is null.
// The two kinds of answer are cached apart, so a name asked of both never
// mixes them up.
// Mesa hands out entries for any "gl" name, so callers ask HasExtension first.
//
// Not thread-safe: a map belongs to one native context, which is current on
// one thread at a time.

#include "platform/egl/GLProc.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class CGL;
class CContextData;

class CGLExtensionMap
{
public:
    // For the context data `owner` (null: no owner, no GL string).
    explicit CGLExtensionMap(CContextData* owner);
    // Empties the cache and releases the strings.
    /* 0 */ virtual ~CGLExtensionMap();
    CGLExtensionMap(const CGLExtensionMap&) = delete;
    CGLExtensionMap& operator=(const CGLExtensionMap&) = delete;

    // The owning record's CGL, or null.
    CGL* GL() const;

    bool HasExtension(const char* name);
    orvia::GLProc GetFunction(const char* name);

    // Whether `name` stands in `list` as a whole word (see above).
    static bool ContainsWord(std::string_view list, std::string_view name);

    // Names cached so far (tests, diagnostics).
    size_t CachedCount() const { return m_extensions.size() + m_functions.size(); }

protected:
    // The cached extension strings, fetched on first use: the GL string from
    // the owner's GetString(GL_EXTENSIONS), the window-system string as above.
    // An empty answer is asked for again next time.
    const std::string& GLExtensions();
    const std::string& WGLExtensions();

private:
    // The cached answers. Extensions and entry points are kept apart: in one
    // shared table an extension name asked of GetFunction would answer with
    // the cached 1 as an entry address.
    std::map<std::string, bool, std::less<>> m_extensions;
    std::map<std::string, orvia::GLProc, std::less<>> m_functions;
    CContextData* m_owner = nullptr;
    std::string m_wglExtensions;
    std::string m_glExtensions;
};
