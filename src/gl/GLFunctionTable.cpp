#include "gl/GLFunctionTable.h"

#include "platform/egl/EglHeaders.h"
#include "platform/egl/GLProc.h"
#include "platform/log/GlStringMarker.h"
#include "platform/log/Logger.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace {

constexpr const char* kChannel = "GL";

std::mutex g_loadMutex;
CGLFunctionTable* g_table = nullptr;                      // written once under g_loadMutex
std::atomic<const CGLFunctionTable*> g_loaded{nullptr};   // published after filling
std::atomic<const CGLFunctionTable*> g_global{nullptr};   // the process-wide selection
thread_local const CGLFunctionTable* t_current = nullptr; // the thread's selection

} // namespace

const CGLFunctionTable* CGLFunctionTable::Load()
{
    if (const CGLFunctionTable* table = g_loaded.load(std::memory_order_acquire)) {
        return table;
    }
    std::lock_guard<std::mutex> lock(g_loadMutex);
    if (g_table) {
        return g_table;
    }
    auto* table = new CGLFunctionTable;
    if (!table->Fill()) {
        delete table;
        CLogger::Instance().Log(3, kChannel, "OpenGL entry points cannot be read yet: no context is current");
        return nullptr;
    }
    // Lives until the process ends: threads may call through it while it exits.
    g_table = table;
    g_loaded.store(table, std::memory_order_release);
    // Timed log lines go to a GL debugger's marker call when the driver has one.
    orvia::SetGlStringMarker(reinterpret_cast<orvia::GlStringMarkerFn>(table->StringMarkerGREMEDY));
    CLogger::Instance().Log(3, kChannel, "OpenGL %d.%d entry points read (%zu extensions)", table->major,
                            table->minor, table->ExtensionCount());
    return table;
}

const CGLFunctionTable* CGLFunctionTable::Loaded()
{
    return g_loaded.load(std::memory_order_acquire);
}

bool CGLFunctionTable::Fill()
{
    if (eglGetCurrentContext() == EGL_NO_CONTEXT || !glGetString(GL_VERSION)) {
        return false;
    }
    ReadVersion();
    // glGetStringi is needed to read the extensions of a 3.0 context.
    GetStringi = HasVersion(3, 0) ? orvia::GetGLProcAs<PFNGLGETSTRINGIPROC>("glGetStringi") : nullptr;
    ReadExtensions();
    ResolveEntries();
    ResolveFlags();
    return true;
}

void CGLFunctionTable::ReadVersion()
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    major = 0;
    minor = 0;
    if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2) {
        major = 1;
        minor = 1;
    }
}

void CGLFunctionTable::ReadExtensions()
{
    m_extensions.clear();
    // The single string is still offered by compatibility contexts; the
    // indexed form is the only one a core context has.
    if (const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) {
        std::istringstream words(all);
        for (std::string word; words >> word;) {
            m_extensions.insert(word);
        }
    } else if (GetStringi) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            if (const auto* name = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))) {
                m_extensions.insert(name);
            }
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

void CGLFunctionTable::ResolveEntries()
{
#define ORVIA_GL_ENTRY(type, member, wantMajor, wantMinor, extension)                                    \
    member = Offers(wantMajor, wantMinor, extension) ? orvia::GetGLProcAs<type>("gl" #member) : nullptr;
#include "gl/GLFunctionTable.def"
}

void CGLFunctionTable::ResolveFlags()
{
    multitexture = Offers(1, 3, "GL_ARB_multitexture");
    vertexBufferObject = Offers(1, 5, "GL_ARB_vertex_buffer_object");
    pixelBufferObject = Offers(2, 1, "GL_ARB_pixel_buffer_object") || HasExtension("GL_EXT_pixel_buffer_object");
    framebufferObject = Offers(3, 0, "GL_ARB_framebuffer_object") || HasExtension("GL_EXT_framebuffer_object");
    framebufferBlit = Offers(3, 0, "GL_ARB_framebuffer_object") || HasExtension("GL_EXT_framebuffer_blit");
    framebufferMultisample =
        Offers(3, 0, "GL_ARB_framebuffer_object") || HasExtension("GL_EXT_framebuffer_multisample");
    shaderObjects = Offers(2, 0, "GL_ARB_shader_objects");
    textureNonPowerOfTwo = Offers(2, 0, "GL_ARB_texture_non_power_of_two");
    textureRectangle = Offers(3, 1, "GL_ARB_texture_rectangle") || HasExtension("GL_EXT_texture_rectangle")
                    || HasExtension("GL_NV_texture_rectangle");
    textureFilterAnisotropic =
        Offers(4, 6, "GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic");
    generateMipmap = Offers(1, 4, "GL_SGIS_generate_mipmap");
    blendFuncSeparate = Offers(1, 4, "GL_EXT_blend_func_separate");
    packedDepthStencil = Offers(3, 0, "GL_EXT_packed_depth_stencil");
}

bool CGLFunctionTable::Offers(int wantMajor, int wantMinor, const char* extension) const
{
    return (wantMajor > 0 && HasVersion(wantMajor, wantMinor)) || (extension && HasExtension(extension));
}

bool CGLFunctionTable::HasExtension(const char* name) const
{
    return name && m_extensions.count(name) != 0;
}

bool CGLFunctionTable::HasVersion(int wantMajor, int wantMinor) const
{
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

const CGLFunctionTable* glewGetContext()
{
    return t_current ? t_current : g_global.load(std::memory_order_acquire);
}

void glewSetContext(const CGLFunctionTable* table)
{
    t_current = table;
}

const CGLFunctionTable* glewGetGlobalContext()
{
    return g_global.load(std::memory_order_acquire);
}

void glewSetGlobalContext(const CGLFunctionTable* table)
{
    g_global.store(table, std::memory_order_release);
}

namespace orvia {

const CGLFunctionTable* ThreadGLTable()
{
    return t_current;
}

} // namespace orvia
