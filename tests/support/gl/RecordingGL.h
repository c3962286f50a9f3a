#pragma once

// RecordingGL: a CGL for tests that notes every call it receives.
//
// Each overridden operation first calls the base operation (so the trace
// line is written and, while CommandList() hands out a list, the call is
// recorded, exactly as in the driver classes), then appends one line to
// Calls(): the operation's name and its arguments in parentheses, e.g.
// "Vertex3f(1, 2, 0.5)", "Begin(0x7)", "Color4fv([1, 0, 0, 1])". Enumerants
// and other unsigned words are printed as 0x%X, signed integers as %d, floats
// and doubles as %g, float and double arrays (the *fv calls, ClipPlane,
// LoadMatrixd, MultMatrixd) as their values at the time of the call, other
// pointers as "ptr" or "null".
//
// It keeps the little state that drawing code reads back:
//   - CommandList(list) attaches a list and CommandList() hands it out while
//     recording is on (SetRecording; on by default), like a class that
//     records; with recording off CommandList() returns null as the host
//     drivers do;
//   - BlendFunc(s, d) stores the factors, GetIntegerv answers GL_BLEND_SRC,
//     GL_BLEND_DST and GL_VIEWPORT from them (0 for anything else);
//   - Enable/Disable/IsEnabled keep the set of enabled capabilities;
//   - GetError hands out the errors queued with QueueError, then 0;
//   - GenLists and GenTextures hand out increasing names from 1;
//   - GetTimeCode(context, word*) answers SetCurrentTimeCode's word and
//     GetFrameRate SetFrameRate's rate (29.97 by default);
//   - MakeCurrent answers SetMakeCurrentResult (true by default) and, on
//     success, sets the thread's current context type to the type given to
//     SetContextType (none by default), as the host-driver classes do.
// Calls from several threads are noted under a lock.

#include "gl/CGL.h"
#include "gl/GLOperations.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvia::test {

// An unsigned word as a recorded call line prints it ("0x%X"), for building
// the expected lines.
std::string Hex(unsigned int value);

class RecordingGL : public CGL
{
public:
    RecordingGL() = default;
    ~RecordingGL() override = default;

    // The calls noted so far, oldest first; ClearCalls forgets them.
    std::vector<std::string> Calls() const;
    void ClearCalls();

    void SetRecording(bool on) { m_recording = on; }
    void QueueError(unsigned int error);
    void SetCurrentTimeCode(uint32_t word) { m_timeCode = word; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    void SetMakeCurrentResult(bool result) { m_makeCurrentResult = result; }
    // 0: MakeCurrent leaves the thread's context type alone.
    void SetContextType(int32_t type) { m_contextType = type; }
    // The list last attached through CommandList(list).
    CGLCmdList* AttachedList() const { return m_list; }

    // ---- overrides ----
    // The rows of gl/GLOperations.def whose recording column is NOTE or
    // NOTE_AS (only noted) or OWN (with the state above).
    using CGL::BlendFunc;
    using CGL::CommandList;
    using CGL::GetTimeCode;
#define ORVIA_RECORDINGGL_DECLARE_NOTE(payload, result, name, parameters) result name parameters override;
#define ORVIA_RECORDINGGL_DECLARE_NOTE_AS ORVIA_RECORDINGGL_DECLARE_NOTE
#define ORVIA_RECORDINGGL_DECLARE_OWN ORVIA_RECORDINGGL_DECLARE_NOTE
#define ORVIA_RECORDINGGL_DECLARE_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, dual, recording, ...)               \
    ORVIA_GLOP_SELECT(ORVIA_RECORDINGGL_DECLARE_, recording, result, name, parameters)
#include "gl/GLOperations.def"
#undef ORVIA_RECORDINGGL_DECLARE_NOTE
#undef ORVIA_RECORDINGGL_DECLARE_NOTE_AS
#undef ORVIA_RECORDINGGL_DECLARE_OWN
#undef ORVIA_RECORDINGGL_DECLARE_NONE
    // These two only note the call: the base operations would reach the
    // driver of a context that a test has made current.
    void ActiveTexture(unsigned int texture) override;
    void PolygonOffset(float factor, float units) override;

    // A float or double array as the call lines print it.
    struct FloatValues
    {
        const float* values;
        int count;
    };
    struct DoubleValues
    {
        const double* values;
        int count;
    };
    static FloatValues Values(const float* values, int count) { return {values, count}; }
    static DoubleValues Values(const double* values, int count) { return {values, count}; }

    // Notes one call line: the name and the arguments formatted as above.
    template <typename... Args>
    void Call(const char* name, const Args&... args)
    {
        std::string line = name;
        line += '(';
        int index = 0;
        ((AppendArgument(line, index++, args)), ...);
        line += ')';
        Note(std::move(line));
    }

private:
    static void AppendArgument(std::string& line, int index, unsigned int value);
    static void AppendArgument(std::string& line, int index, int value);
    static void AppendArgument(std::string& line, int index, bool value);
    static void AppendArgument(std::string& line, int index, unsigned char value);
    static void AppendArgument(std::string& line, int index, unsigned short value);
    static void AppendArgument(std::string& line, int index, float value);
    static void AppendArgument(std::string& line, int index, double value);
    static void AppendArgument(std::string& line, int index, FloatValues value);
    static void AppendArgument(std::string& line, int index, DoubleValues value);
    static void AppendArgument(std::string& line, int index, const void* value);
    void Note(std::string line);

    mutable std::mutex m_lock; // guards m_calls, m_errors, m_enabled and the name counters
    std::vector<std::string> m_calls;
    std::deque<unsigned int> m_errors;
    std::set<unsigned int> m_enabled;
    unsigned int m_nextList = 1;
    unsigned int m_nextTexture = 1;

    CGLCmdList* m_list = nullptr;
    bool m_recording = true;
    unsigned int m_blendSource = 1; // GL_ONE
    unsigned int m_blendDestination = 0; // GL_ZERO
    int m_viewport[4] = {0, 0, 0, 0};
    uint32_t m_timeCode = 0;
    float m_frameRate = 29.97f;
    bool m_makeCurrentResult = true;
    int32_t m_contextType = 0;
    void* m_currentContext = nullptr;
};

} // namespace orvia::test
