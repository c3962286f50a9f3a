#include "gl/CGL.h"

#include "gl/GLCmd.h"
#include "gl/GLCmdList.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLOperations.h"
#include "gl/GLSelect.h"
#include "gl/SmpteTimeCode.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"
#include "platform/log/ScopedCLocale.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <GL/gl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <type_traits>

namespace {

std::atomic<CGL::PromptHook> g_promptHook{nullptr};

int32_t AskUser(const orvia::PromptRequest& request)
{
    if (CGL::PromptHook hook = g_promptHook.load(std::memory_order_acquire))
        return hook(request);
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

// The thread identifier that the "Thread: " pieces print.
unsigned int TraceThreadId()
{
    return static_cast<unsigned int>(::CurrentThreadId());
}

// UTF-16 text as UTF-8 for a trace line; "(null)" for a null pointer.
std::string Utf8ForTrace(const char16_t* text)
{
    if (!text)
        return "(null)";
    std::string out;
    for (const char16_t* p = text; *p; ++p) {
        uint32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; // unpaired surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

// ---- construction ----

CGL::CGL()
{
    orvia::SetCurrentContextType(ContextTypeWin);
}

CGL::~CGL()
{
    Log(nullptr);
    orvia::ForgetGL(this);
}

// ---- call trace ----

void CGL::SetPromptHook(PromptHook hook)
{
    g_promptHook.store(hook, std::memory_order_release);
}

void CGL::Log(FILE* stream)
{
    if (stream == m_log)
        return;
    if (m_log && m_log != stderr)
        std::fclose(m_log);
    m_logging = stream != nullptr;
    m_log = stream;
}

bool CGL::OpenLog(const char* path)
{
    if (!path) {
        Log(nullptr);
        return true;
    }

    orvia::PromptRequest question;
    question.text = QString::fromUtf8(path);
    question.caption = QStringLiteral("GL Logging - Truncate?");
    question.buttons = orvia::PromptButtons::YesNo;
    question.icon = orvia::PromptIcon::Warning;
    // Unattended, an existing trace is kept and appended to.
    question.defaultAnswer = orvia::IDNO;
    const bool truncate = AskUser(question) == orvia::IDYES;

    FILE* stream = std::fopen(path, truncate ? "w" : "a");
    const int error = errno;
    Log(stream);
    if (!m_logging) {
        char caption[64];
        std::snprintf(caption, sizeof caption, "Error(0x%x) opening log file:\n", error);
        orvia::PromptRequest failure;
        failure.text = QString::fromUtf8(path);
        failure.caption = QString::fromUtf8(caption) + QString::fromUtf8(path);
        failure.buttons = orvia::PromptButtons::OK;
        failure.icon = orvia::PromptIcon::Warning;
        failure.defaultAnswer = orvia::IDOK;
        AskUser(failure);
        return false;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    WriteLog(true, "LOG OPENED on %s at %s\n", date, time);
    return true;
}

bool CGL::WriteLog(bool flush, const char* format, ...)
{
    if (!m_logging || !m_log)
        return false;
    {
        orvia::ScopedCLocale cLocale;
        va_list args;
        va_start(args, format);
        std::vfprintf(m_log, format, args);
        va_end(args);
    }
    if (flush) {
        std::fflush(m_log);
        // The interval that TimeLog reports starts here. Restart rather than
        // Start: the timer's mark stack would grow by one entry per call.
        if (m_time)
            m_timer.Restart();
    }
    return true;
}

bool CGL::WriteTimeLine(const char* name)
{
    if (!Time())
        return false;
    m_timer.LogSplit(m_log, name, nullptr);
    return true;
}

void CGL::StringizeState(unsigned int capability)
{
    const char* name = nullptr;
    switch (capability) {
    case GL_DEPTH_TEST: name = "GL_DEPTH_TEST"; break;
    case GL_BLEND: name = "GL_BLEND"; break;
    case GL_COLOR_MATERIAL: name = "GL_COLOR_MATERIAL"; break;
    case GL_LINE_SMOOTH: name = "GL_LINE_SMOOTH"; break;
    case GL_POLYGON_SMOOTH: name = "GL_POLYGON_SMOOTH"; break;
    case GL_LIGHTING: name = "GL_LIGHTING"; break;
    case GL_LIGHT0: name = "GL_LIGHT0"; break;
    case GL_LIGHT1: name = "GL_LIGHT1"; break;
    case GL_LIGHT2: name = "GL_LIGHT2"; break;
    case GL_LIGHT3: name = "GL_LIGHT3"; break;
    case GL_LIGHT4: name = "GL_LIGHT4"; break;
    case GL_LIGHT5: name = "GL_LIGHT5"; break;
    case GL_LIGHT6: name = "GL_LIGHT6"; break;
    case GL_LIGHT7: name = "GL_LIGHT7"; break;
    case GL_TEXTURE_2D: name = "GL_TEXTURE_2D"; break;
    case GL_TEXTURE_GEN_S: name = "GL_TEXTURE_GEN_S"; break;
    case GL_TEXTURE_GEN_T: name = "GL_TEXTURE_GEN_T"; break;
    case GL_MULTISAMPLE_ARB: name = "GL_MULTISAMPLE_ARB"; break;
    default: break;
    }
    if (name)
        WriteLog(false, "%s", name);
    else
        WriteLog(false, "%x", capability);
}

void CGL::WriteFloats(const char* operation, const float* values, int count)
{
    if (!values) {
        WriteLog(true, "%s ((null))\n", operation);
        return;
    }
    WriteLog(false, "%s (", operation);
    for (int i = 0; i < count; ++i)
        WriteLog(false, i ? ", %g" : "%g", values[i]);
    WriteLog(true, ")\n");
}

void CGL::WriteTexture2DTarget(unsigned int target)
{
    if (target == GL_TEXTURE_2D)
        WriteLog(false, "GL_TEXTURE_2D,");
    else
        WriteLog(false, "%X,", target);
}

// ---- the operations with a body of their own, in slot order ----
//
// The rows of gl/GLOperations.def whose trace column is OWN. The others only
// trace and are generated from their rows after these; what the subclasses
// do instead is described in the table and in their own headers.

// ---- Identity and modes ----
//
// The host-driver classes answer Version with the driver's version string and
// keep a command list per native context (Multipass, CommandList(list));
// CZarnGL answers IsZarn with true and its library's version and build.

const char* CGL::Version()
{
    return nullptr;
}

int CGL::Build()
{
    return 0;
}

void CGL::Multipass(bool on)
{
}

void CGL::CommandList(CGLCmdList* list)
{
}

CGLCmdList* CGL::CommandList()
{
    return nullptr;
}

bool CGL::IsZarn()
{
    return false;
}

bool CGL::Time()
{
    return m_time && m_log;
}

void CGL::Time(bool on)
{
    m_time = on;
}

// ---- Output and mixing ----
//
// Buffer swaps belong to the host drivers; mixer, channel, alternate-source
// and wipe-buffer control and field waits to the renderer hardware.

void CGL::DrawBuffer(unsigned int mode, void* context)
{
    if (!Tracing())
        return;
    WriteLog(false, "DrawBuffer (");
    switch (mode) {
    case GL_NONE:
        WriteLog(false, "GL_NONE");
        break;
    case GL_FRONT:
        WriteLog(false, "GL_FRONT");
        break;
    case GL_BACK:
        WriteLog(false, "GL_BACK");
        break;
    default:
        WriteLog(false, "%X", mode);
        break;
    }
    WriteLog(true, " %llX)\n", TracePointer(context));
}

// ---- Contexts ----
//
// Native contexts are made, shared and made current by the host drivers (whose
// MakeCurrent sets the thread's context type) and by CZarnGL, which also
// locks a context for the length of each call.

bool CGL::HasExtension(const char* name)
{
    return false;
}

// ---- Renderer registers and VGE slots ----
//
// All of these belong to the renderer hardware (CZarnGL); the host drivers
// answer BitCount and AlphaSupported from their pixel formats.

void CGL::ScheduleKarvWrite(uint32_t schedule, int count, tagRegData* writes)
{
    if (!Tracing())
        return;
    WriteLog(false, "ScheduleKarvWrite (%X", schedule);
    for (int i = 0; writes && i < count; ++i)
        WriteLog(false, " (%X => %X)", writes[i].reg, writes[i].value);
    WriteLog(true, ")\n");
}

int32_t CGL::GetVGESlot(void* context)
{
    if (Tracing())
        WriteLog(true, "GetVGESlot ()\n");
    return -1;
}

// ---- Video input and output ----
//
// The renderer hardware's video I/O library (CZarnGL).

float CGL::GetFrameRate()
{
    if (Tracing())
        WriteLog(true, "GetFrameRate(void)\n");
    return 29.97f;
}

// ---- Time code ----
//
// GetTimeCode and SetTimeCode read and write the renderer's time code
// (CZarnGL). The conversions are real here and use the object's GetFrameRate.

bool CGL::BiasTimeCode(uint32_t* code, int32_t frames)
{
    if (!code)
        return false;
    CSmpteTimeCode timeCode(*code, GetFrameRate());
    timeCode.Bias(frames);
    *code = timeCode.Long();
    return true;
}

int32_t CGL::FramesUntilTimeCode(void* context, uint32_t target)
{
    // A current time code that cannot be read counts as 00:00:00:00.
    uint32_t current = 0;
    GetTimeCode(context, &current);
    const float rate = GetFrameRate();
    return CSmpteTimeCode(target, rate) - CSmpteTimeCode(current, rate);
}

bool CGL::ConvertToTimeCode(uint32_t frames, float rate, uint32_t* code)
{
    const CSmpteTimeCode timeCode(static_cast<int32_t>(frames), rate);
    if (code)
        *code = timeCode.Long();
    return true;
}

bool CGL::ConvertToTimeCode(unsigned char hours, unsigned char minutes, unsigned char seconds,
                            unsigned char frames, uint32_t* code)
{
    const CSmpteTimeCode timeCode(int32_t{hours}, int32_t{minutes}, int32_t{seconds},
                                  int32_t{frames}, CSmpteTimeCode::kDefaultRate);
    if (code)
        *code = timeCode.Long();
    return true;
}

bool CGL::ConvertFromTimeCode(uint32_t code, float rate, uint32_t* frames)
{
    const CSmpteTimeCode timeCode(code, rate);
    if (frames)
        *frames = static_cast<uint32_t>(timeCode.TotalFrames());
    return true;
}

bool CGL::ConvertFromTimeCode(uint32_t code, unsigned char* hours, unsigned char* minutes,
                              unsigned char* seconds, unsigned char* frames)
{
    const CSmpteTimeCode timeCode(code, CSmpteTimeCode::kDefaultRate);
    if (hours)
        *hours = static_cast<unsigned char>(timeCode.Hours());
    if (minutes)
        *minutes = static_cast<unsigned char>(timeCode.Minutes());
    if (seconds)
        *seconds = static_cast<unsigned char>(timeCode.Seconds());
    if (frames)
        *frames = static_cast<unsigned char>(timeCode.Frames());
    return true;
}

// ---- Properties and function tables ----
//
// CZarnGL loads and unloads its renderer libraries here.

float CGL::FrameRateMult()
{
    return 1.0f;
}

int32_t CGL::TexMemAllocated()
{
    return m_texMemory;
}

bool CGL::Interlaced()
{
    return true;
}

bool CGL::SegmentFrame()
{
    return false;
}

// ---- OpenGL calls ----
//
// The host-driver classes forward each call to the driver's entry point of the
// same name (after this trace line) and CZarnGL to the renderer's library;
// CDualGL sends it to both.

void CGL::Enable(unsigned int cap, void* context)
{
    if (!Tracing())
        return;
    WriteLog(false, "Enable (");
    StringizeState(cap);
    WriteLog(true, ")\n");
}

void CGL::Disable(unsigned int cap, void* context)
{
    if (!Tracing())
        return;
    WriteLog(false, "Disable (");
    StringizeState(cap);
    WriteLog(true, ")\n");
}

int CGL::ClearErrorStack(int limit)
{
    int count = 0;
    for (;;) {
        const unsigned int error = GetError();
        if (error == GL_NO_ERROR)
            break;
        ++count;
        if (Tracing())
            WriteLog(true, "CGL::ClearErrorStack() clearing error %X\n", error);
        if (count >= limit)
            break;
    }
    return count;
}

int CGL::RenderMode(unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "RenderMode (%X)\n", mode);
    return -1;
}

void CGL::XRotatef(float angle)
{
    Rotatef(angle, 1.0f, 0.0f, 0.0f);
}

void CGL::YRotatef(float angle)
{
    Rotatef(angle, 0.0f, 1.0f, 0.0f);
}

void CGL::ZRotatef(float angle)
{
    Rotatef(angle, 0.0f, 0.0f, 1.0f);
}

void CGL::XYZRotatef(float x, float y, float z)
{
    // A NaN angle counts as not 0 and is passed on.
    if (x != 0.0f)
        XRotatef(x);
    if (y != 0.0f)
        YRotatef(y);
    if (z != 0.0f)
        ZRotatef(z);
}

int CGL::Begin(unsigned int mode)
{
    if (Tracing()) {
        WriteLog(false, "Begin (");
        if (mode == GL_QUADS)
            WriteLog(false, "GL_QUADS");
        else if (mode == GL_POLYGON)
            WriteLog(false, "GL_POLYGON");
        else
            WriteLog(false, "%X", mode);
        WriteLog(true, ")\n");
    }
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLBeginCmd(mode));
    return GL_RENDER;
}

void CGL::BlendFunc(unsigned int* sfactor, unsigned int* dfactor)
{
    // GL answers the factors as integers; the outputs are their bit patterns.
    GetIntegerv(GL_BLEND_SRC, reinterpret_cast<int*>(sfactor));
    GetIntegerv(GL_BLEND_DST, reinterpret_cast<int*>(dfactor));
}

void CGL::BlendFunc(unsigned int sfactor, unsigned int dfactor)
{
    if (!Tracing())
        return;
    WriteLog(false, "BlendFunc (");
    if (sfactor == GL_SRC_ALPHA)
        WriteLog(false, "GL_SRC_ALPHA ");
    else if (sfactor == GL_SRC_ALPHA_SATURATE)
        WriteLog(false, "GL_SRC_ALPHA_SATURATE ");
    if (dfactor == GL_ONE)
        WriteLog(false, "GL_ONE");
    else if (dfactor == GL_ONE_MINUS_SRC_ALPHA)
        WriteLog(false, "GL_ONE_MINUS_SRC_ALPHA");
    WriteLog(true, ")\n");
}

void CGL::ClipPlane(unsigned int plane, const double* equation)
{
    if (!Tracing())
        return;
    if (equation)
        WriteLog(true, "ClipPlane (%X, %g, %g, %g, %g)\n", plane, equation[0], equation[1],
                 equation[2], equation[3]);
    else
        WriteLog(true, "ClipPlane (%X, (null))\n", plane);
}

void CGL::PolygonStipple(const unsigned char* mask)
{
    if (!Tracing())
        return;
    WriteLog(false, "PolygonStipple (%llX Mask follows)", TracePointer(mask));
    if (mask) {
        // 32 rows of 32 bits, four words to a line.
        uint32_t words[32];
        std::memcpy(words, mask, sizeof words);
        for (int line = 0; line < 8; ++line) {
            const uint32_t* w = words + 4 * line;
            WriteLog(false, "\n%X %X %X %X", w[0], w[1], w[2], w[3]);
        }
    }
    WriteLog(true, "\n");
}

bool CGL::GetInList()
{
    return false;
}

void CGL::MatrixMode(unsigned int mode)
{
    if (!Tracing())
        return;
    WriteLog(false, "MatrixMode (");
    if (mode == GL_MODELVIEW)
        WriteLog(false, "GL_MODELVIEW");
    else if (mode == GL_PROJECTION)
        WriteLog(false, "GL_PROJECTION");
    else if (mode == GL_TEXTURE)
        WriteLog(false, "GL_TEXTURE");
    WriteLog(true, ")\n");
}

void CGL::TexEnvi(unsigned int target, unsigned int pname, int param)
{
    if (!Tracing())
        return;
    WriteLog(false, "TexEnvi (");
    if (target == GL_TEXTURE_ENV)
        WriteLog(false, "GL_TEXTURE_ENV,");
    else
        WriteLog(false, "%X,", target);
    if (pname == GL_TEXTURE_ENV_MODE)
        WriteLog(false, " GL_TEXTURE_ENV_MODE,");
    else
        WriteLog(false, " %X,", pname);
    if (param == GL_MODULATE)
        WriteLog(false, " GL_MODULATE");
    else
        WriteLog(false, " %X", param);
    WriteLog(true, ")\n");
}

void CGL::TexImage2D(unsigned int target, int level, int internalFormat, int width, int height,
                     int border, unsigned int format, unsigned int type, const void* pixels)
{
    if (!Tracing())
        return;
    WriteLog(false, "TexImage2D (");
    WriteTexture2DTarget(target);
    WriteLog(false, " %d, %d, %d, %d, %d", level, internalFormat, width, height, border);
    WriteLog(true, " %X, %X, %llX) Thread: %d\n", format, type, TracePointer(pixels),
             TraceThreadId());
}

void CGL::TexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width,
                        int height, unsigned int format, unsigned int type, const void* pixels)
{
    if (!Tracing())
        return;
    WriteLog(false, "TexSubImage2D (");
    WriteTexture2DTarget(target);
    WriteLog(false, " %d, %d, %d, %d, %d", level, xoffset, yoffset, width, height);
    WriteLog(true, " %X, %X, %llX) Thread: %d\n", format, type, TracePointer(pixels),
             TraceThreadId());
}

void CGL::TexParameteri(unsigned int target, unsigned int pname, int param)
{
    if (!Tracing())
        return;
    WriteLog(false, "TexParameteri (");
    WriteTexture2DTarget(target);
    switch (pname) {
    case GL_TEXTURE_MIN_FILTER:
        WriteLog(false, " GL_TEXTURE_MIN_FILTER,");
        break;
    case GL_TEXTURE_MAG_FILTER:
        WriteLog(false, " GL_TEXTURE_MAG_FILTER,");
        break;
    case GL_TEXTURE_WRAP_S:
        WriteLog(false, " GL_TEXTURE_WRAP_S,");
        break;
    case GL_TEXTURE_WRAP_T:
        WriteLog(false, " GL_TEXTURE_WRAP_T,");
        break;
    default:
        WriteLog(false, " %X,", pname);
        break;
    }
    switch (param) {
    case GL_NEAREST:
        WriteLog(false, " GL_NEAREST");
        break;
    case GL_LINEAR:
        WriteLog(false, " GL_LINEAR");
        break;
    case GL_NEAREST_MIPMAP_NEAREST:
        WriteLog(false, " GL_NEAREST_MIPMAP_NEAREST");
        break;
    case GL_LINEAR_MIPMAP_NEAREST:
        WriteLog(false, " GL_LINEAR_MIPMAP_NEAREST");
        break;
    case GL_NEAREST_MIPMAP_LINEAR:
        WriteLog(false, " GL_NEAREST_MIPMAP_LINEAR");
        break;
    case GL_LINEAR_MIPMAP_LINEAR:
        WriteLog(false, " GL_LINEAR_MIPMAP_LINEAR");
        break;
    default:
        WriteLog(false, " %X", param);
        break;
    }
    WriteLog(true, ")\n");
}

bool CGL::GetTextureError()
{
    return false;
}

void CGL::SetTextureError(bool error)
{
}

void CGL::Colorf(float red, float green, float blue, float alpha)
{
    Color4f(red, green, blue, alpha);
}

// ---- GLU calls ----
//
// Computed by the host's GLU library in the host-driver classes.

void CGL::PickMatrix(double x, double y, double width, double height, int* viewport)
{
    if (!Tracing())
        return;
    if (viewport)
        WriteLog(true, "PickMatrix (%g, %g, %g, %g, %d, %d, %d, %d)\n", x, y, width, height,
                 viewport[0], viewport[1], viewport[2], viewport[3]);
    else
        WriteLog(true, "PickMatrix (%g, %g, %g, %g, (null))\n", x, y, width, height);
}

// ---- the operations that only trace ----
//
// Generated from the rows of gl/GLOperations.def whose trace column is TRACE,
// TRACE_COMMAND or FLOATS_COMMAND.

namespace {

// The result of an operation that only traces: false, 0 or null.
template <typename T>
T NeutralResult()
{
    return T();
}

} // namespace

#define ORVIA_CGL_BODY_TRACE(line, result, name, parameters, arguments)                                  \
    result CGL::name parameters                                                                          \
    {                                                                                                    \
        if (Tracing())                                                                                   \
            WriteLog(true, ORVIA_GLOP_UNPAREN line);                                                     \
        return NeutralResult<result>();                                                                  \
    }
#define ORVIA_CGL_BODY_TRACE_COMMAND(commandAndLine, result, name, parameters, arguments)                \
    result CGL::name parameters                                                                          \
    {                                                                                                    \
        static_assert(std::is_void_v<result>, "TRACE_COMMAND is for operations without a result");       \
        if (Tracing())                                                                                   \
            WriteLog(true, ORVIA_GLOP_REST commandAndLine);                                              \
        if (CGLCmdList* commands = CommandList())                                                        \
            commands->Add(new (std::nothrow) ORVIA_GLOP_FIRST commandAndLine arguments);                 \
    }
#define ORVIA_CGL_BODY_FLOATS_COMMAND(commandAndCount, result, name, parameters, arguments)              \
    result CGL::name parameters                                                                          \
    {                                                                                                    \
        static_assert(std::is_void_v<result>, "FLOATS_COMMAND is for operations without a result");      \
        if (Tracing())                                                                                   \
            WriteFloats(#name, ORVIA_GLOP_UNPAREN arguments, ORVIA_GLOP_REST commandAndCount);           \
        if (CGLCmdList* commands = CommandList())                                                        \
            commands->Add(new (std::nothrow) ORVIA_GLOP_FIRST commandAndCount arguments);                \
    }
#define ORVIA_CGL_BODY_OWN ORVIA_GLOP_NOTHING
#define ORVIA_GL_OP(slot, result, name, parameters, arguments, host, dual, recording, trace)             \
    ORVIA_GLOP_SELECT(ORVIA_CGL_BODY_, trace, result, name, parameters, arguments)
#include "gl/GLOperations.def"
#undef ORVIA_CGL_BODY_TRACE
#undef ORVIA_CGL_BODY_TRACE_COMMAND
#undef ORVIA_CGL_BODY_FLOATS_COMMAND
#undef ORVIA_CGL_BODY_OWN

// ---- extension calls ----

void CGL::ActiveTexture(unsigned int texture)
{
    if (Tracing())
        WriteLog(true, "ActiveTexture (%X)\n", texture);
    const CGLFunctionTable* table = glewGetContext();
    if (!table)
        return;
    if (PFNGLACTIVETEXTUREPROC entry = table->ActiveTexture ? table->ActiveTexture : table->ActiveTextureARB)
        entry(texture);
    TimeLog("ActiveTexture");
}

void CGL::PolygonOffset(float factor, float units)
{
    if (Tracing())
        WriteLog(true, "PolygonOffset (%g, %g)\n", factor, units);
    // The table proves that a context has been current; the 1.1 entry itself
    // is the process's (it does not depend on the context).
    if (!glewGetContext())
        return;
    if (const auto entry = orvia::ProcessGL().PolygonOffset)
        entry(factor, units);
    TimeLog("PolygonOffset");
}
