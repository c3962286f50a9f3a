#pragma once

// CHostGL: the base of the CGL classes that drive a real OpenGL
// implementation: the host driver (CWinGL, with its variants CPBufGL and
// CDVIGL) and the renderer hardware (CZarnGL).
//
// It adds to the CGL interface:
//   - a CContextMap: one CContextData per native rendering context, made on
//     the first ContextData(handle);
//   - HasExtension and GetFunction, answered by the extension map of the
//     current context's data (so the answers may differ between contexts);
//   - the command list and in-Begin flag of each native context, and the
//     replay hooks in Begin, End, CallList and CallLists;
//   - every OpenGL 1.1 and GLU operation of the interface forwarded to the
//     host's OpenGL and GLU libraries: the rows of gl/GLOperations.def whose
//     host column is GL or GLU (bodies generated from the rows) or GL_OWN
//     (bodies of their own, in HostGL.cpp).
//
// Forwarding rule, on the main road of every frame drawn on the host: each
// forwarded operation calls the CGL base operation (the trace line when
// logging is on; recording when CommandList() returns a list), then the entry
// point of the same name through the process's one function table
// (orvia::g_hostGL: "gl" + name, or "glu" + name for the GLU operations,
// with the arguments unchanged), then TimeLog(name), and returns the entry's
// result where the operation has one. With logging off that is two flag tests
// around the driver call. Enable and Disable pass only their first argument;
// DrawBuffer ignores its context argument.
//
// The hooks (CommandList() is null here and in the host-driver classes, so
// they stay idle; a subclass that hands out a list gets the multipass replay):
//   Begin(mode): clears the list; base Begin (records CGLBeginCmd); glBegin;
//     TimeLog; InBegin(true); returns GL_RENDER (0x1C00) whatever the mode.
//   End(): base End (records CGLEndCmd); glEnd; TimeLog; InBegin(false);
//     replays the list on this object (CGLCmdList::Execute).
//   CallList, CallLists: outside Begin/End the list is cleared before and
//     replayed after the call; inside it is only recorded. TimeLog after the
//     replay.
// CommandList(list) stores the list in the current context's data without
// deleting one it replaces; CommandList() returns null always.
//
// Without a current native context ContextData() is null: InBegin() is
// false, HasExtension false, GetFunction null and the setters do nothing; the
// forwarding operations still call the driver (which then has no context).
//
// Any thread may call any operation; what is per thread is only the native
// context current on it. No lock is taken here beyond the context map's own.

#include "gl/CGL.h"
#include "gl/ContextMap.h"
#include "gl/GLOperations.h"
#include "platform/egl/GLProc.h"

class CContextData;
class CGLCmdList;

// The declarations of the forwarded operations (host column GL, GLU or GL_OWN
// of gl/GLOperations.def). CHostGL forwards them to the driver, and CZarnGL,
// which derives from it, to the renderer's tables; both declare them with
//     #define ORVIA_GL_OP ORVIA_HOSTGL_DECLARE_OPERATION
//     #include "gl/GLOperations.def"
#define ORVIA_HOSTGL_DECLARE_OPERATION(slot, result, name, parameters, arguments, host, ...)             \
    ORVIA_GLOP_SELECT(ORVIA_HOSTGL_DECLARE_, host, result, name, parameters)
#define ORVIA_HOSTGL_DECLARE_GL(payload, result, name, parameters) result name parameters override;
#define ORVIA_HOSTGL_DECLARE_GLU ORVIA_HOSTGL_DECLARE_GL
#define ORVIA_HOSTGL_DECLARE_GL_OWN ORVIA_HOSTGL_DECLARE_GL
#define ORVIA_HOSTGL_DECLARE_WIN ORVIA_GLOP_NOTHING
#define ORVIA_HOSTGL_DECLARE_WIN_AS ORVIA_GLOP_NOTHING
#define ORVIA_HOSTGL_DECLARE_NONE ORVIA_GLOP_NOTHING

// The body of an operation that class `owner` (CHostGL or a subclass)
// forwards to the driver entry `entry` of orvia::g_hostGL: the base operation
// (the trace line), the entry with the arguments unchanged, TimeLog(name),
// and the entry's result. An operation without a result drops the entry's
// (gluBuild2DMipmaps answers an error code that Build2DMipmaps never had).
#define ORVIA_HOSTGL_FORWARD_BODY(owner, result, name, parameters, arguments, entry)                     \
    result owner::name parameters                                                                        \
    {                                                                                                    \
        CGL::name arguments;                                                                             \
        const TimeLogOnReturn timing(*this, #name);                                                      \
        return static_cast<result>(orvia::g_hostGL.entry arguments);                                     \
    }

class CHostGL : public CGL
{
public:
    // Loads the function table (once per process), makes the context map and
    // tells it its owner.
    CHostGL();
    /*   0 */ ~CHostGL() override;

    using CGL::BlendFunc;
    /*  24 */ bool HasExtension(const char* name) override;

    // The forwarded operations.
#define ORVIA_GL_OP ORVIA_HOSTGL_DECLARE_OPERATION
#include "gl/GLOperations.def"

    // ---- appended after the CGL slots and the two extension calls ----
    // The address of an OpenGL extension entry point, for the current
    // context; null without a current context.
    /* 260 */ virtual orvia::GLProc GetFunction(const char* name);
    // The native rendering context current on the calling thread, or null.
    /* 261 */ virtual void* CurrentContext() = 0;

    // The context map (tests, diagnostics).
    CContextMap& ContextMap() { return m_contextMap; }

    // Coverage alpha on the calling thread: while on, a blend whose source
    // factor is GL_SRC_ALPHA keeps the destination's alpha the coverage of
    // what was drawn (source alpha factor 1) instead of multiplying the source
    // alpha by itself. An output rendering a key over transparent black turns
    // it on, so that the frame is premultiplied with alpha = coverage; views
    // over an opaque background never need it. Answers the previous state.
    static bool SetCoverageAlpha(bool on);

protected:
    /*   4 */ void CommandList(CGLCmdList* list) override;
    /*   5 */ CGLCmdList* CommandList() override;

    /* 262 */ virtual CContextData* ContextData(void* context);
    /* 263 */ virtual CContextData* ContextData();
    /* 264 */ virtual void InBegin(bool on);
    /* 265 */ virtual bool InBegin();

    // Calls TimeLog(name) when it goes out of scope. A forwarding body
    // (ORVIA_HOSTGL_FORWARD_BODY) makes one after the base operation and then
    // returns the driver entry's result, so the time line follows the driver
    // call.
    class TimeLogOnReturn
    {
    public:
        TimeLogOnReturn(CGL& gl, const char* name) : m_gl(gl), m_name(name) {}
        ~TimeLogOnReturn() { m_gl.TimeLog(m_name); }
        TimeLogOnReturn(const TimeLogOnReturn&) = delete;
        TimeLogOnReturn& operator=(const TimeLogOnReturn&) = delete;

    private:
        CGL& m_gl;
        const char* m_name;
    };

private:
    CContextMap m_contextMap;
};
