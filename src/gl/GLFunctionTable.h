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
// root context (platform/gl/EglContext.h), and eglGetProcAddress returns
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

#include "platform/gl/GLHeaders.h"

#include <set>
#include <string>

// X(type of the entry, member name, OpenGL name, core major, core minor,
//   extension that offers it or nullptr). An entry is offered when the
// context's version is at least major.minor (major 0: never by version
// alone) or when it lists the extension.
#define ORVIA_GL_SHADER_ENTRIES(X)                                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader", 2, 0, nullptr)                              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource", 2, 0, nullptr)                              \
    X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader", 2, 0, nullptr)                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv", 2, 0, nullptr)                                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog", 2, 0, nullptr)                  \
    X(PFNGLGETSHADERSOURCEPROC, GetShaderSource, "glGetShaderSource", 2, 0, nullptr)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader, "glDeleteShader", 2, 0, nullptr)                              \
    X(PFNGLISSHADERPROC, IsShader, "glIsShader", 2, 0, nullptr)                                          \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram", 2, 0, nullptr)                           \
    X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader", 2, 0, nullptr)                              \
    X(PFNGLDETACHSHADERPROC, DetachShader, "glDetachShader", 2, 0, nullptr)                              \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram", 2, 0, nullptr)                                 \
    X(PFNGLVALIDATEPROGRAMPROC, ValidateProgram, "glValidateProgram", 2, 0, nullptr)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram", 2, 0, nullptr)                                    \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv", 2, 0, nullptr)                              \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog", 2, 0, nullptr)               \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, "glDeleteProgram", 2, 0, nullptr)                           \
    X(PFNGLISPROGRAMPROC, IsProgram, "glIsProgram", 2, 0, nullptr)                                       \
    X(PFNGLGETATTACHEDSHADERSPROC, GetAttachedShaders, "glGetAttachedShaders", 2, 0, nullptr)            \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation", 2, 0, nullptr)            \
    X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation, "glGetAttribLocation", 2, 0, nullptr)               \
    X(PFNGLGETACTIVEATTRIBPROC, GetActiveAttrib, "glGetActiveAttrib", 2, 0, nullptr)                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation", 2, 0, nullptr)            \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform, "glGetActiveUniform", 2, 0, nullptr)                  \
    X(PFNGLGETUNIFORMFVPROC, GetUniformfv, "glGetUniformfv", 2, 0, nullptr)                              \
    X(PFNGLGETUNIFORMIVPROC, GetUniformiv, "glGetUniformiv", 2, 0, nullptr)                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f, "glUniform1f", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM3FPROC, Uniform3f, "glUniform3f", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM4FPROC, Uniform4f, "glUniform4f", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM2IPROC, Uniform2i, "glUniform2i", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM3IPROC, Uniform3i, "glUniform3i", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM4IPROC, Uniform4i, "glUniform4i", 2, 0, nullptr)                                       \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv, "glUniform1fv", 2, 0, nullptr)                                    \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv, "glUniform2fv", 2, 0, nullptr)                                    \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, "glUniform3fv", 2, 0, nullptr)                                    \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, "glUniform4fv", 2, 0, nullptr)                                    \
    X(PFNGLUNIFORM1IVPROC, Uniform1iv, "glUniform1iv", 2, 0, nullptr)                                    \
    X(PFNGLUNIFORMMATRIX2FVPROC, UniformMatrix2fv, "glUniformMatrix2fv", 2, 0, nullptr)                  \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, "glUniformMatrix3fv", 2, 0, nullptr)                  \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, "glUniformMatrix4fv", 2, 0, nullptr)                  \
    X(PFNGLVERTEXATTRIB1FPROC, VertexAttrib1f, "glVertexAttrib1f", 2, 0, nullptr)                        \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f, "glVertexAttrib2f", 2, 0, nullptr)                        \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f, "glVertexAttrib3f", 2, 0, nullptr)                        \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, "glVertexAttrib4f", 2, 0, nullptr)                        \
    X(PFNGLVERTEXATTRIB4FVPROC, VertexAttrib4fv, "glVertexAttrib4fv", 2, 0, nullptr)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer", 2, 0, nullptr)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray", 2, 0,      \
      nullptr)                                                                                           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, "glDisableVertexAttribArray", 2, 0,   \
      nullptr)                                                                                           \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, "glDrawBuffers", 2, 0, "GL_ARB_draw_buffers")                   \
    X(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate, "glStencilFuncSeparate", 2, 0, nullptr)         \
    X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate, "glStencilOpSeparate", 2, 0, nullptr)               \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate, "glBlendEquationSeparate", 2, 0, nullptr)

// The ARB shader objects of drivers older than OpenGL 2.0.
#define ORVIA_GL_ARB_SHADER_ENTRIES(X)                                                                   \
    X(PFNGLCREATESHADEROBJECTARBPROC, CreateShaderObjectARB, "glCreateShaderObjectARB", 0, 0,            \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLSHADERSOURCEARBPROC, ShaderSourceARB, "glShaderSourceARB", 0, 0, "GL_ARB_shader_objects")     \
    X(PFNGLCOMPILESHADERARBPROC, CompileShaderARB, "glCompileShaderARB", 0, 0, "GL_ARB_shader_objects")  \
    X(PFNGLCREATEPROGRAMOBJECTARBPROC, CreateProgramObjectARB, "glCreateProgramObjectARB", 0, 0,         \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLATTACHOBJECTARBPROC, AttachObjectARB, "glAttachObjectARB", 0, 0, "GL_ARB_shader_objects")     \
    X(PFNGLDETACHOBJECTARBPROC, DetachObjectARB, "glDetachObjectARB", 0, 0, "GL_ARB_shader_objects")     \
    X(PFNGLLINKPROGRAMARBPROC, LinkProgramARB, "glLinkProgramARB", 0, 0, "GL_ARB_shader_objects")        \
    X(PFNGLVALIDATEPROGRAMARBPROC, ValidateProgramARB, "glValidateProgramARB", 0, 0,                     \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLUSEPROGRAMOBJECTARBPROC, UseProgramObjectARB, "glUseProgramObjectARB", 0, 0,                  \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLGETOBJECTPARAMETERIVARBPROC, GetObjectParameterivARB, "glGetObjectParameterivARB", 0, 0,      \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLGETINFOLOGARBPROC, GetInfoLogARB, "glGetInfoLogARB", 0, 0, "GL_ARB_shader_objects")           \
    X(PFNGLDELETEOBJECTARBPROC, DeleteObjectARB, "glDeleteObjectARB", 0, 0, "GL_ARB_shader_objects")     \
    X(PFNGLGETUNIFORMLOCATIONARBPROC, GetUniformLocationARB, "glGetUniformLocationARB", 0, 0,            \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLUNIFORM1IARBPROC, Uniform1iARB, "glUniform1iARB", 0, 0, "GL_ARB_shader_objects")              \
    X(PFNGLUNIFORM1FARBPROC, Uniform1fARB, "glUniform1fARB", 0, 0, "GL_ARB_shader_objects")              \
    X(PFNGLUNIFORM4FARBPROC, Uniform4fARB, "glUniform4fARB", 0, 0, "GL_ARB_shader_objects")              \
    X(PFNGLUNIFORMMATRIX4FVARBPROC, UniformMatrix4fvARB, "glUniformMatrix4fvARB", 0, 0,                  \
      "GL_ARB_shader_objects")                                                                           \
    X(PFNGLBINDATTRIBLOCATIONARBPROC, BindAttribLocationARB, "glBindAttribLocationARB", 0, 0,            \
      "GL_ARB_vertex_shader")                                                                            \
    X(PFNGLGETATTRIBLOCATIONARBPROC, GetAttribLocationARB, "glGetAttribLocationARB", 0, 0,               \
      "GL_ARB_vertex_shader")

// Vertex and pixel buffer objects (a pixel-buffer object is a buffer bound to
// GL_PIXEL_PACK_BUFFER or GL_PIXEL_UNPACK_BUFFER).
#define ORVIA_GL_BUFFER_ENTRIES(X)                                                                       \
    X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers", 1, 5, nullptr)                                    \
    X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer", 1, 5, nullptr)                                    \
    X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData", 1, 5, nullptr)                                    \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, "glBufferSubData", 1, 5, nullptr)                           \
    X(PFNGLGETBUFFERSUBDATAPROC, GetBufferSubData, "glGetBufferSubData", 1, 5, nullptr)                  \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers", 1, 5, nullptr)                           \
    X(PFNGLISBUFFERPROC, IsBuffer, "glIsBuffer", 1, 5, nullptr)                                          \
    X(PFNGLMAPBUFFERPROC, MapBuffer, "glMapBuffer", 1, 5, nullptr)                                       \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer, "glUnmapBuffer", 1, 5, nullptr)                                 \
    X(PFNGLGETBUFFERPARAMETERIVPROC, GetBufferParameteriv, "glGetBufferParameteriv", 1, 5, nullptr)      \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange, "glMapBufferRange", 3, 0, "GL_ARB_map_buffer_range")      \
    X(PFNGLGENBUFFERSARBPROC, GenBuffersARB, "glGenBuffersARB", 0, 0, "GL_ARB_vertex_buffer_object")     \
    X(PFNGLBINDBUFFERARBPROC, BindBufferARB, "glBindBufferARB", 0, 0, "GL_ARB_vertex_buffer_object")     \
    X(PFNGLBUFFERDATAARBPROC, BufferDataARB, "glBufferDataARB", 0, 0, "GL_ARB_vertex_buffer_object")     \
    X(PFNGLBUFFERSUBDATAARBPROC, BufferSubDataARB, "glBufferSubDataARB", 0, 0,                           \
      "GL_ARB_vertex_buffer_object")                                                                     \
    X(PFNGLDELETEBUFFERSARBPROC, DeleteBuffersARB, "glDeleteBuffersARB", 0, 0,                           \
      "GL_ARB_vertex_buffer_object")                                                                     \
    X(PFNGLMAPBUFFERARBPROC, MapBufferARB, "glMapBufferARB", 0, 0, "GL_ARB_vertex_buffer_object")        \
    X(PFNGLUNMAPBUFFERARBPROC, UnmapBufferARB, "glUnmapBufferARB", 0, 0, "GL_ARB_vertex_buffer_object")  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, "glGenVertexArrays", 3, 0, "GL_ARB_vertex_array_object") \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, "glBindVertexArray", 3, 0, "GL_ARB_vertex_array_object") \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, "glDeleteVertexArrays", 3, 0,                     \
      "GL_ARB_vertex_array_object")

// Frame-buffer and render-buffer objects, blits and multisample storage.
#define ORVIA_GL_FRAMEBUFFER_ENTRIES(X)                                                                  \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers", 3, 0, "GL_ARB_framebuffer_object") \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer", 3, 0, "GL_ARB_framebuffer_object") \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers", 3, 0,                     \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLISFRAMEBUFFERPROC, IsFramebuffer, "glIsFramebuffer", 3, 0, "GL_ARB_framebuffer_object")       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus", 3, 0,         \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D", 3, 0,               \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, "glFramebufferRenderbuffer", 3, 0,      \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv,                 \
      "glGetFramebufferAttachmentParameteriv", 3, 0, "GL_ARB_framebuffer_object")                        \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, "glGenRenderbuffers", 3, 0,                           \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, "glBindRenderbuffer", 3, 0,                           \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, "glDeleteRenderbuffers", 3, 0,                  \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLISRENDERBUFFERPROC, IsRenderbuffer, "glIsRenderbuffer", 3, 0, "GL_ARB_framebuffer_object")    \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, "glRenderbufferStorage", 3, 0,                  \
      "GL_ARB_framebuffer_object")                                                                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample,                           \
      "glRenderbufferStorageMultisample", 3, 0, "GL_ARB_framebuffer_object")                             \
    X(PFNGLGETRENDERBUFFERPARAMETERIVPROC, GetRenderbufferParameteriv, "glGetRenderbufferParameteriv", 3, \
      0, "GL_ARB_framebuffer_object")                                                                    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, "glBlitFramebuffer", 3, 0, "GL_ARB_framebuffer_object") \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, "glGenerateMipmap", 3, 0, "GL_ARB_framebuffer_object")    \
    X(PFNGLGENFRAMEBUFFERSEXTPROC, GenFramebuffersEXT, "glGenFramebuffersEXT", 0, 0,                     \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, BindFramebufferEXT, "glBindFramebufferEXT", 0, 0,                     \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, DeleteFramebuffersEXT, "glDeleteFramebuffersEXT", 0, 0,            \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, CheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT", 0,   \
      0, "GL_EXT_framebuffer_object")                                                                    \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, FramebufferTexture2DEXT, "glFramebufferTexture2DEXT", 0, 0,      \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, FramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT",   \
      0, 0, "GL_EXT_framebuffer_object")                                                                 \
    X(PFNGLGENRENDERBUFFERSEXTPROC, GenRenderbuffersEXT, "glGenRenderbuffersEXT", 0, 0,                  \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLBINDRENDERBUFFEREXTPROC, BindRenderbufferEXT, "glBindRenderbufferEXT", 0, 0,                  \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLDELETERENDERBUFFERSEXTPROC, DeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT", 0, 0,         \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLRENDERBUFFERSTORAGEEXTPROC, RenderbufferStorageEXT, "glRenderbufferStorageEXT", 0, 0,         \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLGENERATEMIPMAPEXTPROC, GenerateMipmapEXT, "glGenerateMipmapEXT", 0, 0,                        \
      "GL_EXT_framebuffer_object")                                                                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC, RenderbufferStorageMultisampleEXT,                     \
      "glRenderbufferStorageMultisampleEXT", 0, 0, "GL_EXT_framebuffer_multisample")                     \
    X(PFNGLBLITFRAMEBUFFEREXTPROC, BlitFramebufferEXT, "glBlitFramebufferEXT", 0, 0,                     \
      "GL_EXT_framebuffer_blit")

// Texture units, 3D and compressed textures, blending, fences, markers.
#define ORVIA_GL_TEXTURE_ENTRIES(X)                                                                      \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture", 1, 3, nullptr)                           \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, ClientActiveTexture, "glClientActiveTexture", 1, 3, nullptr)      \
    X(PFNGLMULTITEXCOORD2FARBPROC, MultiTexCoord2f, "glMultiTexCoord2f", 1, 3, nullptr)                  \
    X(PFNGLMULTITEXCOORD4FARBPROC, MultiTexCoord4f, "glMultiTexCoord4f", 1, 3, nullptr)                  \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D, "glCompressedTexImage2D", 1, 3, nullptr)      \
    X(PFNGLSAMPLECOVERAGEPROC, SampleCoverage, "glSampleCoverage", 1, 3, nullptr)                        \
    X(PFNGLACTIVETEXTUREARBPROC, ActiveTextureARB, "glActiveTextureARB", 0, 0, "GL_ARB_multitexture")    \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, ClientActiveTextureARB, "glClientActiveTextureARB", 0, 0,         \
      "GL_ARB_multitexture")                                                                             \
    X(PFNGLMULTITEXCOORD2FARBPROC, MultiTexCoord2fARB, "glMultiTexCoord2fARB", 0, 0,                     \
      "GL_ARB_multitexture")                                                                             \
    X(PFNGLMULTITEXCOORD4FARBPROC, MultiTexCoord4fARB, "glMultiTexCoord4fARB", 0, 0,                     \
      "GL_ARB_multitexture")                                                                             \
    X(PFNGLTEXIMAGE3DPROC, TexImage3D, "glTexImage3D", 1, 2, nullptr)                                    \
    X(PFNGLTEXSUBIMAGE3DPROC, TexSubImage3D, "glTexSubImage3D", 1, 2, nullptr)                           \
    X(PFNGLDRAWRANGEELEMENTSPROC, DrawRangeElements, "glDrawRangeElements", 1, 2, nullptr)               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, "glBlendFuncSeparate", 1, 4, nullptr)               \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation, "glBlendEquation", 1, 4, "GL_ARB_imaging")                  \
    X(PFNGLBLENDCOLORPROC, BlendColor, "glBlendColor", 1, 4, "GL_ARB_imaging")                           \
    X(PFNGLSECONDARYCOLOR3FPROC, SecondaryColor3f, "glSecondaryColor3f", 1, 4, nullptr)                  \
    X(PFNGLFOGCOORDPOINTERPROC, FogCoordPointer, "glFogCoordPointer", 1, 4, nullptr)                     \
    X(PFNGLMULTIDRAWARRAYSPROC, MultiDrawArrays, "glMultiDrawArrays", 1, 4, nullptr)                     \
    X(PFNGLBLENDFUNCSEPARATEEXTPROC, BlendFuncSeparateEXT, "glBlendFuncSeparateEXT", 0, 0,               \
      "GL_EXT_blend_func_separate")                                                                      \
    X(PFNGLBLENDEQUATIONEXTPROC, BlendEquationEXT, "glBlendEquationEXT", 0, 0, "GL_EXT_blend_minmax")    \
    X(PFNGLSECONDARYCOLOR3FEXTPROC, SecondaryColor3fEXT, "glSecondaryColor3fEXT", 0, 0,                  \
      "GL_EXT_secondary_color")                                                                          \
    X(PFNGLSECONDARYCOLORPOINTEREXTPROC, SecondaryColorPointerEXT, "glSecondaryColorPointerEXT", 0, 0,   \
      "GL_EXT_secondary_color")                                                                          \
    X(PFNGLFOGCOORDPOINTEREXTPROC, FogCoordPointerEXT, "glFogCoordPointerEXT", 0, 0, "GL_EXT_fog_coord") \
    X(PFNGLMULTIDRAWARRAYSEXTPROC, MultiDrawArraysEXT, "glMultiDrawArraysEXT", 0, 0,                     \
      "GL_EXT_multi_draw_arrays")                                                                        \
    X(PFNGLMULTIDRAWELEMENTSEXTPROC, MultiDrawElementsEXT, "glMultiDrawElementsEXT", 0, 0,               \
      "GL_EXT_multi_draw_arrays")                                                                        \
    X(PFNGLFENCESYNCPROC, FenceSync, "glFenceSync", 3, 2, "GL_ARB_sync")                                 \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync, "glClientWaitSync", 3, 2, "GL_ARB_sync")                  \
    X(PFNGLWAITSYNCPROC, WaitSync, "glWaitSync", 3, 2, "GL_ARB_sync")                                    \
    X(PFNGLDELETESYNCPROC, DeleteSync, "glDeleteSync", 3, 2, "GL_ARB_sync")                              \
    X(PFNGLGETSTRINGIPROC, GetStringi, "glGetStringi", 3, 0, nullptr)                                    \
    X(PFNGLSTRINGMARKERGREMEDYPROC, StringMarkerGREMEDY, "glStringMarkerGREMEDY", 0, 0,                  \
      "GL_GREMEDY_string_marker")

#define ORVIA_GL_ENTRIES(X)                                                                              \
    ORVIA_GL_SHADER_ENTRIES(X)                                                                           \
    ORVIA_GL_ARB_SHADER_ENTRIES(X)                                                                       \
    ORVIA_GL_BUFFER_ENTRIES(X)                                                                           \
    ORVIA_GL_FRAMEBUFFER_ENTRIES(X)                                                                      \
    ORVIA_GL_TEXTURE_ENTRIES(X)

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

#define ORVIA_GL_DECLARE_ENTRY(type, member, name, major, minor, extension) type member = nullptr;
    ORVIA_GL_ENTRIES(ORVIA_GL_DECLARE_ENTRY)
#undef ORVIA_GL_DECLARE_ENTRY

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
