#include "support/gl/RecordingGL.h"

#include "gl/GLSelect.h"

#include <GL/gl.h>

#include <cstdio>
#include <type_traits>
#include <utility>

namespace orvia::test {

namespace {

void Separate(std::string& line, int index)
{
    if (index > 0)
        line += ", ";
}

void AppendFormatted(std::string& line, const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    line += text;
}

// A float or double array as "[v0, v1, ...]" (each as %g), or "null".
template <typename Values>
void AppendValues(std::string& line, int index, const Values& value)
{
    Separate(line, index);
    if (!value.values) {
        line += "null";
        return;
    }
    line += '[';
    for (int i = 0; i < value.count; ++i) {
        Separate(line, i);
        AppendFormatted(line, "%g", value.values[i]);
    }
    line += ']';
}

} // namespace

std::vector<std::string> RecordingGL::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

void RecordingGL::ClearCalls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
}

void RecordingGL::QueueError(unsigned int error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_errors.push_back(error);
}

void RecordingGL::Note(std::string line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(std::move(line));
}

std::string Hex(unsigned int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

void RecordingGL::AppendArgument(std::string& line, int index, unsigned int value)
{
    Separate(line, index);
    line += Hex(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, int value)
{
    Separate(line, index);
    line += std::to_string(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, bool value)
{
    Separate(line, index);
    line += value ? "true" : "false";
}

void RecordingGL::AppendArgument(std::string& line, int index, unsigned char value)
{
    Separate(line, index);
    line += std::to_string(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, unsigned short value)
{
    Separate(line, index);
    line += std::to_string(value);
}

void RecordingGL::AppendArgument(std::string& line, int index, float value)
{
    Separate(line, index);
    AppendFormatted(line, "%g", value);
}

void RecordingGL::AppendArgument(std::string& line, int index, double value)
{
    Separate(line, index);
    AppendFormatted(line, "%g", value);
}

void RecordingGL::AppendArgument(std::string& line, int index, FloatValues value)
{
    AppendValues(line, index, value);
}

void RecordingGL::AppendArgument(std::string& line, int index, DoubleValues value)
{
    AppendValues(line, index, value);
}

void RecordingGL::AppendArgument(std::string& line, int index, const void* value)
{
    Separate(line, index);
    line += value ? "ptr" : "null";
}

// ---- operations with state ----

void RecordingGL::CommandList(CGLCmdList* list)
{
    CGL::CommandList(list);
    m_list = list;
    Call("CommandList", static_cast<const void*>(list));
}

CGLCmdList* RecordingGL::CommandList()
{
    return m_recording ? m_list : nullptr;
}

bool RecordingGL::MakeCurrent(void* context, void* device)
{
    CGL::MakeCurrent(context, device);
    Call("MakeCurrent", static_cast<const void*>(context), static_cast<const void*>(device));
    if (!m_makeCurrentResult)
        return false;
    m_currentContext = context;
    if (m_contextType != 0)
        orvia::SetCurrentContextType(m_contextType);
    return true;
}

void* RecordingGL::GetCurrentContext()
{
    CGL::GetCurrentContext();
    return m_currentContext;
}

bool RecordingGL::GetTimeCode(void* context, uint32_t* code)
{
    CGL::GetTimeCode(context, code);
    Call("GetTimeCode", static_cast<const void*>(context), static_cast<const void*>(code));
    if (code)
        *code = m_timeCode;
    return code != nullptr;
}

float RecordingGL::GetFrameRate()
{
    CGL::GetFrameRate();
    return m_frameRate;
}

void RecordingGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    CGL::BlendFunc(sfactor, dfactor);
    m_blendSource = sfactor;
    m_blendDestination = dfactor;
    Call("BlendFunc", sfactor, dfactor);
}

void RecordingGL::Enable(unsigned int cap, void* context)
{
    CGL::Enable(cap, context);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_enabled.insert(cap);
    }
    Call("Enable", cap);
}

void RecordingGL::Disable(unsigned int cap, void* context)
{
    CGL::Disable(cap, context);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_enabled.erase(cap);
    }
    Call("Disable", cap);
}

unsigned char RecordingGL::IsEnabled(unsigned int cap)
{
    CGL::IsEnabled(cap);
    Call("IsEnabled", cap);
    std::lock_guard<std::mutex> guard(m_lock);
    return m_enabled.count(cap) ? GL_TRUE : GL_FALSE;
}

void RecordingGL::GetIntegerv(unsigned int pname, int* params)
{
    CGL::GetIntegerv(pname, params);
    Call("GetIntegerv", pname);
    if (!params)
        return;
    switch (pname) {
    case GL_BLEND_SRC:
        params[0] = static_cast<int>(m_blendSource);
        break;
    case GL_BLEND_DST:
        params[0] = static_cast<int>(m_blendDestination);
        break;
    case GL_VIEWPORT:
        for (int i = 0; i < 4; ++i)
            params[i] = m_viewport[i];
        break;
    default:
        params[0] = 0;
        break;
    }
}

unsigned int RecordingGL::GetError()
{
    CGL::GetError();
    Call("GetError");
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_errors.empty())
        return GL_NO_ERROR;
    const unsigned int error = m_errors.front();
    m_errors.pop_front();
    return error;
}

int RecordingGL::RenderMode(unsigned int mode)
{
    CGL::RenderMode(mode);
    Call("RenderMode", mode);
    return 0;
}

int RecordingGL::Begin(unsigned int mode)
{
    const int result = CGL::Begin(mode);
    Call("Begin", mode);
    return result;
}

unsigned char RecordingGL::IsList(unsigned int list)
{
    CGL::IsList(list);
    Call("IsList", list);
    std::lock_guard<std::mutex> guard(m_lock);
    return list != 0 && list < m_nextList ? GL_TRUE : GL_FALSE;
}

unsigned int RecordingGL::GenLists(int range)
{
    CGL::GenLists(range);
    Call("GenLists", range);
    if (range <= 0)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    const unsigned int first = m_nextList;
    m_nextList += static_cast<unsigned int>(range);
    return first;
}

void RecordingGL::GenTextures(int n, unsigned int* textures)
{
    CGL::GenTextures(n, textures);
    Call("GenTextures", n);
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; textures && i < n; ++i)
        textures[i] = m_nextTexture++;
}

unsigned char RecordingGL::IsTexture(unsigned int texture)
{
    CGL::IsTexture(texture);
    Call("IsTexture", texture);
    std::lock_guard<std::mutex> guard(m_lock);
    return texture != 0 && texture < m_nextTexture ? GL_TRUE : GL_FALSE;
}

void RecordingGL::Viewport(int x, int y, int width, int height)
{
    CGL::Viewport(x, y, width, height);
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    Call("Viewport", x, y, width, height);
}

// ---- operations that are only noted ----
//
// Generated from the rows of gl/GLOperations.def whose recording column is
// NOTE (the arguments as they are) or NOTE_AS(values).

#define ORVIA_RECORDINGGL_BODY_NOTE(payload, result, name, parameters, arguments)                        \
    ORVIA_RECORDINGGL_BODY_NOTE_AS(arguments, result, name, parameters, arguments)
#define ORVIA_RECORDINGGL_BODY_NOTE_AS(values, result, name, parameters, arguments)                      \
    result RecordingGL::name parameters                                                                  \
    {                                                                                                    \
        static_assert(std::is_void_v<result>, "NOTE is for operations without a result");                \
        CGL::name arguments;                                                                             \
        Call(#name ORVIA_GLOP_COMMA_THEN values);                                                        \
    }
#define ORVIA_RECORDINGGL_BODY_OWN ORVIA_GLOP_NOTHING
#define ORVIA_RECORDINGGL_BODY_NONE ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, dual, recording, ...)               \
    ORVIA_GLOP_SELECT(ORVIA_RECORDINGGL_BODY_, recording, result, name, parameters, arguments)
#include "gl/GLOperations.def"

// ---- extension calls ----

void RecordingGL::ActiveTexture(unsigned int texture)
{
    if (Tracing())
        WriteLog(true, "ActiveTexture (%X)\n", texture);
    Call("ActiveTexture", texture);
}

void RecordingGL::PolygonOffset(float factor, float units)
{
    if (Tracing())
        WriteLog(true, "PolygonOffset (%g, %g)\n", factor, units);
    Call("PolygonOffset", factor, units);
}

} // namespace orvia::test
