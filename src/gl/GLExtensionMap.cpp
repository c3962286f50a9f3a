#include "gl/GLExtensionMap.h"

#include "gl/CGL.h"
#include "gl/ContextData.h"
#include "platform/egl/EglDisplay.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// The WGL extensions whose features the EGL layer gives every context:
// pixel formats are EGL configs, pbuffers EGL pbuffer surfaces, and a context
// may read from one surface while drawing another.
constexpr const char* kEglWglExtensions =
    "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_ARB_pixel_format WGL_ARB_pbuffer "
    "WGL_ARB_make_current_read";

} // namespace

CGLExtensionMap::CGLExtensionMap(CContextData* owner) : m_owner(owner) {}

CGLExtensionMap::~CGLExtensionMap()
{
    m_extensions.clear();
    m_functions.clear();
}

CGL* CGLExtensionMap::GL() const
{
    return m_owner ? m_owner->GL() : nullptr;
}

bool CGLExtensionMap::ContainsWord(std::string_view list, std::string_view name)
{
    if (name.empty())
        return false;
    size_t at = 0;
    while ((at = list.find(name, at)) != std::string_view::npos) {
        const bool starts = at == 0 || list[at - 1] == ' ';
        const size_t end = at + name.size();
        const bool ends = end == list.size() || list[end] == ' ';
        if (starts && ends)
            return true;
        at += 1;
    }
    return false;
}

bool CGLExtensionMap::HasExtension(const char* name)
{
    if (!name || !*name || std::strchr(name, ' '))
        return false;
    const std::string_view key(name);
    if (auto cached = m_extensions.find(key); cached != m_extensions.end())
        return cached->second;

    bool present = false;
    if (key.starts_with("WGL"))
        present = ContainsWord(WGLExtensions(), key);
    else if (key.starts_with("EGL"))
        present = orvia::ServiceOrDefault<orvia::EglDisplay>().IsValid() && orvia::ServiceOrDefault<orvia::EglDisplay>().HasExtension(name);
    else
        present = ContainsWord(GLExtensions(), key);
    m_extensions.emplace(key, present);
    return present;
}

orvia::GLProc CGLExtensionMap::GetFunction(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const std::string_view key(name);
    if (auto cached = m_functions.find(key); cached != m_functions.end())
        return cached->second;
    orvia::GLProc entry = orvia::GetGLProc(name);
    m_functions.emplace(key, entry);
    return entry;
}

const std::string& CGLExtensionMap::GLExtensions()
{
    if (m_glExtensions.empty()) {
        if (CGL* gl = GL()) {
            if (const unsigned char* text = gl->GetString(GL_EXTENSIONS))
                m_glExtensions = reinterpret_cast<const char*>(text);
        }
    }
    return m_glExtensions;
}

const std::string& CGLExtensionMap::WGLExtensions()
{
    if (m_wglExtensions.empty()) {
        orvia::EglDisplay& display = orvia::ServiceOrDefault<orvia::EglDisplay>();
        if (display.IsValid()) {
            m_wglExtensions = kEglWglExtensions;
            if (display.GetGLInfo().maxSamples > 0)
                m_wglExtensions += " WGL_ARB_multisample";
        }
    }
    return m_wglExtensions;
}
