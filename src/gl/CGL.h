#pragma once

// CGL: the rendering interface. Every drawing call of the system and of the
// plug-ins goes through the CGL that GL() (gl/GLSelect.h) returns for the
// calling thread: OpenGL and GLU calls, context handling, font display lists,
// and the operations of the renderer hardware (video input/output, registers,
// time code, field animations).
//
// This class is the base of the family. Each operation here is the neutral
// behaviour that a subclass builds on:
//   - it writes the operation's trace line (see "Call trace" below) and
//     returns a neutral result (false, 0, null) without touching any GL;
//   - the immediate-mode drawing calls that can be recorded (Begin, End,
//     Vertex*, Color*, Normal3fv, TexCoord*, Materialf(v), CallList(s)) also
//     append a CGLCmd to the list that CommandList() returns, when it returns
//     one (gl/GLCmdList.h);
//   - a few operations are real here: the time-code conversions (slots 69 to
//     74), the rotations about one axis (120 to 123, through Rotatef), Colorf
//     (through Color4f), the blend-state read BlendFunc(unsigned*, unsigned*)
//     (through GetIntegerv) and ClearErrorStack (through GetError).
// The real work belongs to the subclasses: the host OpenGL driver classes
// (CHostGL and its CWinGL, CPBufGL, CDVIGL), the renderer-hardware class
// CZarnGL and CDualGL, which drives both. A subclass operation calls the base
// operation first (the trace line), then the real call, then TimeLog with the
// operation's name. After slot 257 come the two extension calls
// (ActiveTexture, PolygonOffset), real in this class; subclasses append
// their own virtual operations after those.
//
// The virtual operations keep a fixed slot order (the slot column of
// gl/GLOperations.def, which lists them with their declarations; slot 0 is
// the destructor, and the extension calls take the two places after slot
// 257): plug-ins are built against it, so never insert, remove or reorder
// one. tests/gl/CGLSlotOrderTest.cpp pins the order. Several operations are
// overloaded; a subclass that overrides one overload must bring the others
// into scope (using CGL::CommandList; and so on).
//
// Call trace. A CGL writes a plain-text trace of the calls made through it
// once a log stream is set (OpenLog, Log): one line per call, written before
// the call is carried out, and in time mode a second line after it with the
// seconds the real call took (TimeLog, on the member timer). While no log is
// open every operation costs one inline flag test. Lines of several threads
// that use the same object can interleave; the trace is a diagnostic aid.
// Pointer arguments that a trace line prints in hexadecimal are printed with
// all 64 bits.
//
// The objects are not copied. The five objects that GL() hands out live for
// the whole process.

#include "gl/GLTypes.h"
#include "platform/timer/PrecisionTimer.h"

#include <cstdint>
#include <cstdio>

class CGLCmdList;

namespace orvia {
struct PromptRequest;
}

class CGL
{
public:
    // Stream null, logging and time flags clear, texture memory 0; sets the
    // constructing thread's current context type to 2 (host driver).
    CGL();
    // Closes the log stream as Log(nullptr) does.
    /*   0 */ virtual ~CGL();

    CGL(const CGL&) = delete;
    CGL& operator=(const CGL&) = delete;

    // The numbered operations, slots 1 to 257: one row each, in slot order,
    // in gl/GLOperations.def, which gives each its slot number, result, name
    // and parameters, and says how each class of the family carries it out.
    // Each is declared here as
    //     virtual <result> <name>(<parameters>);
#define ORVIA_GL_OP(slot, result, name, parameters, ...) virtual result name parameters;
#include "gl/GLOperations.def"

    // Extension calls. The drawing code makes these two beside the numbered
    // slots; they come after the last slot so that no slot moves. Unlike the
    // slots they are real in the base class, and no driver class overrides
    // them: each writes its trace line, then calls the entry of the process
    // function table (gl/GLFunctionTable.h) when a context's table is loaded,
    // and nothing without one, then TimeLog.
    // glActiveTexture: the core entry, else the GL_ARB_multitexture one; a
    // context that offers neither ignores the call. Callers that depend on a
    // second unit test glewGetContext()->ActiveTexture first.
    virtual void ActiveTexture(unsigned int texture);
    // glPolygonOffset (OpenGL 1.1, so every context has it).
    virtual void PolygonOffset(float factor, float units);

    // ---- call trace ----

    // Sets the logging flag directly (Log() sets it too).
    void EnableLogging(bool on) { m_logging = on; }
    // Makes `stream` the log stream. The previous stream is closed unless it
    // is null, stderr or the same stream; logging is on exactly when the new
    // stream is not null.
    void Log(FILE* stream);
    FILE* Log() const { return m_log; }
    // Opens the trace file at `path` (asking whether to truncate it; an
    // unattended prompt appends) and writes the "LOG OPENED on ..." line; a
    // null path closes the trace. False, after an error prompt, when the file
    // cannot be opened.
    bool OpenLog(const char* path);
    // Writes one piece of a trace line, printf-style, when logging is on and a
    // stream is open. The piece that ends the line passes `flush`: the stream
    // is flushed and, in time mode, the member timer starts the interval that
    // TimeLog reports. False when nothing was written.
    bool WriteLog(bool flush, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // In time mode (Time() true) writes "<name> took ,<seconds>, seconds" for
    // the interval since the trace line and restarts the timer; else false.
    bool TimeLog(const char* name)
    {
        if (!m_time || !m_log)
            return false;
        return WriteTimeLine(name);
    }
    // Writes the name of an Enable/Disable capability ("GL_LIGHT3"), or its
    // value as "%x", without a line end.
    void StringizeState(unsigned int capability);
    CPrecisionTimer* Timer() { return &m_timer; }

    // OpenLog's questions go to the prompt service; a hook set here answers
    // them instead (tests). Null restores the service.
    using PromptHook = int32_t (*)(const orvia::PromptRequest& request);
    static void SetPromptHook(PromptHook hook);

    // True while trace lines are written: the one test every operation makes
    // before formatting anything.
    bool Tracing() const { return m_logging && m_log; }

    // A pointer as the trace prints it with "%llX": the whole 64-bit value.
    static unsigned long long TracePointer(const void* pointer)
    {
        return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer));
    }

protected:
    // Texture memory that a subclass accounts for (TexMemAllocated); the base
    // never changes it.
    int32_t m_texMemory = 0;

private:
    bool WriteTimeLine(const char* name);
    // "<operation> (v0, v1, ...)" with `count` values, the whole line.
    void WriteFloats(const char* operation, const float* values, int count);
    // "GL_TEXTURE_2D," or "%X," for the target piece of the texture calls.
    void WriteTexture2DTarget(unsigned int target);

    FILE* m_log = nullptr;
    bool m_logging = false;
    bool m_time = false;
    CPrecisionTimer m_timer;
};
