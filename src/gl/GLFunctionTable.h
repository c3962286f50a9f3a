#pragma once

// CGLFunctionTable: the OpenGL entry points above version 1.1 that the system
// calls (shaders, buffer objects, frame-buffer objects, pixel-buffer objects,
// multitexture, 3D textures, blending, fences), each in its core form and in
// the ARB or EXT form that older drivers offer, and the support flags the
// drawing code tests before it uses them.
//
// Why one table serves every context. On Windows each native context may hand
// out its own entry addresses, so the multi-context extension loader kept one
// table per context and a per-thread "current table". Here every context lives
// on one EGL display and is created with the same attributes as the hidden
// root context (platform/egl/EglContext.h), and eglGetProcAddress returns
// addresses that do not depend on the context. So the process has exactly one
// table, filled once from the first context that is current when it is asked
// for; the per-context tables of CGlewContext and the per-thread and
// process-wide selections below are views of (pointers to) that one table.
//
// An entry is null when the context's OpenGL version and extensions do not
// offer it, even when the loader could find an address: Mesa hands out a stub
// for any "gl" name, so a non-null address alone proves nothing. Callers test
// the entry (or the flag) before they call it.
//
// Calling an entry needs an OpenGL context current on the calling thread.
//
//     if (const CGLFunctionTable* gl = glewGetContext(); gl && gl->CreateShader)
//         shader = gl->CreateShader(GL_VERTEX_SHADER);

#include "platform/egl/GLHeaders.h"

#include <set>
#include <string>

class CGLFunctionTable
{
public:
    // The process's table, filled from the context current on the calling
    // thread the first time it is asked for. Null, with a log line, while no
    // OpenGL context is current (a later call tries again).
    static const CGLFunctionTable* Load();
    // The table when it has been filled, else null; never fills it.
    static const CGLFunctionTable* Loaded();

    // A table filled from the context current on the calling thread; false
    // without one. Load() uses it once; tests use it directly.
    bool Fill();

    // The entries of gl/GLFunctionTable.def, each null until Fill() finds
    // the context offers it.
#define ORVIA_GL_ENTRY(type, member, major, minor, extension) type member = nullptr;
#include "gl/GLFunctionTable.def"

    // The context's OpenGL version ("4.5 (Compatibility Profile) Mesa ...").
    int major = 0;
    int minor = 0;

    // What the drawing code tests, each true when the version or an extension
    // offers it.
    bool multitexture = false;            // 1.3, GL_ARB_multitexture
    bool vertexBufferObject = false;      // 1.5, GL_ARB_vertex_buffer_object
    bool pixelBufferObject = false;       // 2.1, GL_ARB_pixel_buffer_object, GL_EXT_pixel_buffer_object
    bool framebufferObject = false;       // 3.0, GL_ARB_framebuffer_object, GL_EXT_framebuffer_object
    bool framebufferBlit = false;         // 3.0, GL_ARB_framebuffer_object, GL_EXT_framebuffer_blit
    bool framebufferMultisample = false;  // 3.0, GL_ARB_framebuffer_object, GL_EXT_framebuffer_multisample
    bool shaderObjects = false;           // 2.0, GL_ARB_shader_objects
    bool textureNonPowerOfTwo = false;    // 2.0, GL_ARB_texture_non_power_of_two
    bool textureRectangle = false;        // 3.1, GL_ARB_texture_rectangle, GL_EXT/NV_texture_rectangle
    bool textureFilterAnisotropic = false;// 4.6, GL_EXT/ARB_texture_filter_anisotropic
    bool generateMipmap = false;          // 1.4, GL_SGIS_generate_mipmap
    bool blendFuncSeparate = false;       // 1.4, GL_EXT_blend_func_separate
    bool packedDepthStencil = false;      // 3.0, GL_EXT_packed_depth_stencil

    // Whether the context's extension list holds the name exactly.
    bool HasExtension(const char* name) const;
    // Whether the version is at least major.minor.
    bool HasVersion(int wantMajor, int wantMinor) const;
    // Number of extensions the context lists.
    size_t ExtensionCount() const { return m_extensions.size(); }

private:
    bool Offers(int wantMajor, int wantMinor, const char* extension) const;
    void ReadVersion();
    void ReadExtensions();
    void ResolveEntries();
    void ResolveFlags();

    std::set<std::string> m_extensions;
};

// The per-thread and process-wide table selections of the contexts
// (CGlewContext::MakeCurrent). Since every context's table is the one table
// above, a selection says only whether a thread has a table at all.
//
// The calling thread's selected table, or else the process-wide table; null
// when neither is set. Drawing code calls entries through it.
const CGLFunctionTable* glewGetContext();
// Selects the calling thread's table (null: none).
void glewSetContext(const CGLFunctionTable* table);
// The process-wide fallback table (set by every table that initialises).
const CGLFunctionTable* glewGetGlobalContext();
void glewSetGlobalContext(const CGLFunctionTable* table);

namespace orvia {
// The calling thread's own selection, without the process-wide fallback.
const CGLFunctionTable* ThreadGLTable();
} // namespace orvia
