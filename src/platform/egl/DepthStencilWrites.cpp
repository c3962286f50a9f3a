#include "platform/egl/DepthStencilWrites.h"

#include "platform/egl/ColourWrites.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/WatchedEntry.h"

#include <atomic>
#include <vector>

namespace orvia {

namespace {

std::atomic<uint64_t> g_writeEpoch{0};
// Lists being compiled now (on any context), and whether a list compiled so
// far may hold a call that writes depth or stencil.
std::atomic<int32_t> g_listsCompiling{0};
std::atomic<bool> g_listsMayWrite{false};

// The driver's entry of `name`, resolved once by the caller's static.
template <typename F>
F DriverEntry(const char* name)
{
    return reinterpret_cast<F>(GetDriverGLProc(name));
}

bool CompilingList()
{
    return g_listsCompiling.load(std::memory_order_acquire) > 0;
}

void NoteWrite()
{
    g_writeEpoch.fetch_add(1, std::memory_order_acq_rel);
    if (CompilingList())
        g_listsMayWrite.store(true, std::memory_order_release);
}

// A call that writes when it runs: in a list being compiled it runs later,
// whatever the state is then.
void NoteWriteUnlessClearState(bool clearState)
{
    if (!clearState || CompilingList())
        NoteWrite();
}

bool IsDepthOrStencilTest(GLenum cap)
{
    return cap == GL_DEPTH_TEST || cap == GL_STENCIL_TEST;
}

bool IsDepthOrStencilFormat(GLenum format)
{
    return format == GL_DEPTH_COMPONENT || format == GL_STENCIL_INDEX || format == GL_DEPTH_STENCIL;
}

bool IsDepthOrStencilBuffer(GLenum buffer)
{
    return buffer == GL_DEPTH || buffer == GL_STENCIL || buffer == GL_DEPTH_STENCIL;
}

constexpr GLbitfield kDepthStencilBits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Whether a glClear of `mask` leaves depth 1 and stencil 0 where it clears
// (the current clear values under the current write masks). Without a
// context the queries answer nothing and the defaults say it writes.
bool ClearsToClearState(GLbitfield mask)
{
    if ((mask & GL_DEPTH_BUFFER_BIT) != 0) {
        GLboolean writes = GL_TRUE;
        GLdouble depth = 0.0;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depth);
        if (writes && depth != 1.0)
            return false;
    }
    if ((mask & GL_STENCIL_BUFFER_BIT) != 0) {
        GLint writes = -1;
        GLint stencil = -1;
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writes);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencil);
        if ((writes & stencil) != 0)
            return false;
    }
    return true;
}

// The entries after 1.x, reached only through GetGLProc (the headers give
// the program no prototypes for them).

void GLAPIENTRY WatchedEnablei(GLenum cap, GLuint index)
{
    static const auto driver = DriverEntry<PFNGLENABLEIPROC>("glEnablei");
    if (IsDepthOrStencilTest(cap))
        NoteWrite();
    if (driver)
        driver(cap, index);
}

void GLAPIENTRY WatchedEnableIndexedEXT(GLenum cap, GLuint index)
{
    static const auto driver = DriverEntry<PFNGLENABLEINDEXEDEXTPROC>("glEnableIndexedEXT");
    if (IsDepthOrStencilTest(cap))
        NoteWrite();
    if (driver)
        driver(cap, index);
}

void GLAPIENTRY WatchedClearBufferiv(GLenum buffer, GLint drawBuffer, const GLint* value)
{
    static const auto driver = DriverEntry<PFNGLCLEARBUFFERIVPROC>("glClearBufferiv");
    if (buffer == GL_COLOR)
        ColourWrites::Note();
    if (IsDepthOrStencilBuffer(buffer))
        NoteWrite();
    if (driver)
        driver(buffer, drawBuffer, value);
}

void GLAPIENTRY WatchedClearBufferfv(GLenum buffer, GLint drawBuffer, const GLfloat* value)
{
    static const auto driver = DriverEntry<PFNGLCLEARBUFFERFVPROC>("glClearBufferfv");
    if (buffer == GL_COLOR)
        ColourWrites::Note();
    if (IsDepthOrStencilBuffer(buffer))
        NoteWrite();
    if (driver)
        driver(buffer, drawBuffer, value);
}

void GLAPIENTRY WatchedClearBufferfi(GLenum buffer, GLint drawBuffer, GLfloat depth, GLint stencil)
{
    static const auto driver = DriverEntry<PFNGLCLEARBUFFERFIPROC>("glClearBufferfi");
    NoteWrite();
    if (driver)
        driver(buffer, drawBuffer, depth, stencil);
}

void GLAPIENTRY WatchedClearNamedFramebufferiv(GLuint framebuffer, GLenum buffer, GLint drawBuffer,
                                                const GLint* value)
{
    static const auto driver = DriverEntry<PFNGLCLEARNAMEDFRAMEBUFFERIVPROC>("glClearNamedFramebufferiv");
    if (buffer == GL_COLOR)
        ColourWrites::Note();
    if (IsDepthOrStencilBuffer(buffer))
        NoteWrite();
    if (driver)
        driver(framebuffer, buffer, drawBuffer, value);
}

void GLAPIENTRY WatchedClearNamedFramebufferfv(GLuint framebuffer, GLenum buffer, GLint drawBuffer,
                                                const GLfloat* value)
{
    static const auto driver = DriverEntry<PFNGLCLEARNAMEDFRAMEBUFFERFVPROC>("glClearNamedFramebufferfv");
    if (buffer == GL_COLOR)
        ColourWrites::Note();
    if (IsDepthOrStencilBuffer(buffer))
        NoteWrite();
    if (driver)
        driver(framebuffer, buffer, drawBuffer, value);
}

void GLAPIENTRY WatchedClearNamedFramebufferfi(GLuint framebuffer, GLenum buffer, GLint drawBuffer, GLfloat depth,
                                                GLint stencil)
{
    static const auto driver = DriverEntry<PFNGLCLEARNAMEDFRAMEBUFFERFIPROC>("glClearNamedFramebufferfi");
    NoteWrite();
    if (driver)
        driver(framebuffer, buffer, drawBuffer, depth, stencil);
}

void GLAPIENTRY WatchedClearTexImage(GLuint texture, GLint level, GLenum format, GLenum type, const void* data)
{
    static const auto driver = DriverEntry<PFNGLCLEARTEXIMAGEPROC>("glClearTexImage");
    ColourWrites::Note();
    if (IsDepthOrStencilFormat(format))
        NoteWrite();
    if (driver)
        driver(texture, level, format, type, data);
}

void GLAPIENTRY WatchedClearTexSubImage(GLuint texture, GLint level, GLint x, GLint y, GLint z, GLsizei width,
                                         GLsizei height, GLsizei depth, GLenum format, GLenum type, const void* data)
{
    static const auto driver = DriverEntry<PFNGLCLEARTEXSUBIMAGEPROC>("glClearTexSubImage");
    ColourWrites::Note();
    if (IsDepthOrStencilFormat(format))
        NoteWrite();
    if (driver)
        driver(texture, level, x, y, z, width, height, depth, format, type, data);
}

void GLAPIENTRY WatchedBlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                                        GLint dy1, GLbitfield mask, GLenum filter)
{
    static const auto driver = DriverEntry<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        ColourWrites::Note();
    if ((mask & kDepthStencilBits) != 0)
        NoteWrite();
    if (driver)
        driver(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

void GLAPIENTRY WatchedBlitFramebufferEXT(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0,
                                           GLint dx1, GLint dy1, GLbitfield mask, GLenum filter)
{
    static const auto driver = DriverEntry<PFNGLBLITFRAMEBUFFEREXTPROC>("glBlitFramebufferEXT");
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        ColourWrites::Note();
    if ((mask & kDepthStencilBits) != 0)
        NoteWrite();
    if (driver)
        driver(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

void GLAPIENTRY WatchedBlitNamedFramebuffer(GLuint read, GLuint draw, GLint sx0, GLint sy0, GLint sx1, GLint sy1,
                                             GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask,
                                             GLenum filter)
{
    static const auto driver = DriverEntry<PFNGLBLITNAMEDFRAMEBUFFERPROC>("glBlitNamedFramebuffer");
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        ColourWrites::Note();
    if ((mask & kDepthStencilBits) != 0)
        NoteWrite();
    if (driver)
        driver(read, draw, sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

void GLAPIENTRY WatchedInvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    static const auto driver = DriverEntry<PFNGLINVALIDATEFRAMEBUFFERPROC>("glInvalidateFramebuffer");
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(target, count, attachments);
}

void GLAPIENTRY WatchedInvalidateSubFramebuffer(GLenum target, GLsizei count, const GLenum* attachments, GLint x,
                                                 GLint y, GLsizei width, GLsizei height)
{
    static const auto driver = DriverEntry<PFNGLINVALIDATESUBFRAMEBUFFERPROC>("glInvalidateSubFramebuffer");
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(target, count, attachments, x, y, width, height);
}

void GLAPIENTRY WatchedInvalidateNamedFramebufferData(GLuint framebuffer, GLsizei count, const GLenum* attachments)
{
    static const auto driver =
        DriverEntry<PFNGLINVALIDATENAMEDFRAMEBUFFERDATAPROC>("glInvalidateNamedFramebufferData");
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(framebuffer, count, attachments);
}

void GLAPIENTRY WatchedInvalidateNamedFramebufferSubData(GLuint framebuffer, GLsizei count, const GLenum* attachments,
                                                          GLint x, GLint y, GLsizei width, GLsizei height)
{
    static const auto driver =
        DriverEntry<PFNGLINVALIDATENAMEDFRAMEBUFFERSUBDATAPROC>("glInvalidateNamedFramebufferSubData");
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(framebuffer, count, attachments, x, y, width, height);
}

// Made on first use: GetGLProc may be called while static objects are made.
const std::vector<WatchedEntry>& WatchedEntries()
{
    static const std::vector<WatchedEntry> entries = {
    {"glEnable", AsProc(&::glEnable)},
    {"glPopAttrib", AsProc(&::glPopAttrib)},
    {"glNewList", AsProc(&::glNewList)},
    {"glEndList", AsProc(&::glEndList)},
    {"glCallList", AsProc(&::glCallList)},
    {"glCallLists", AsProc(&::glCallLists)},
    {"glClear", AsProc(&::glClear)},
    {"glDrawPixels", AsProc(&::glDrawPixels)},
    {"glCopyPixels", AsProc(&::glCopyPixels)},
    {"glEnablei", AsProc(&WatchedEnablei)},
    {"glEnableIndexedEXT", AsProc(&WatchedEnableIndexedEXT)},
    {"glClearBufferiv", AsProc(&WatchedClearBufferiv)},
    {"glClearBufferfv", AsProc(&WatchedClearBufferfv)},
    {"glClearBufferfi", AsProc(&WatchedClearBufferfi)},
    {"glClearNamedFramebufferiv", AsProc(&WatchedClearNamedFramebufferiv)},
    {"glClearNamedFramebufferfv", AsProc(&WatchedClearNamedFramebufferfv)},
    {"glClearNamedFramebufferfi", AsProc(&WatchedClearNamedFramebufferfi)},
    {"glClearTexImage", AsProc(&WatchedClearTexImage)},
    {"glClearTexSubImage", AsProc(&WatchedClearTexSubImage)},
    {"glBlitFramebuffer", AsProc(&WatchedBlitFramebuffer)},
    {"glBlitFramebufferEXT", AsProc(&WatchedBlitFramebufferEXT)},
    {"glBlitNamedFramebuffer", AsProc(&WatchedBlitNamedFramebuffer)},
    {"glInvalidateFramebuffer", AsProc(&WatchedInvalidateFramebuffer)},
    {"glInvalidateSubFramebuffer", AsProc(&WatchedInvalidateSubFramebuffer)},
    {"glInvalidateNamedFramebufferData", AsProc(&WatchedInvalidateNamedFramebufferData)},
    {"glInvalidateNamedFramebufferSubData", AsProc(&WatchedInvalidateNamedFramebufferSubData)},
    };
    return entries;
}

} // namespace

uint64_t DepthStencilWrites::Epoch()
{
    return g_writeEpoch.load(std::memory_order_acquire);
}

bool DepthStencilWrites::TestsEnabled()
{
    return glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_STENCIL_TEST);
}

GLProc DepthStencilWrites::EntryFor(const char* name)
{
    return FindWatchedEntry(WatchedEntries(), name);
}

} // namespace orvia

// The 1.x entries the program calls by name. Each notes what it may write
// and calls the driver's entry.

extern "C" {

GLAPI void GLAPIENTRY glEnable(GLenum cap)
{
    static const auto driver = orvia::DriverOfDefined("glEnable", &::glEnable);
    if (orvia::IsDepthOrStencilTest(cap))
        orvia::NoteWrite();
    if (driver)
        driver(cap);
}

GLAPI void GLAPIENTRY glPopAttrib(void)
{
    static const auto driver = orvia::DriverOfDefined("glPopAttrib", &::glPopAttrib);
    if (driver)
        driver();
    // Compiled into a list, what it restores is known only when the list runs.
    if (orvia::CompilingList() || orvia::DepthStencilWrites::TestsEnabled())
        orvia::NoteWrite();
}

GLAPI void GLAPIENTRY glNewList(GLuint list, GLenum mode)
{
    static const auto driver = orvia::DriverOfDefined("glNewList", &::glNewList);
    orvia::g_listsCompiling.fetch_add(1, std::memory_order_acq_rel);
    if (driver)
        driver(list, mode);
}

GLAPI void GLAPIENTRY glEndList(void)
{
    static const auto driver = orvia::DriverOfDefined("glEndList", &::glEndList);
    if (driver)
        driver();
    // A glEndList without its glNewList (an error the driver reports) leaves
    // the count as it is.
    int32_t compiling = orvia::g_listsCompiling.load(std::memory_order_acquire);
    while (compiling > 0 &&
           !orvia::g_listsCompiling.compare_exchange_weak(compiling, compiling - 1, std::memory_order_acq_rel)) {
    }
}

GLAPI void GLAPIENTRY glCallList(GLuint list)
{
    static const auto driver = orvia::DriverOfDefined("glCallList", &::glCallList);
    orvia::ColourWrites::Note();
    if (orvia::g_listsMayWrite.load(std::memory_order_acquire))
        orvia::NoteWrite();
    if (driver)
        driver(list);
}

GLAPI void GLAPIENTRY glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    static const auto driver = orvia::DriverOfDefined("glCallLists", &::glCallLists);
    orvia::ColourWrites::Note();
    if (orvia::g_listsMayWrite.load(std::memory_order_acquire))
        orvia::NoteWrite();
    if (driver)
        driver(count, type, lists);
}

GLAPI void GLAPIENTRY glClear(GLbitfield mask)
{
    static const auto driver = orvia::DriverOfDefined("glClear", &::glClear);
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        orvia::ColourWrites::Note();
    if ((mask & orvia::kDepthStencilBits) != 0)
        orvia::NoteWriteUnlessClearState(orvia::ClearsToClearState(mask));
    if (driver)
        driver(mask);
}

GLAPI void GLAPIENTRY glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
    static const auto driver = orvia::DriverOfDefined("glDrawPixels", &::glDrawPixels);
    if (!orvia::IsDepthOrStencilFormat(format))
        orvia::ColourWrites::Note();
    if (orvia::IsDepthOrStencilFormat(format))
        orvia::NoteWrite();
    if (driver)
        driver(width, height, format, type, pixels);
}

GLAPI void GLAPIENTRY glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type)
{
    static const auto driver = orvia::DriverOfDefined("glCopyPixels", &::glCopyPixels);
    if (type == GL_COLOR)
        orvia::ColourWrites::Note();
    if (type != GL_COLOR)
        orvia::NoteWrite();
    if (driver)
        driver(x, y, width, height, type);
}

} // extern "C"
