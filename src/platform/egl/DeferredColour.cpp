#include "platform/egl/DeferredColour.h"

#include "platform/egl/DepthStencilWrites.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/WatchedEntry.h"

#include <atomic>
#include <type_traits>
#include <vector>

namespace orvia {

namespace {

// What waits on the calling thread.
struct DeferredWork
{
    bool active = false;
    bool interrupted = false; // a call came in another context
    uint64_t context = 0;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    DeferredColour::Frame frame;
};
thread_local DeferredWork t_waiting;
// A read compiled into a display list (on any context).
std::atomic<bool> g_listsMayRead{false};

bool InsideBox(const ColourWrites::Box& outer, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return width > 0 && height > 0 && x >= outer[0] && y >= outer[1] && x + width <= outer[0] + outer[2]
           && y + height <= outer[1] + outer[3];
}

// The driver's own entries the waiting work is done with (not the
// watch's: doing it is no new write).
struct DeferredDriverEntries
{
    PFNGLCLEARTEXSUBIMAGEPROC clear = reinterpret_cast<PFNGLCLEARTEXSUBIMAGEPROC>(GetDriverGLProc("glClearTexSubImage"));
    PFNGLCOPYIMAGESUBDATAPROC copy = reinterpret_cast<PFNGLCOPYIMAGESUBDATAPROC>(GetDriverGLProc("glCopyImageSubData"));
};

const DeferredDriverEntries& DeferredDriver()
{
    static const DeferredDriverEntries entries;
    return entries;
}

// A later read-back entry that does what waits and calls the driver's.
template <typename Name, typename F>
struct FlushingRead;

template <typename Name, typename R, typename... A>
struct FlushingRead<Name, R(GLAPIENTRY*)(A...)>
{
    static R GLAPIENTRY Entry(A... arguments)
    {
        static const auto driver = reinterpret_cast<R(GLAPIENTRY*)(A...)>(GetDriverGLProc(Name::kName));
        DeferredColour::BeforeRead();
        if constexpr (std::is_void_v<R>) {
            if (driver)
                driver(arguments...);
        } else {
            return driver ? driver(arguments...) : R{};
        }
    }
};

#define ORVIA_READ_NAME(name, type)                                                                                   \
    struct name##Read                                                                                                 \
    {                                                                                                                 \
        static constexpr const char* kName = "gl" #name;                                                              \
    };
#define ORVIA_READ_ENTRY(name, type) {"gl" #name, AsProc(&FlushingRead<name##Read, type>::Entry)},

// The later names through which colour is read back.
#define ORVIA_READ_NAMES(X)                                                                                           \
    X(ReadnPixels, PFNGLREADNPIXELSPROC)                                                                              \
    X(ReadnPixelsARB, PFNGLREADNPIXELSARBPROC)                                                                        \
    X(GetnTexImage, PFNGLGETNTEXIMAGEPROC)                                                                            \
    X(GetTextureImage, PFNGLGETTEXTUREIMAGEPROC)                                                                      \
    X(GetTextureSubImage, PFNGLGETTEXTURESUBIMAGEPROC)                                                                \
    X(CopyTexSubImage3D, PFNGLCOPYTEXSUBIMAGE3DPROC)                                                                  \
    X(CopyTextureSubImage2D, PFNGLCOPYTEXTURESUBIMAGE2DPROC)

ORVIA_READ_NAMES(ORVIA_READ_NAME)

const std::vector<WatchedEntry>& ReadEntries()
{
    static const std::vector<WatchedEntry> entries{
        {"glReadPixels", AsProc(&::glReadPixels)},
        {"glCopyTexImage2D", AsProc(&::glCopyTexImage2D)},
        {"glCopyTexSubImage2D", AsProc(&::glCopyTexSubImage2D)},
        {"glGetTexImage", AsProc(&::glGetTexImage)},
        ORVIA_READ_NAMES(ORVIA_READ_ENTRY)
    };
    return entries;
}

#undef ORVIA_READ_NAMES
#undef ORVIA_READ_ENTRY
#undef ORVIA_READ_NAME

// The driver's entries behind the 1.x read-back names defined below.
struct ReadDriverEntries
{
    decltype(&::glReadPixels) ReadPixels = DriverOfDefined("glReadPixels", &::glReadPixels);
    decltype(&::glCopyTexImage2D) CopyTexImage2D = DriverOfDefined("glCopyTexImage2D", &::glCopyTexImage2D);
    decltype(&::glCopyTexSubImage2D) CopyTexSubImage2D =
        DriverOfDefined("glCopyTexSubImage2D", &::glCopyTexSubImage2D);
    decltype(&::glGetTexImage) GetTexImage = DriverOfDefined("glGetTexImage", &::glGetTexImage);
};

const ReadDriverEntries& ReadDriver()
{
    static const ReadDriverEntries entries;
    return entries;
}

} // namespace

void DeferredColour::DeferClear(GLuint framebuffer, const ColourWrites::Target& target, const ColourWrites::Box& box)
{
    Flush();
    const EglContext* current = EglContext::Current();
    if (!current || target.texture == 0 || !DeferredDriver().clear)
        return;
    t_waiting = {};
    t_waiting.active = true;
    t_waiting.context = current->Id();
    t_waiting.framebuffer = framebuffer;
    t_waiting.texture = target.texture;
    t_waiting.frame.cleared = box;
}

bool DeferredColour::DeferCopy(GLuint texture, const Copy& copy)
{
    DeferredWork& waiting = t_waiting;
    if (!waiting.active || waiting.interrupted || waiting.texture != texture || waiting.frame.copied || !copy.pixels
        || !DeferredDriver().copy || !InsideBox(waiting.frame.cleared, copy.x, copy.y, copy.width, copy.height))
        return false;
    waiting.frame.copied = true;
    waiting.frame.copy = copy;
    ColourWrites::NoteWaiting();
    return true;
}

void DeferredColour::Flush()
{
    DeferredWork& waiting = t_waiting;
    if (!waiting.active)
        return;
    const EglContext* current = EglContext::Current();
    if (!current || current->Id() != waiting.context) {
        waiting.interrupted = true;
        return;
    }
    const DeferredWork done = waiting;
    waiting.active = false;
    static constexpr uint8_t kTransparent[4] = {0, 0, 0, 0};
    const ColourWrites::Box& box = done.frame.cleared;
    if (box[2] > 0 && box[3] > 0)
        DeferredDriver().clear(done.texture, 0, box[0], box[1], 0, box[2], box[3], 1, GL_RGBA, GL_UNSIGNED_BYTE, kTransparent);
    if (done.frame.copied) {
        const Copy& c = done.frame.copy;
        DeferredDriver().copy(c.source, GL_TEXTURE_2D, 0, c.sourceX, c.sourceY, 0, done.texture, GL_TEXTURE_2D, 0, c.x, c.y, 0,
                      c.width, c.height, 1);
    }
}

void DeferredColour::FlushBeforeDraw()
{
    const DeferredWork& waiting = t_waiting;
    if (!waiting.active)
        return;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    if (waiting.framebuffer != 0 && static_cast<GLuint>(framebuffer) == waiting.framebuffer
        && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        GLint scissor[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        const ColourWrites::Box& box = waiting.frame.cleared;
        const bool misses = scissor[2] <= 0 || scissor[3] <= 0 || scissor[0] >= box[0] + box[2]
                            || scissor[0] + scissor[2] <= box[0] || scissor[1] >= box[1] + box[3]
                            || scissor[1] + scissor[3] <= box[1];
        if (misses)
            return;
    }
    Flush();
}

bool DeferredColour::Take(GLuint texture, Frame* frame)
{
    DeferredWork& waiting = t_waiting;
    if (!waiting.active || waiting.texture != texture || waiting.interrupted) {
        Flush();
        return false;
    }
    *frame = waiting.frame;
    waiting = {};
    return true;
}

void DeferredColour::Drop(GLuint texture)
{
    if (t_waiting.active && t_waiting.texture == texture)
        t_waiting = {};
}

void DeferredColour::BeforeRead()
{
    if (DepthStencilWrites::CompilingList())
        g_listsMayRead.store(true, std::memory_order_release);
    Flush();
}

bool DeferredColour::ListsMayRead()
{
    return g_listsMayRead.load(std::memory_order_acquire);
}

bool DeferredColour::IsWaiting()
{
    return t_waiting.active;
}

GLProc DeferredColour::EntryFor(const char* name)
{
    return FindWatchedEntry(ReadEntries(), name);
}

} // namespace orvia

// The 1.x read-back entries the program calls by name: each does what
// waits and calls the driver's entry.

extern "C" {

GLAPI void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                   GLvoid* pixels)
{
    const auto driver = orvia::ReadDriver().ReadPixels;
    orvia::DeferredColour::BeforeRead();
    if (driver)
        driver(x, y, width, height, format, type, pixels);
}

GLAPI void GLAPIENTRY glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                                       GLsizei width, GLsizei height, GLint border)
{
    const auto driver = orvia::ReadDriver().CopyTexImage2D;
    orvia::DeferredColour::BeforeRead();
    if (driver)
        driver(target, level, internalFormat, x, y, width, height, border);
}

GLAPI void GLAPIENTRY glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                          GLsizei width, GLsizei height)
{
    const auto driver = orvia::ReadDriver().CopyTexSubImage2D;
    orvia::DeferredColour::BeforeRead();
    if (driver)
        driver(target, level, xoffset, yoffset, x, y, width, height);
}

GLAPI void GLAPIENTRY glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels)
{
    const auto driver = orvia::ReadDriver().GetTexImage;
    orvia::DeferredColour::BeforeRead();
    if (driver)
        driver(target, level, format, type, pixels);
}

} // extern "C"
