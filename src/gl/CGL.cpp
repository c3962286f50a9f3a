#include "gl/CGL.h"

#include "gl/GLCmd.h"
#include "gl/GLCmdList.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "gl/SmpteTimeCode.h"
#include "platform/gl/GLProc.h"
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

namespace {

std::atomic<CGL::PromptHook> g_promptHook{nullptr};

int32_t AskUser(const orvia::PromptRequest& request)
{
    if (CGL::PromptHook hook = g_promptHook.load(std::memory_order_acquire))
        return hook(request);
    return orvia::PromptService::Instance().Prompt(request);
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

// ---- the operations, in slot order ----
//
// Each writes its trace line and returns the neutral result; what the
// subclasses do instead is described in their own headers.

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

bool CGL::SwapBuffers(void* device)
{
    if (Tracing())
        WriteLog(true, "SwapBuffers (%llX)\n", TracePointer(device));
    return false;
}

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

void CGL::WaitForField(unsigned int field, void* context)
{
    if (Tracing())
        WriteLog(true, "WaitForField (%d, %llX)\n", field, TracePointer(context));
}

bool CGL::MixerControl(void* channel, int control, int mode, int value, int flags)
{
    if (Tracing())
        WriteLog(true, "MixerControl (%llX %d %d %X %d)\n", TracePointer(channel), control, mode,
                 value, flags);
    return false;
}

bool CGL::ChannelControl(void* channel, int control, int mode, int value)
{
    if (Tracing())
        WriteLog(true, "ChannelControl (%llX %d %d %d)\n", TracePointer(channel), control, mode,
                 value);
    return false;
}

bool CGL::AlternateSource(void* channel, int source, int enable)
{
    if (Tracing())
        WriteLog(true, "AlternateSource (%llX %d %d)\n", TracePointer(channel), source, enable);
    return false;
}

bool CGL::EnableWipeBuffer(void* channel, int buffer, int enable)
{
    if (Tracing())
        WriteLog(true, "EnableWipeBuffer (%llX %d %d)\n", TracePointer(channel), buffer, enable);
    return false;
}

// ---- Contexts ----
//
// Native contexts are made, shared and made current by the host drivers (whose
// MakeCurrent sets the thread's context type) and by CZarnGL, which also
// locks a context for the length of each call.

void* CGL::CreateContext(int count, void** devices)
{
    if (Tracing())
        WriteLog(true, "CreateContext (%d, %llX)\n", count, TracePointer(devices));
    return nullptr;
}

bool CGL::DeleteContext(void* context)
{
    if (Tracing())
        WriteLog(true, "DeleteContext (%llX)\n", TracePointer(context));
    return false;
}

bool CGL::MakeCurrent(void* context, void* device)
{
    if (Tracing())
        WriteLog(true, "MakeCurrent (%llX, %llX) Thread: %x\n", TracePointer(context),
                 TracePointer(device), TraceThreadId());
    return false;
}

void* CGL::GetCurrentContext()
{
    if (Tracing())
        WriteLog(true, "GetCurrentContext ()\n");
    return nullptr;
}

void* CGL::GetCurrentDevice()
{
    if (Tracing())
        WriteLog(true, "GetCurrentDevice ()\n");
    return nullptr;
}

bool CGL::ShareLists(void* context1, void* context2)
{
    if (Tracing())
        WriteLog(true, "ShareLists (%llX, %llX)\n", TracePointer(context1), TracePointer(context2));
    return false;
}

bool CGL::LockContext(void* context)
{
    if (Tracing())
        WriteLog(true, "LockContext (%llX)\n", TracePointer(context));
    return false;
}

bool CGL::UnlockContext(void* context)
{
    if (Tracing())
        WriteLog(true, "UnlockContext (%llX)\n", TracePointer(context));
    return false;
}

bool CGL::HasExtension(const char* name)
{
    return false;
}

// ---- Renderer registers and VGE slots ----
//
// All of these belong to the renderer hardware (CZarnGL); the host drivers
// answer BitCount and AlphaSupported from their pixel formats.

bool CGL::GetMultiVgeMode(void* context)
{
    if (Tracing())
        WriteLog(true, "GetMultiVgeMode (%llX)\n", TracePointer(context));
    return false;
}

bool CGL::SetMultiVgeMode(void* context, int mode)
{
    if (Tracing())
        WriteLog(true, "SetMultiVgeMode (%llX %d)\n", TracePointer(context), mode);
    return false;
}

bool CGL::GetKarvRegister(void* context, uint32_t reg, uint32_t* value)
{
    if (Tracing())
        WriteLog(true, "GetKarvRegister (%llX %X %llX)\n", TracePointer(context), reg,
                 TracePointer(value));
    return false;
}

bool CGL::SetKarvRegister(void* context, uint32_t reg, uint32_t value, int flag)
{
    if (Tracing())
        WriteLog(true, "SetKarvRegister (%llX %X %X %d)\n", TracePointer(context), reg, value, flag);
    return false;
}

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

bool CGL::HasVideoInput()
{
    if (Tracing())
        WriteLog(true, "HasVideoInput ()\n");
    return false;
}

int CGL::BitCount(void* device)
{
    if (Tracing())
        WriteLog(true, "BitCount (%llX)\n", TracePointer(device));
    return 0;
}

bool CGL::AlphaSupported(void* device)
{
    if (Tracing())
        WriteLog(true, "AlphaSupported (%llX)\n", TracePointer(device));
    return false;
}

// ---- Video input and output ----
//
// The renderer hardware's video I/O library (CZarnGL).

bool CGL::VideoIOCSR(uint32_t* value)
{
    if (Tracing())
        WriteLog(true, "(Get)VideoIOCSR (%p)\n", static_cast<const void*>(value));
    return false;
}

bool CGL::VideoIOCSR(uint32_t value, pelBitop op)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoIOCSR (%X, %X)\n", value, static_cast<int>(op));
    return false;
}

bool CGL::VideoIOHDelay(uint32_t* value)
{
    if (Tracing())
        WriteLog(true, "(Get)VideoIOHDelay (%p)\n", static_cast<const void*>(value));
    return false;
}

bool CGL::VideoIOHDelay(uint32_t value, pelBitop op)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoIOHDelay (%X, %X)\n", value, static_cast<int>(op));
    return false;
}

bool CGL::VideoIOVDelay(uint32_t* value)
{
    if (Tracing())
        WriteLog(true, "(Get)VideoIOVDelay (%p)\n", static_cast<const void*>(value));
    return false;
}

bool CGL::VideoIOVDelay(uint32_t value, pelBitop op)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoIOVDelay (%X, %d)\n", value, static_cast<int>(op));
    return false;
}

int CGL::VideoIOKeyerEnable()
{
    if (Tracing())
        WriteLog(true, "(Get)VideoIOKeyerEnable ()\n");
    return 0;
}

bool CGL::VideoIOKeyerEnable(int enable)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoIOKeyerEnable (%d)\n", enable);
    return false;
}

bool CGL::VideoIOShaperEnable()
{
    if (Tracing())
        WriteLog(true, "(Get)VideoIOShaperEnable ()\n");
    return false;
}

bool CGL::VideoIOShaperEnable(bool enable)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoIOShaperEnable (%d)\n", enable);
    return false;
}

int CGL::GetVideoType()
{
    if (Tracing())
        WriteLog(true, "GetVideoType(void)\n");
    return 0;
}

float CGL::GetFrameRate()
{
    if (Tracing())
        WriteLog(true, "GetFrameRate(void)\n");
    return 29.97f;
}

bool CGL::VideoStandard(int standard)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoStandard(%d)\n", standard);
    return false;
}

bool CGL::VideoStandard(int* standard)
{
    if (Tracing())
        WriteLog(true, "(Get)VideoStandard(%p)\n", static_cast<const void*>(standard));
    return false;
}

bool CGL::ReferenceSelect(int source)
{
    if (Tracing())
        WriteLog(true, "(Set)ReferenceSelect(%d)\n", source);
    return false;
}

bool CGL::ReferenceSelect(int* source)
{
    if (Tracing())
        WriteLog(true, "(Get)ReferenceSelect(%p)\n", static_cast<const void*>(source));
    return false;
}

bool CGL::AnalogOutput(int mode)
{
    if (Tracing())
        WriteLog(true, "(Set)AnalogOutput(%d)\n", mode);
    return false;
}

bool CGL::AnalogOutput(int* mode)
{
    if (Tracing())
        WriteLog(true, "(Get)AnalogOutput(%p)\n", static_cast<const void*>(mode));
    return false;
}

bool CGL::AnalogSync(int mode)
{
    if (Tracing())
        WriteLog(true, "(Set)AnalogSync(%d)\n", mode);
    return false;
}

bool CGL::AnalogSync(int* mode)
{
    if (Tracing())
        WriteLog(true, "(Get)AnalogSync(%p)\n", static_cast<const void*>(mode));
    return false;
}

bool CGL::VideoOutput(int output, int value)
{
    if (Tracing())
        WriteLog(true, "(Set)VideoOutput(%d %d)\n", output, value);
    return false;
}

bool CGL::VideoOutput(int output, int* value)
{
    if (Tracing())
        WriteLog(true, "(Get)VideoOutput(%d %p)\n", output, static_cast<const void*>(value));
    return false;
}

bool CGL::SlotDelay(uint32_t slot, uint32_t delay)
{
    if (Tracing())
        WriteLog(true, "(Set)SlotDelay(%lu %lu)\n", static_cast<unsigned long>(slot),
                 static_cast<unsigned long>(delay));
    return false;
}

bool CGL::SlotDelay(uint32_t slot, uint32_t* delay)
{
    if (Tracing())
        WriteLog(true, "(Get)SlotDelay(%lu %p)\n", static_cast<unsigned long>(slot),
                 static_cast<const void*>(delay));
    return false;
}

bool CGL::VideoIOTimecodeSync()
{
    if (Tracing())
        WriteLog(true, "VideoIOTimecodeSync()\n");
    return false;
}

bool CGL::VideoIOIsHD()
{
    if (Tracing())
        WriteLog(true, "VideoIOIsHD()\n");
    return false;
}

bool CGL::VideoIOReset()
{
    if (Tracing())
        WriteLog(true, "VideoIOReset()\n");
    return false;
}

bool CGL::VideoIOSaveRegistry()
{
    if (Tracing())
        WriteLog(true, "VideoIOSaveRegistry()\n");
    return false;
}

bool CGL::VideoIOIsSDRevC()
{
    if (Tracing())
        WriteLog(true, "VideoIOIsSDRevC()\n");
    return false;
}

bool CGL::VideoIOGetRegister(uint32_t reg, uint32_t* value)
{
    if (Tracing())
        WriteLog(true, "VideoIOGetRegister(%04X)\n", reg);
    return false;
}

bool CGL::VideoIOSetRegister(uint32_t reg, uint32_t value)
{
    if (Tracing())
        WriteLog(true, "VideoIOSetRegister(%04X %X)\n", reg, value);
    return false;
}

// ---- Time code ----
//
// GetTimeCode and SetTimeCode read and write the renderer's time code
// (CZarnGL). The conversions are real here and use the object's GetFrameRate.

bool CGL::GetTimeCode(void* context, unsigned char* hours, unsigned char* minutes,
                      unsigned char* seconds, unsigned char* frames)
{
    if (Tracing())
        WriteLog(true, "GetTimeCode (%llX %p %p %p %p)\n", TracePointer(context),
                 static_cast<const void*>(hours), static_cast<const void*>(minutes),
                 static_cast<const void*>(seconds), static_cast<const void*>(frames));
    return false;
}

bool CGL::GetTimeCode(void* context, uint32_t* code)
{
    if (Tracing())
        WriteLog(true, "GetTimeCode (%llX %p)\n", TracePointer(context),
                 static_cast<const void*>(code));
    return false;
}

bool CGL::SetTimeCode(void* context, unsigned char hours, unsigned char minutes,
                      unsigned char seconds, unsigned char frames)
{
    if (Tracing())
        WriteLog(true, "SetTimeCode (%llX %ud %ud %ud %ud)\n", TracePointer(context), hours,
                 minutes, seconds, frames);
    return false;
}

bool CGL::SetTimeCode(void* context, uint32_t code)
{
    // The packed word is printed in decimal.
    if (Tracing())
        WriteLog(true, "SetTimeCode (%llX, %u)\n", TracePointer(context), code);
    return false;
}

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

// ---- Field animations and video textures ----
//
// The renderer hardware's field animations and video textures (CZarnGL).

void* CGL::CreateAnimation(void* context, uint32_t count)
{
    if (Tracing())
        WriteLog(true, "CreateAnimation (%llX %ud)\n", TracePointer(context), count);
    return nullptr;
}

bool CGL::DeleteAnimation(void* context, void* animation)
{
    if (Tracing())
        WriteLog(true, "DeleteAnimation (%llX %llX)\n", TracePointer(context),
                 TracePointer(animation));
    return false;
}

void CGL::DeleteAllAnimations(void* context)
{
    if (Tracing())
        WriteLog(true, "DeleteAllAnimations (%llX)\n", TracePointer(context));
}

int CGL::AnimAddField(void* context, void* animation, unsigned int count, void* fields)
{
    if (Tracing())
        WriteLog(true, "AnimAddField (%llX %llX %u %llX)\n", TracePointer(context),
                 TracePointer(animation), count, TracePointer(fields));
    return 0;
}

int CGL::AnimAddField(void* context, void* animation, unsigned int count, unsigned int* ids,
                      int value)
{
    if (Tracing())
        WriteLog(true, "AnimAddField (%llX %llX %u %llX %d)\n", TracePointer(context),
                 TracePointer(animation), count, TracePointer(ids), value);
    return 0;
}

int CGL::AnimAddFields(void* context, void* animation, unsigned int count, unsigned int* ids,
                       void** data)
{
    if (Tracing())
        WriteLog(true, "AnimAddFields (%llX %llX %u %llX %llX)\n", TracePointer(context),
                 TracePointer(animation), count, TracePointer(ids), TracePointer(data));
    return 0;
}

bool CGL::AnimPlay(void* context, void* animation, void* record, char16_t* name)
{
    if (Tracing())
        WriteLog(true, "AnimPlay (%llX %llX %llX %s)\n", TracePointer(context),
                 TracePointer(animation), TracePointer(record), Utf8ForTrace(name).c_str());
    return false;
}

bool CGL::AnimFieldIncrement(void* context, void* animation, int increment)
{
    if (Tracing())
        WriteLog(true, "AnimFieldIncrement (%llX %llX %d)\n", TracePointer(context),
                 TracePointer(animation), increment);
    return false;
}

bool CGL::AnimAddEraseFrame(void* context, void* animation)
{
    if (Tracing())
        WriteLog(true, "AnimAddEraseFrame (%llX %llX)\n", TracePointer(context),
                 TracePointer(animation));
    return false;
}

void CGL::AnimDeleteFields(void* context, void* animation)
{
    if (Tracing())
        WriteLog(true, "AnimDeleteFields (%llX %llX)\n", TracePointer(context),
                 TracePointer(animation));
}

void CGL::TexFreeMem()
{
    if (Tracing())
        WriteLog(true, "TexFreeMem ()\n");
}

void CGL::DeferDeleteTextures(bool defer)
{
    if (Tracing())
        WriteLog(true, "DeferDeleteTextures (%d)\n", defer);
}

void CGL::VidTexImage2DPEL(int target, int level, int format, int width, int height)
{
    if (Tracing())
        WriteLog(true, "VidTexImage2DPEL (%d, %d, %d, %d, %d)\n", target, level, format, width,
                 height);
}

int CGL::AnimAddVideoFields(void* context, void* animation, unsigned int count, unsigned int* ids,
                            void** data, void* handle)
{
    if (Tracing())
        WriteLog(true, "AnimAddVideoFields(%llX, %llX, %d, %llX, %llX, %llX)\n",
                 TracePointer(context), TracePointer(animation), count, TracePointer(ids),
                 TracePointer(data), TracePointer(handle));
    return 0;
}

bool CGL::VidTexStopStreamingPEL()
{
    if (Tracing())
        WriteLog(true, "VidTexStopStreamingPEL() \n");
    return false;
}

void CGL::VidTexGetPixelsPEL(int buffer, unsigned char channel, void* pixels)
{
    if (Tracing())
        WriteLog(true, "VidTexGetPixels (%d, %d, %llx)\n", buffer, channel, TracePointer(pixels));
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

void CGL::LoadFunctionTable()
{
    if (Tracing())
        WriteLog(true, "LoadFunctionTable ()\n");
}

void CGL::UnloadFunctionTable()
{
    if (Tracing())
        WriteLog(true, "UnloadFunctionTable ()\n");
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

void CGL::PushAttrib(unsigned int mask)
{
    if (Tracing())
        WriteLog(true, "PushAttrib (%x)\n", mask);
}

void CGL::PopAttrib()
{
    if (Tracing())
        WriteLog(true, "PopAttrib ()\n");
}

void CGL::GetIntegerv(unsigned int pname, int* params)
{
    if (Tracing())
        WriteLog(true, "GetIntegerv (%X, %llX)\n", pname, TracePointer(params));
}

void CGL::GetBooleanv(unsigned int pname, unsigned char* params)
{
    if (Tracing())
        WriteLog(true, "GetBooleanv (%X, %llX)\n", pname, TracePointer(params));
}

void CGL::GetFloatv(unsigned int pname, float* params)
{
    if (Tracing())
        WriteLog(true, "GetFloatv (%X, %llX)\n", pname, TracePointer(params));
}

void CGL::GetDoublev(unsigned int pname, double* params)
{
    if (Tracing())
        WriteLog(true, "GetDoublev (%X, %llX)\n", pname, TracePointer(params));
}

void CGL::Hint(unsigned int target, unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "Hint (%X, %X)\n", target, mode);
}

unsigned char CGL::IsEnabled(unsigned int cap)
{
    if (Tracing())
        WriteLog(true, "IsEnabled (%X)\n", cap);
    return false;
}

void CGL::LoadName(unsigned int name)
{
    if (Tracing())
        WriteLog(true, "LoadName (%d)\n", name);
}

unsigned int CGL::GetError()
{
    if (Tracing())
        WriteLog(true, "GetError ()\n");
    return 0;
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

const unsigned char* CGL::GetString(unsigned int name)
{
    if (Tracing())
        WriteLog(true, "GetString (%X)\n", name);
    return nullptr;
}

void CGL::FeedbackBuffer(int size, unsigned int type, float* buffer)
{
    if (Tracing())
        WriteLog(true, "FeedbackBuffer (%d, %X, %llX)\n", size, type, TracePointer(buffer));
}

int CGL::RenderMode(unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "RenderMode (%X)\n", mode);
    return -1;
}

void CGL::InitNames()
{
    if (Tracing())
        WriteLog(true, "InitNames ()\n");
}

void CGL::PushName(unsigned int name)
{
    if (Tracing())
        WriteLog(true, "PushName (%d)\n", name);
}

void CGL::PopName()
{
    if (Tracing())
        WriteLog(true, "PopName\n");
}

void CGL::SelectBuffer(int size, unsigned int* buffer)
{
    if (Tracing())
        WriteLog(true, "SelectBuffer (%d %p)\n", size, static_cast<const void*>(buffer));
}

void CGL::Scalef(float x, float y, float z)
{
    if (Tracing())
        WriteLog(true, "Scalef (%g, %g, %g)\n", x, y, z);
}

void CGL::Translatef(float x, float y, float z)
{
    if (Tracing())
        WriteLog(true, "Translatef (%g, %g, %g)\n", x, y, z);
}

void CGL::Rotatef(float angle, float x, float y, float z)
{
    if (Tracing())
        WriteLog(true, "Rotatef (%g, %g, %g, %g)\n", angle, x, y, z);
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

void CGL::Origin(float* x, float* y, float* z)
{
    if (Tracing())
        WriteLog(true, "Origin (%llX, %llX, %llX)\n", TracePointer(x), TracePointer(y),
                 TracePointer(z));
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

void CGL::End()
{
    if (Tracing())
        WriteLog(true, "End ()\n");
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLEndCmd());
}

void CGL::Flush()
{
    if (Tracing())
        WriteLog(true, "Flush ()\n");
}

void CGL::Finish()
{
    if (Tracing())
        WriteLog(true, "Finish ()\n");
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

void CGL::BlendEquation(unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "BlendEquation (%X)\n", mode);
}

void CGL::BlendFuncSeparate(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha,
                            unsigned int dstAlpha)
{
    if (Tracing())
        WriteLog(true, "BlendFunc (%X, %X, %X, %X)\n", srcRGB, dstRGB, srcAlpha, dstAlpha);
}

void CGL::Clear(unsigned int mask)
{
    if (Tracing())
        WriteLog(true, "Clear (%X)\n", mask);
}

void CGL::ClearColor(float red, float green, float blue, float alpha)
{
    if (Tracing())
        WriteLog(true, "ClearColor (%g, %g, %g, %g)\n", red, green, blue, alpha);
}

void CGL::ClearDepth(double depth)
{
    if (Tracing())
        WriteLog(true, "ClearDepth (%g)\n", depth);
}

void CGL::Color4f(float red, float green, float blue, float alpha)
{
    if (Tracing())
        WriteLog(true, "Color4f (%g, %g, %g, %g)\n", red, green, blue, alpha);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLColor4fCmd(red, green, blue, alpha));
}

void CGL::Color4fv(const float* v)
{
    if (Tracing())
        WriteFloats("Color4fv", v, 4);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLColor4fvCmd(v));
}

void CGL::Vertex2f(float x, float y)
{
    if (Tracing())
        WriteLog(true, "Vertex2f (%g, %g)\n", x, y);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertex2fCmd(x, y));
}

void CGL::Vertex3f(float x, float y, float z)
{
    if (Tracing())
        WriteLog(true, "Vertex3f (%g, %g, %g)\n", x, y, z);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertex3fCmd(x, y, z));
}

void CGL::Color3f(float red, float green, float blue)
{
    if (Tracing())
        WriteLog(true, "Color3f (%g, %g, %g)\n", red, green, blue);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLColor3fCmd(red, green, blue));
}

void CGL::FrontFace(unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "FrontFace (%X)\n", mode);
}

void CGL::Color3fv(const float* v)
{
    if (Tracing())
        WriteFloats("Color3fv", v, 3);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLColor3fvCmd(v));
}

void CGL::Vertex3fv(const float* v)
{
    if (Tracing())
        WriteFloats("Vertex3fv", v, 3);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertex3fvCmd(v));
}

void CGL::Vertex4fv(const float* v)
{
    if (Tracing())
        WriteFloats("Vertex4fv", v, 4);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertex4fvCmd(v));
}

void CGL::Normal3fv(const float* v)
{
    if (Tracing())
        WriteFloats("Normal3fv", v, 3);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLNormal3fvCmd(v));
}

void CGL::LineStipple(int factor, unsigned short pattern)
{
    if (Tracing())
        WriteLog(true, "LineStipple (%d, %X)\n", factor, pattern);
}

void CGL::Vertex2fv(const float* v)
{
    if (Tracing())
        WriteFloats("Vertex2fv", v, 2);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertex2fvCmd(v));
}

void CGL::PolygonMode(unsigned int face, unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "PolygonMode (%X, %X)\n", face, mode);
}

void CGL::ShadeModel(unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "ShadeModel (%X)\n", mode);
}

void CGL::LineWidth(float width)
{
    if (Tracing())
        WriteLog(true, "LineWidth (%g)\n", width);
}

void CGL::PointSize(float size)
{
    if (Tracing())
        WriteLog(true, "PointSize (%g)\n", size);
}

void CGL::Vertex2i(int x, int y)
{
    if (Tracing())
        WriteLog(true, "Vertex2i (%d %d)\n", x, y);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertex2iCmd(x, y));
}

void CGL::Recti(int x1, int y1, int x2, int y2)
{
    if (Tracing())
        WriteLog(true, "Recti (%d %d %d %d)\n", x1, y1, x2, y2);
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

void CGL::GetClipPlane(unsigned int plane, double* equation)
{
    if (Tracing())
        WriteLog(true, "GetClipPlane (%X)\n", plane);
}

void CGL::AlphaFunc(unsigned int func, float ref)
{
    if (Tracing())
        WriteLog(true, "AlphaFunc (%X %g)\n", func, ref);
}

void CGL::DepthFunc(unsigned int func)
{
    if (Tracing())
        WriteLog(true, "DepthFunc (%X)\n", func);
}

void CGL::CullFace(unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "CullFace (%X)\n", mode);
}

void CGL::ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
    if (Tracing())
        WriteLog(true, "ColorMask (%d, %d, %d, %d)\n", red, green, blue, alpha);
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

void CGL::Map2f(unsigned int target, float u1, float u2, int ustride, int uorder, float v1,
                float v2, int vstride, int vorder, const float* points)
{
    if (Tracing())
        WriteLog(true, "Map2f (%X, %g, %g, %d, %d, %g, %g, %d, %d, Points follow)\n", target, u1,
                 u2, ustride, uorder, v1, v2, vstride, vorder);
}

void CGL::MapGrid2f(int un, float u1, float u2, int vn, float v1, float v2)
{
    if (Tracing())
        WriteLog(true, "MapGrid2f (%d, %g, %g, %d, %g, %g)\n", un, u1, u2, vn, v1, v2);
}

void CGL::EvalMesh2(unsigned int mode, int i1, int i2, int j1, int j2)
{
    if (Tracing())
        WriteLog(true, "EvalMesh2 (%X, %d, %d, %d, %d)\n", mode, i1, i2, j1, j2);
}

void CGL::CallList(unsigned int list)
{
    if (Tracing())
        WriteLog(true, "CallList (%d)\n", list);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLCallListCmd(list));
}

unsigned char CGL::IsList(unsigned int list)
{
    if (Tracing())
        WriteLog(true, "IsList (%d)\n", list);
    return false;
}

unsigned int CGL::GenLists(int range)
{
    if (Tracing())
        WriteLog(true, "GenLists (%d) Thread: %d\n", range, TraceThreadId());
    return 0;
}

void CGL::NewList(unsigned int list, unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "NewList (%d, %X)\n", list, mode);
}

void CGL::EndList()
{
    if (Tracing())
        WriteLog(true, "EndList ()\n");
}

void CGL::DeleteLists(unsigned int list, int range)
{
    if (Tracing())
        WriteLog(true, "DeleteLists (%d, %d)\n", list, range);
}

void CGL::ListBase(unsigned int base)
{
    if (Tracing())
        WriteLog(true, "ListBase (%d)\n", base);
}

void CGL::CallLists(int n, unsigned int type, const void* lists)
{
    if (Tracing())
        WriteLog(true, "CallLists (%d, %X)\n", n, type);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLCallListsCmd(n, type, lists));
}

bool CGL::GetInList()
{
    return false;
}

void CGL::ReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                     void* pixels)
{
    if (Tracing())
        WriteLog(true, "ReadPixels (%d, %d, %d, %d, %X, %X)\n", x, y, width, height, format, type);
}

void CGL::DrawPixels(int width, int height, unsigned int format, unsigned int type,
                     const void* pixels)
{
    if (Tracing())
        WriteLog(true, "DrawPixels (%d, %d, %X, %X, %llX)\n", width, height, format, type,
                 TracePointer(pixels));
}

void CGL::PixelZoom(float xfactor, float yfactor)
{
    if (Tracing())
        WriteLog(true, "PixelZoom (%g, %g)\n", xfactor, yfactor);
}

void CGL::RasterPos2f(float x, float y)
{
    if (Tracing())
        WriteLog(true, "RasterPos2f (%g, %g)\n", x, y);
}

void CGL::LoadIdentity()
{
    if (Tracing())
        WriteLog(true, "LoadIdentity ()\n");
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

void CGL::PushMatrix()
{
    if (Tracing())
        WriteLog(true, "PushMatrix ()\n");
}

void CGL::PopMatrix()
{
    if (Tracing())
        WriteLog(true, "PopMatrix ()\n");
}

void CGL::LoadMatrixd(const double* m)
{
    if (Tracing())
        WriteLog(true, "LoadMatrixd (%llX)\n", TracePointer(m));
}

void CGL::MultMatrixd(const double* m)
{
    if (Tracing())
        WriteLog(true, "MultMatrixd (%llX)\n", TracePointer(m));
}

void CGL::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    if (Tracing())
        WriteLog(true, "Ortho (%g, %g, %g, %g, %g, %g)\n", left, right, bottom, top, zNear, zFar);
}

void CGL::Frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
    if (Tracing())
        WriteLog(true, "Frustum (%g, %g, %g, %g, %g, %g)\n", left, right, bottom, top, zNear, zFar);
}

void CGL::Scissor(int x, int y, int width, int height)
{
    if (Tracing())
        WriteLog(true, "Scissor (%d, %d, %d, %d)\n", x, y, width, height);
}

void CGL::Viewport(int x, int y, int width, int height)
{
    if (Tracing())
        WriteLog(true, "Viewport (%d, %d, %d, %d)\n", x, y, width, height);
}

void CGL::DepthMask(unsigned char flag)
{
    if (Tracing())
        WriteLog(true, "DepthMask (%s)\n", flag ? "GL_TRUE" : "GL_FALSE");
}

void CGL::PixelStorei(unsigned int pname, int param)
{
    if (Tracing())
        WriteLog(true, "PixelStorei (%X, %d)\n", pname, param);
}

void CGL::TexCoord2f(float s, float t)
{
    if (Tracing())
        WriteLog(true, "TexCoord2f (%g, %g)\n", s, t);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLTexCoord2fCmd(s, t));
}

void CGL::TexCoord3f(float s, float t, float r)
{
    if (Tracing())
        WriteLog(true, "TexCoord3f (%g, %g  %g)\n", s, t, r);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLTexCoord3fCmd(s, t, r));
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

void CGL::TexCoord2fv(const float* v)
{
    if (Tracing())
        WriteFloats("TexCoord2fv", v, 2);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLTexCoord2fvCmd(v));
}

void CGL::TexGeni(unsigned int coord, unsigned int pname, int param)
{
    if (Tracing())
        WriteLog(true, "TexGeni (%x, %x, %d)\n", coord, pname, param);
}

void CGL::TexGenfv(unsigned int coord, unsigned int pname, const float* params)
{
    if (Tracing())
        WriteLog(true, "TexGenfv (%x, %x, %p)\n", coord, pname, static_cast<const void*>(params));
}

void CGL::GetTexParameteriv(unsigned int target, unsigned int pname, int* params)
{
    if (Tracing())
        WriteLog(true, "GetTexParameteriv (%x, %x, %p)\n", target, pname,
                 static_cast<const void*>(params));
}

void CGL::GetTexParameterfv(unsigned int target, unsigned int pname, float* params)
{
    if (Tracing())
        WriteLog(true, "GetTexParameterfv (%x, %x, %p)\n", target, pname,
                 static_cast<const void*>(params));
}

void CGL::GetTexLevelParameterfv(unsigned int target, int level, unsigned int pname, float* params)
{
    if (Tracing())
        WriteLog(true, "GetTexLevelParameterfv (%x, %x, %x, %p)\n", target, level, pname,
                 static_cast<const void*>(params));
}

void CGL::GetTexLevelParameteriv(unsigned int target, int level, unsigned int pname, int* params)
{
    if (Tracing())
        WriteLog(true, "GetTexLevelParameteriv (%x, %x, %x, %p)\n", target, level, pname,
                 static_cast<const void*>(params));
}

bool CGL::GetTextureError()
{
    return false;
}

void CGL::SetTextureError(bool error)
{
}

void CGL::GenTextures(int n, unsigned int* textures)
{
    if (Tracing())
        WriteLog(true, "GenTextures (%d, %llX) Thread: %d\n", n, TracePointer(textures),
                 TraceThreadId());
}

unsigned char CGL::IsTexture(unsigned int texture)
{
    if (Tracing())
        WriteLog(true, "IsTexture (%d)\n", texture);
    return false;
}

void CGL::BindTexture(unsigned int target, unsigned int texture)
{
    if (Tracing())
        WriteLog(true, "BindTexture (%X, %d) Thread: %d\n", target, texture, TraceThreadId());
}

void CGL::DeleteTextures(int n, const unsigned int* textures)
{
    if (Tracing())
        WriteLog(true, "DeleteTextures (%d, %llX)\n", n, TracePointer(textures));
}

void CGL::GetTexImage(unsigned int target, int level, unsigned int format, unsigned int type,
                      void* pixels)
{
    if (Tracing())
        WriteLog(true, "GetTexImage (%X %d %X %X %p)\n", target, level, format, type,
                 static_cast<const void*>(pixels));
}

void CGL::Lightf(unsigned int light, unsigned int pname, float param)
{
    if (Tracing())
        WriteLog(true, "Lightf (%X, %X, %g)\n", light, pname, param);
}

void CGL::Lightfv(unsigned int light, unsigned int pname, const float* params)
{
    if (Tracing())
        WriteLog(true, "Lightfv (%X, %X, %llX)\n", light, pname, TracePointer(params));
}

void CGL::LightModelfv(unsigned int pname, const float* params)
{
    if (Tracing())
        WriteLog(true, "LightModelfv (%X, %llX)\n", pname, TracePointer(params));
}

void CGL::LightModeli(unsigned int pname, int param)
{
    if (Tracing())
        WriteLog(true, "LightModeli (%X, %d)\n", pname, param);
}

void CGL::ColorMaterial(unsigned int face, unsigned int mode)
{
    if (Tracing())
        WriteLog(true, "ColorMaterial (%X, %X)\n", face, mode);
}

void CGL::Materialfv(unsigned int face, unsigned int pname, const float* params)
{
    if (Tracing())
        WriteLog(true, "Materialfv (%X, %X, %llX)\n", face, pname, TracePointer(params));
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLMaterialfvCmd(face, pname, params));
}

void CGL::GetMaterialfv(unsigned int face, unsigned int pname, float* params)
{
    if (Tracing())
        WriteLog(true, "GetMaterialfv (%X, %X, %llX)\n", face, pname, TracePointer(params));
}

void CGL::Materialf(unsigned int face, unsigned int pname, float param)
{
    if (Tracing())
        WriteLog(true, "Materialf (%X, %X, %g)\n", face, pname, param);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLMaterialfCmd(face, pname, param));
}

void CGL::StencilFunc(unsigned int func, int ref, unsigned int mask)
{
    if (Tracing())
        WriteLog(true, "StencilFunc (%X, %X, %X)\n", func, ref, mask);
}

void CGL::StencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass)
{
    if (Tracing())
        WriteLog(true, "StencilOp (%X, %X, %X)\n", fail, zfail, zpass);
}

void CGL::StencilMask(unsigned int mask)
{
    if (Tracing())
        WriteLog(true, "StencilMask (%X)\n", mask);
}

void CGL::ClearStencil(int s)
{
    if (Tracing())
        WriteLog(true, "ClearStencil (%X)\n", s);
}

bool CGL::UseFontBitmaps(void* device, uint32_t first, uint32_t count, uint32_t listBase)
{
    if (Tracing())
        WriteLog(true, "UseFontBitmaps (%llX, %d, %d, %d)\n", TracePointer(device), first, count,
                 listBase);
    return false;
}

bool CGL::UseFontOutlines(void* device, uint32_t first, uint32_t count, uint32_t listBase,
                          float deviation, float extrusion, int format, _GLYPHMETRICSFLOAT* metrics)
{
    if (Tracing())
        WriteLog(true, "UseFontOutlines (%llX, %d, %d, %d, %g, %g, %X, %llX)\n",
                 TracePointer(device), first, count, listBase, deviation, extrusion, format,
                 TracePointer(metrics));
    return false;
}

void CGL::VertexPointer(int size, unsigned int type, int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "VertexPointer (%d, %X, %d, %llX)\n", size, type, stride,
                 TracePointer(pointer));
}

void CGL::NormalPointer(unsigned int type, int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "NormalPointer (%X, %d, %llX)\n", type, stride, TracePointer(pointer));
}

void CGL::ColorPointer(int size, unsigned int type, int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "ColorPointer (%d, %X, %d, %llX)\n", size, type, stride,
                 TracePointer(pointer));
}

void CGL::SecondaryColorPointer(int size, unsigned int type, int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "SecondaryColorPointer (%d, %X, %d, %llX)\n", size, type, stride,
                 TracePointer(pointer));
}

void CGL::FogCoordPointer(unsigned int type, int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "FogCoordPointer (%X, %d, %llX)\n", type, stride, TracePointer(pointer));
}

void CGL::TexCoordPointer(int size, unsigned int type, int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "TexCoordPointer (%d, %X, %d, %llX)\n", size, type, stride,
                 TracePointer(pointer));
}

void CGL::EdgeFlagPointer(int stride, void* pointer)
{
    if (Tracing())
        WriteLog(true, "EdgeFlagPointer (%d, %llX)\n", stride, TracePointer(pointer));
}

void CGL::EdgeFlag(unsigned char flag)
{
    if (Tracing())
        WriteLog(true, "EdgeFlag (%X)\n", flag);
}

void CGL::TexCoordf(float s, float t, float r, float q)
{
    if (Tracing())
        WriteLog(true, "TexCoordf (%g %g %g %g)\n", s, t, r, q);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLTexCoordfCmd(s, t, r, q));
}

void CGL::MultiTexCoordf(unsigned int target, float s, float t, float r, float q)
{
    if (Tracing())
        WriteLog(true, "MultiTexCoordf (%X %g %g %g %g)\n", target, s, t, r, q);
}

void CGL::Colorf(float red, float green, float blue, float alpha)
{
    Color4f(red, green, blue, alpha);
}

void CGL::SecondaryColorf(float red, float green, float blue)
{
    if (Tracing())
        WriteLog(true, "SecondaryColorf (%g %g %g)\n", red, green, blue);
}

void CGL::Vertexf(float x, float y, float z, float w)
{
    if (Tracing())
        WriteLog(true, "Vertexf (%g %g %g %g)\n", x, y, z, w);
    if (CGLCmdList* commands = CommandList())
        commands->Add(new (std::nothrow) CGLVertexfCmd(x, y, z, w));
}

void CGL::Normalf(float nx, float ny, float nz)
{
    if (Tracing())
        WriteLog(true, "Normalf (%g %g %g)\n", nx, ny, nz);
}

void CGL::EnableClientState(unsigned int array)
{
    if (Tracing())
        WriteLog(true, "EnableClientState (%X)\n", array);
}

void CGL::DisableClientState(unsigned int array)
{
    if (Tracing())
        WriteLog(true, "DisableClientState (%X)\n", array);
}

void CGL::ClientActiveTexture(unsigned int texture)
{
    if (Tracing())
        WriteLog(true, "ClientActiveTexture (%X)\n", texture);
}

void CGL::ArrayElement(int i)
{
    if (Tracing())
        WriteLog(true, "ArrayElement (%d)\n", i);
}

void CGL::DrawArrays(unsigned int mode, int first, int count)
{
    if (Tracing())
        WriteLog(true, "DrawArrays (%X, %d, %d)\n", mode, first, count);
}

void CGL::MultiDrawArrays(unsigned int mode, int* first, int* count, int primcount)
{
    if (Tracing())
        WriteLog(true, "MultiDrawArrays (%X, %llX, %llX, %d)\n", mode, TracePointer(first),
                 TracePointer(count), primcount);
}

void CGL::DrawElements(unsigned int mode, int count, unsigned int type, int* indices)
{
    if (Tracing())
        WriteLog(true, "DrawElements (%X, %d, %X, %llX)\n", mode, count, type,
                 TracePointer(indices));
}

void CGL::MultiDrawElements(unsigned int mode, int* count, unsigned int type, int** indices,
                            int primcount)
{
    if (Tracing())
        WriteLog(true, "MultiDrawElements (%X, %llX, %X, %llX, %d)\n", mode, TracePointer(count),
                 type, TracePointer(indices), primcount);
}

void CGL::GenBuffers(int n, unsigned int* buffers)
{
    if (Tracing())
        WriteLog(true, "GenBuffers (%d, %llX)\n", n, TracePointer(buffers));
}

void CGL::DeleteBuffers(int n, const unsigned int* buffers)
{
    if (Tracing())
        WriteLog(true, "DeleteBuffers (%d, %llX)\n", n, TracePointer(buffers));
}

void CGL::BindBuffer(unsigned int target, unsigned int buffer)
{
    if (Tracing())
        WriteLog(true, "BindBuffer (%X, %d)\n", target, buffer);
}

void CGL::BufferData(unsigned int target, int size, const void* data, unsigned int usage)
{
    if (Tracing())
        WriteLog(true, "BufferData (%X, %d, %llX, %X)\n", target, size, TracePointer(data), usage);
}

void* CGL::MapBuffer(unsigned int target, unsigned int access)
{
    if (Tracing())
        WriteLog(true, "MapBuffer (%X, %X)\n", target, access);
    return nullptr;
}

bool CGL::UnmapBuffer(unsigned int target)
{
    if (Tracing())
        WriteLog(true, "UnmapBuffer (%X)\n", target);
    return false;
}

// ---- GLU calls ----
//
// Computed by the host's GLU library in the host-driver classes.

void CGL::Build2DMipmaps(unsigned int target, int components, int width, int height,
                         unsigned int format, unsigned int type, const void* data)
{
    if (Tracing())
        WriteLog(true, "Build2DMipmaps (%X, %d, %d, %d, %X, %X, %llX)\n", target, components, width,
                 height, format, type, TracePointer(data));
}

void CGL::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    if (Tracing())
        WriteLog(true, "Perspective (%g, %g, %g, %g)\n", fovy, aspect, zNear, zFar);
}

void CGL::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                 double centerZ, double upX, double upY, double upZ)
{
    if (Tracing())
        WriteLog(true, "LookAt (%g, %g, %g, %g, %g, %g, %g, %g, %g)\n", eyeX, eyeY, eyeZ, centerX,
                 centerY, centerZ, upX, upY, upZ);
}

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

int CGL::Project(double objX, double objY, double objZ, const double* model, const double* proj,
                 const int* viewport, double* winX, double* winY, double* winZ)
{
    if (Tracing())
        WriteLog(true, "Project (%g, %g, %g)\n", objX, objY, objZ);
    return 0;
}

int CGL::UnProject(double winX, double winY, double winZ, const double* model, const double* proj,
                   const int* viewport, double* objX, double* objY, double* objZ)
{
    if (Tracing())
        WriteLog(true, "UnProject (%g, %g, %g)\n", winX, winY, winZ);
    return 0;
}

int CGL::ScaleImage(unsigned int format, int widthIn, int heightIn, unsigned int typeIn,
                    const void* dataIn, int widthOut, int heightOut, unsigned int typeOut,
                    void* dataOut)
{
    if (Tracing())
        WriteLog(true, "ScaleImage (%X, %d, %d %X %p %d %d %X %p)\n", format, widthIn, heightIn,
                 typeIn, static_cast<const void*>(dataIn), widthOut, heightOut, typeOut,
                 static_cast<const void*>(dataOut));
    return 0;
}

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
    // is read once from the loader (it does not depend on the context).
    if (!glewGetContext())
        return;
    using PolygonOffsetEntry = void (*)(GLfloat, GLfloat);
    static const auto entry = orvia::GetGLProcAs<PolygonOffsetEntry>("glPolygonOffset");
    if (entry)
        entry(factor, units);
    TimeLog("PolygonOffset");
}
