#include "gl/WGLWnd.h"

#include "gl/GLCapabilities.h"
#include "gl/GlewContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::mutex g_probeMutex;   // one probe at a time; guards g_info
CWGLWnd::DriverInfo g_info;
std::atomic<bool> g_probeDone{false};

// The longest part of the extension list put on one log line (lines are cut
// at 2 KB).
constexpr size_t kExtensionChunk = 1500;

std::string StringOf(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

int IntegerOf(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

CWGLWnd::DriverInfo ReadDriverInfo()
{
    CWGLWnd::DriverInfo info;
    info.extensions = StringOf(GL_EXTENSIONS);
    info.renderer = StringOf(GL_RENDERER);
    info.vendor = StringOf(GL_VENDOR);
    info.version = StringOf(GL_VERSION);
    info.shadingLanguageVersion = StringOf(GL_SHADING_LANGUAGE_VERSION);
    info.maxTextureSize = IntegerOf(GL_MAX_TEXTURE_SIZE);
    info.maxSamples = IntegerOf(GL_MAX_SAMPLES);
    while (glGetError() != GL_NO_ERROR) {
    }
    return info;
}

// The text in chunks of at most `room` characters, cut at blanks (a single
// word longer than that is cut where it must be).
std::vector<std::string> SplitAtBlanks(const std::string& text, size_t room)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + room);
        if (end < text.size()) {
            const size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > at) {
                end = blank;
            }
        }
        parts.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
    }
    return parts;
}

void ShowProbeFailure()
{
    orvia::PromptRequest request;
    request.text = QStringLiteral("SetPixelFormat failed!");
    request.icon = orvia::PromptIcon::Error;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace

bool CWGLWnd::Create()
{
    return Probe();
}

bool CWGLWnd::EnsureProbed()
{
    return ProbeDone() || Probe();
}

bool CWGLWnd::ProbeDone()
{
    return g_probeDone.load(std::memory_order_acquire);
}

CWGLWnd::DriverInfo CWGLWnd::GetDriverInfo()
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    return g_info;
}

bool CWGLWnd::Probe()
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    if (ProbeDone()) {
        return true;
    }
    orvia::EglContextOptions options;
    options.name = "probe";
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(1, 1, options);
    if (!context) {
        ShowProbeFailure();
        return false;
    }
    orvia::ScopedContext scope(context.get());
    if (!scope) {
        ShowProbeFailure();
        return false;
    }
    g_info = ReadDriverInfo();
    {
        // Initialises both tables (they become the fallback tables) and reads
        // the capabilities; its destructor leaves the thread as it was.
        CGlewContext glew;
        glew.MakeCurrent(true);
        glew.MakeCurrent(false);
    }
    g_probeDone.store(orvia::CapabilitiesRead(), std::memory_order_release);
    LogReport(g_info);
    return ProbeDone();
}

void CWGLWnd::LogReport(const DriverInfo& info)
{
    CLogger& log = CLogger::Instance();
    log.Log(3, "Main", "OpenGL vendor: %s", info.vendor.c_str());
    log.Log(3, "Main", "OpenGL renderer: %s", info.renderer.c_str());
    log.Log(3, "Main", "OpenGL version: %s", info.version.c_str());
    log.Log(3, "Main", "GLSL version: %s", info.shadingLanguageVersion.c_str());
    log.Log(3, "Main", "OpenGL maximum texture size: %d", info.maxTextureSize);
    log.Log(3, "Main", "OpenGL maximum samples: %d", info.maxSamples);
    const orvia::GLCapabilities caps = orvia::Capabilities();
    log.Log(3, "Main", "OpenGL capabilities: pbuffer %d, surfaceless %d, fbo %d, fbo multisample %d, pbo %d, "
                       "shaders %d, multitexture %d, packed depth-stencil %d",
            caps.pbuffer, caps.surfaceless, caps.framebufferObject, caps.framebufferMultisample,
            caps.pixelBufferObject, caps.shaderObjects, caps.multitexture, caps.packedDepthStencil);
    for (const std::string& part : SplitAtBlanks(info.extensions, kExtensionChunk)) {
        log.Log(3, "Main", "OpenGL extensions: %s", part.c_str());
    }
}
