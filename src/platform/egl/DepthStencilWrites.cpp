#include "platform/egl/DepthStencilWrites.h"

#include "platform/egl/ColourWrites.h"
#include "platform/egl/DeferredColour.h"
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

// The driver's entries behind the watch's, one table resolved on the first
// watched call: the later names, reached only through GetDriverGLProc (the
// headers give the program no prototypes for them), and the 1.x names this
// module defines itself.
#define ORVIA_DEPTH_STENCIL_LATER(X) \
    X(PFNGLENABLEIPROC, Enablei) \
    X(PFNGLENABLEINDEXEDEXTPROC, EnableIndexedEXT) \
    X(PFNGLCLEARBUFFERIVPROC, ClearBufferiv) \
    X(PFNGLCLEARBUFFERFVPROC, ClearBufferfv) \
    X(PFNGLCLEARBUFFERFIPROC, ClearBufferfi) \
    X(PFNGLCLEARNAMEDFRAMEBUFFERIVPROC, ClearNamedFramebufferiv) \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, ClearNamedFramebufferfv) \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFIPROC, ClearNamedFramebufferfi) \
    X(PFNGLCLEARTEXIMAGEPROC, ClearTexImage) \
    X(PFNGLCLEARTEXSUBIMAGEPROC, ClearTexSubImage) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) \
    X(PFNGLBLITFRAMEBUFFEREXTPROC, BlitFramebufferEXT) \
    X(PFNGLBLITNAMEDFRAMEBUFFERPROC, BlitNamedFramebuffer) \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, InvalidateFramebuffer) \
    X(PFNGLINVALIDATESUBFRAMEBUFFERPROC, InvalidateSubFramebuffer) \
    X(PFNGLINVALIDATENAMEDFRAMEBUFFERDATAPROC, InvalidateNamedFramebufferData) \
    X(PFNGLINVALIDATENAMEDFRAMEBUFFERSUBDATAPROC, InvalidateNamedFramebufferSubData)

#define ORVIA_DEPTH_STENCIL_DEFINED(X) \
    X(Enable) \
    X(PopAttrib) \
    X(NewList) \
    X(EndList) \
    X(CallList) \
    X(CallLists) \
    X(Clear) \
    X(DrawPixels) \
    X(CopyPixels)

struct DepthStencilDriverEntries
{
#define ORVIA_DEPTH_STENCIL_LATER_MEMBER(type, name) type name = nullptr;
#define ORVIA_DEPTH_STENCIL_DEFINED_MEMBER(name) decltype(&::gl##name) name = nullptr;
    ORVIA_DEPTH_STENCIL_LATER(ORVIA_DEPTH_STENCIL_LATER_MEMBER)
    ORVIA_DEPTH_STENCIL_DEFINED(ORVIA_DEPTH_STENCIL_DEFINED_MEMBER)
#undef ORVIA_DEPTH_STENCIL_LATER_MEMBER
#undef ORVIA_DEPTH_STENCIL_DEFINED_MEMBER
};

DepthStencilDriverEntries ResolveDepthStencilDriver()
{
    DepthStencilDriverEntries entries;
#define ORVIA_DEPTH_STENCIL_LATER_RESOLVE(type, name) entries.name = reinterpret_cast<type>(GetDriverGLProc("gl" #name));
#define ORVIA_DEPTH_STENCIL_DEFINED_RESOLVE(name) entries.name = DriverOfDefined("gl" #name, &::gl##name);
    ORVIA_DEPTH_STENCIL_LATER(ORVIA_DEPTH_STENCIL_LATER_RESOLVE)
    ORVIA_DEPTH_STENCIL_DEFINED(ORVIA_DEPTH_STENCIL_DEFINED_RESOLVE)
#undef ORVIA_DEPTH_STENCIL_LATER_RESOLVE
#undef ORVIA_DEPTH_STENCIL_DEFINED_RESOLVE
    return entries;
}

const DepthStencilDriverEntries& DepthStencilDriver()
{
    static const DepthStencilDriverEntries entries = ResolveDepthStencilDriver();
    return entries;
}

// The entries after 1.x, reached only through GetGLProc (the headers give
// the program no prototypes for them).

void GLAPIENTRY WatchedEnablei(GLenum cap, GLuint index)
{
    const auto driver = DepthStencilDriver().Enablei;
    if (IsDepthOrStencilTest(cap))
        NoteWrite();
    if (driver)
        driver(cap, index);
}

void GLAPIENTRY WatchedEnableIndexedEXT(GLenum cap, GLuint index)
{
    const auto driver = DepthStencilDriver().EnableIndexedEXT;
    if (IsDepthOrStencilTest(cap))
        NoteWrite();
    if (driver)
        driver(cap, index);
}

void GLAPIENTRY WatchedClearBufferiv(GLenum buffer, GLint drawBuffer, const GLint* value)
{
    const auto driver = DepthStencilDriver().ClearBufferiv;
    if (buffer == GL_COLOR)
        ColourWrites::NoteDraw();
    if (IsDepthOrStencilBuffer(buffer))
        NoteWrite();
    if (driver)
        driver(buffer, drawBuffer, value);
}

void GLAPIENTRY WatchedClearBufferfv(GLenum buffer, GLint drawBuffer, const GLfloat* value)
{
    const auto driver = DepthStencilDriver().ClearBufferfv;
    if (buffer == GL_COLOR)
        ColourWrites::NoteDraw();
    if (IsDepthOrStencilBuffer(buffer))
        NoteWrite();
    if (driver)
        driver(buffer, drawBuffer, value);
}

void GLAPIENTRY WatchedClearBufferfi(GLenum buffer, GLint drawBuffer, GLfloat depth, GLint stencil)
{
    const auto driver = DepthStencilDriver().ClearBufferfi;
    NoteWrite();
    if (driver)
        driver(buffer, drawBuffer, depth, stencil);
}

void GLAPIENTRY WatchedClearNamedFramebufferiv(GLuint framebuffer, GLenum buffer, GLint drawBuffer,
                                                const GLint* value)
{
    const auto driver = DepthStencilDriver().ClearNamedFramebufferiv;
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
    const auto driver = DepthStencilDriver().ClearNamedFramebufferfv;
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
    const auto driver = DepthStencilDriver().ClearNamedFramebufferfi;
    NoteWrite();
    if (driver)
        driver(framebuffer, buffer, drawBuffer, depth, stencil);
}

void GLAPIENTRY WatchedClearTexImage(GLuint texture, GLint level, GLenum format, GLenum type, const void* data)
{
    const auto driver = DepthStencilDriver().ClearTexImage;
    ColourWrites::Note();
    if (IsDepthOrStencilFormat(format))
        NoteWrite();
    if (driver)
        driver(texture, level, format, type, data);
}

void GLAPIENTRY WatchedClearTexSubImage(GLuint texture, GLint level, GLint x, GLint y, GLint z, GLsizei width,
                                         GLsizei height, GLsizei depth, GLenum format, GLenum type, const void* data)
{
    const auto driver = DepthStencilDriver().ClearTexSubImage;
    ColourWrites::Note();
    if (IsDepthOrStencilFormat(format))
        NoteWrite();
    if (driver)
        driver(texture, level, x, y, z, width, height, depth, format, type, data);
}

void GLAPIENTRY WatchedBlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                                        GLint dy1, GLbitfield mask, GLenum filter)
{
    const auto driver = DepthStencilDriver().BlitFramebuffer;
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
    const auto driver = DepthStencilDriver().BlitFramebufferEXT;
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
    const auto driver = DepthStencilDriver().BlitNamedFramebuffer;
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        ColourWrites::Note();
    if ((mask & kDepthStencilBits) != 0)
        NoteWrite();
    if (driver)
        driver(read, draw, sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

void GLAPIENTRY WatchedInvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    const auto driver = DepthStencilDriver().InvalidateFramebuffer;
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(target, count, attachments);
}

void GLAPIENTRY WatchedInvalidateSubFramebuffer(GLenum target, GLsizei count, const GLenum* attachments, GLint x,
                                                 GLint y, GLsizei width, GLsizei height)
{
    const auto driver = DepthStencilDriver().InvalidateSubFramebuffer;
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(target, count, attachments, x, y, width, height);
}

void GLAPIENTRY WatchedInvalidateNamedFramebufferData(GLuint framebuffer, GLsizei count, const GLenum* attachments)
{
    const auto driver = DepthStencilDriver().InvalidateNamedFramebufferData;
    ColourWrites::Note();
    NoteWrite();
    if (driver)
        driver(framebuffer, count, attachments);
}

void GLAPIENTRY WatchedInvalidateNamedFramebufferSubData(GLuint framebuffer, GLsizei count, const GLenum* attachments,
                                                          GLint x, GLint y, GLsizei width, GLsizei height)
{
    const auto driver = DepthStencilDriver().InvalidateNamedFramebufferSubData;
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

bool DepthStencilWrites::CompilingList()
{
    return orvia::CompilingList();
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
    const auto driver = orvia::DepthStencilDriver().Enable;
    if (orvia::IsDepthOrStencilTest(cap))
        orvia::NoteWrite();
    if (driver)
        driver(cap);
}

GLAPI void GLAPIENTRY glPopAttrib(void)
{
    const auto driver = orvia::DepthStencilDriver().PopAttrib;
    if (driver)
        driver();
    // Compiled into a list, what it restores is known only when the list runs.
    if (orvia::CompilingList() || orvia::DepthStencilWrites::TestsEnabled())
        orvia::NoteWrite();
}

GLAPI void GLAPIENTRY glNewList(GLuint list, GLenum mode)
{
    const auto driver = orvia::DepthStencilDriver().NewList;
    orvia::g_listsCompiling.fetch_add(1, std::memory_order_acq_rel);
    if (driver)
        driver(list, mode);
}

GLAPI void GLAPIENTRY glEndList(void)
{
    const auto driver = orvia::DepthStencilDriver().EndList;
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
    const auto driver = orvia::DepthStencilDriver().CallList;
    // A list's draws are scissored as any draw, unless a list may read
    // colour back (a copy out of the frame buffer compiled into it).
    if (orvia::DeferredColour::ListsMayRead())
        orvia::ColourWrites::Note();
    else
        orvia::ColourWrites::NoteDraw();
    if (orvia::g_listsMayWrite.load(std::memory_order_acquire))
        orvia::NoteWrite();
    if (driver)
        driver(list);
}

GLAPI void GLAPIENTRY glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    const auto driver = orvia::DepthStencilDriver().CallLists;
    if (orvia::DeferredColour::ListsMayRead())
        orvia::ColourWrites::Note();
    else
        orvia::ColourWrites::NoteDraw();
    if (orvia::g_listsMayWrite.load(std::memory_order_acquire))
        orvia::NoteWrite();
    if (driver)
        driver(count, type, lists);
}

GLAPI void GLAPIENTRY glClear(GLbitfield mask)
{
    const auto driver = orvia::DepthStencilDriver().Clear;
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        orvia::ColourWrites::NoteDraw();
    if ((mask & orvia::kDepthStencilBits) != 0)
        orvia::NoteWriteUnlessClearState(orvia::ClearsToClearState(mask));
    if (driver)
        driver(mask);
}

GLAPI void GLAPIENTRY glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
    const auto driver = orvia::DepthStencilDriver().DrawPixels;
    if (!orvia::IsDepthOrStencilFormat(format))
        orvia::ColourWrites::NoteDraw();
    if (orvia::IsDepthOrStencilFormat(format))
        orvia::NoteWrite();
    if (driver)
        driver(width, height, format, type, pixels);
}

GLAPI void GLAPIENTRY glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type)
{
    const auto driver = orvia::DepthStencilDriver().CopyPixels;
    orvia::DeferredColour::BeforeRead();
    if (type == GL_COLOR)
        orvia::ColourWrites::Note();
    if (type != GL_COLOR)
        orvia::NoteWrite();
    if (driver)
        driver(x, y, width, height, type);
}

} // extern "C"
