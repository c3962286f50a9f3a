#include "platform/egl/EglDisplay.h"

#include "platform/egl/EglClientEntries.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/log/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orvia {

namespace {

constexpr const char* kChannel = "GL";

// Set once the display object exists, so that Terminate at exit does not open
// a display only to close it.
std::atomic<EglDisplay*> g_instance{nullptr};

void AppendFailure(std::string* failures, const std::string& text)
{
    if (!failures->empty()) {
        *failures += "; ";
    }
    *failures += text;
}

void TerminateAtExit()
{
    EglDisplay::Terminate();
}

} // namespace

EglDisplay* EglDisplay::MakeProcessDefault()
{
    // Never destroyed: Terminate runs from atexit, after function statics may
    // already be gone, and threads may still ask for the display while the
    // process ends.
    return new EglDisplay();
}

EglDisplay::EglDisplay()
{
    g_instance.store(this, std::memory_order_release);
    if (!Open()) {
        CLogger::Instance().Log(15, kChannel, "EGL cannot start: %s", m_error.c_str());
        return;
    }
    CLogger::Instance().Log(3, kChannel, "EGL %d.%d display (%s platform, %s)", m_major, m_minor,
                            PlatformName(m_platform), m_vendor.c_str());
    // Registered after EGL registered its own exit handler (which runs when the
    // display is first opened), so ours runs first.
    std::atexit(&TerminateAtExit);
    m_valid.store(true, std::memory_order_release);
}

bool EglDisplay::Open()
{
    const EglClientEntries& client = EglClientEntries::Load();
    const Platform forced = ForcedPlatform();
    const auto allowed = [forced](Platform platform) { return forced == Platform::None || forced == platform; };
    std::string failures;
    if ((allowed(Platform::Surfaceless) && OpenSurfaceless(client, &failures))
        || (allowed(Platform::Device) && OpenDevice(client, &failures))
        || (allowed(Platform::Default)
            && TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), Platform::Default, &failures))) {
        return true;
    }
    m_error = "no EGL display offers OpenGL (" + failures + ")";
    return false;
}

EglDisplay::Platform EglDisplay::ForcedPlatform()
{
    const char* value = std::getenv("ORVIA_EGL_PLATFORM");
    if (!value || !*value) {
        return Platform::None;
    }
    for (Platform platform : {Platform::Surfaceless, Platform::Device, Platform::Default}) {
        if (std::strcmp(value, PlatformName(platform)) == 0) {
            return platform;
        }
    }
    CLogger::Instance().Log(7, kChannel, "ORVIA_EGL_PLATFORM=%s is not surfaceless, device or default: ignored",
                            value);
    return Platform::None;
}

bool EglDisplay::OpenSurfaceless(const EglClientEntries& client, std::string* failures)
{
    if (!client.HasExtension("EGL_MESA_platform_surfaceless")) {
        AppendFailure(failures, "surfaceless: EGL_MESA_platform_surfaceless missing");
        return false;
    }
    const PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = client.GetPlatformDisplayEXT;
    if (!getPlatformDisplay) {
        AppendFailure(failures, "surfaceless: eglGetPlatformDisplayEXT missing");
        return false;
    }
    return TryDisplay(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                      Platform::Surfaceless, failures);
}

bool EglDisplay::OpenDevice(const EglClientEntries& client, std::string* failures)
{
    if (!client.HasExtension("EGL_EXT_device_enumeration") || !client.HasExtension("EGL_EXT_platform_device")) {
        AppendFailure(failures, "device: EGL_EXT_device_enumeration or EGL_EXT_platform_device missing");
        return false;
    }
    const PFNEGLQUERYDEVICESEXTPROC queryDevices = client.QueryDevicesEXT;
    const PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = client.GetPlatformDisplayEXT;
    EGLint count = 0;
    if (!queryDevices || !getPlatformDisplay || !queryDevices(0, nullptr, &count) || count <= 0) {
        AppendFailure(failures, "device: no EGL device");
        return false;
    }
    std::vector<EGLDeviceEXT> devices(static_cast<size_t>(count));
    if (!queryDevices(count, devices.data(), &count)) {
        AppendFailure(failures, "device: eglQueryDevicesEXT failed: " + ErrorText(eglGetError()));
        return false;
    }
    for (EGLint i = 0; i < count; ++i) {
        if (TryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[static_cast<size_t>(i)], nullptr),
                       Platform::Device, failures)) {
            return true;
        }
    }
    return false;
}

bool EglDisplay::TryDisplay(EGLDisplay display, Platform platform, std::string* failures)
{
    const std::string name = PlatformName(platform);
    if (display == EGL_NO_DISPLAY) {
        AppendFailure(failures, name + ": no display (" + ErrorText(eglGetError()) + ")");
        return false;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        AppendFailure(failures, name + ": eglInitialize failed (" + ErrorText(eglGetError()) + ")");
        return false;
    }
    if (!ListsToken(eglQueryString(display, EGL_CLIENT_APIS), "OpenGL")) {
        AppendFailure(failures, name + ": no desktop OpenGL");
        eglTerminate(display);
        return false;
    }
    m_display = display;
    m_platform = platform;
    m_major = major;
    m_minor = minor;
    const char* vendor = eglQueryString(display, EGL_VENDOR);
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    m_vendor = vendor ? vendor : "";
    m_extensions = extensions ? extensions : "";
    BindOpenGLApi();
    return true;
}

void EglDisplay::BindOpenGLApi()
{
    thread_local bool bound = false;
    if (bound) {
        return;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        CLogger::Instance().Log(15, kChannel, "eglBindAPI(EGL_OPENGL_API) failed: %s",
                                ErrorText(eglGetError()).c_str());
        return;
    }
    bound = true;
}

std::string EglDisplay::ErrorText(EGLint code)
{
    static const struct { EGLint code; const char* name; } kNames[] = {
        {EGL_SUCCESS, "EGL_SUCCESS"},
        {EGL_NOT_INITIALIZED, "EGL_NOT_INITIALIZED"},
        {EGL_BAD_ACCESS, "EGL_BAD_ACCESS"},
        {EGL_BAD_ALLOC, "EGL_BAD_ALLOC"},
        {EGL_BAD_ATTRIBUTE, "EGL_BAD_ATTRIBUTE"},
        {EGL_BAD_CONFIG, "EGL_BAD_CONFIG"},
        {EGL_BAD_CONTEXT, "EGL_BAD_CONTEXT"},
        {EGL_BAD_CURRENT_SURFACE, "EGL_BAD_CURRENT_SURFACE"},
        {EGL_BAD_DISPLAY, "EGL_BAD_DISPLAY"},
        {EGL_BAD_MATCH, "EGL_BAD_MATCH"},
        {EGL_BAD_NATIVE_PIXMAP, "EGL_BAD_NATIVE_PIXMAP"},
        {EGL_BAD_NATIVE_WINDOW, "EGL_BAD_NATIVE_WINDOW"},
        {EGL_BAD_PARAMETER, "EGL_BAD_PARAMETER"},
        {EGL_BAD_SURFACE, "EGL_BAD_SURFACE"},
        {EGL_CONTEXT_LOST, "EGL_CONTEXT_LOST"},
    };
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04x", static_cast<unsigned>(code));
    for (const auto& entry : kNames) {
        if (entry.code == code) {
            return std::string(entry.name) + " (" + hex + ")";
        }
    }
    return std::string("EGL error ") + hex;
}

const char* EglDisplay::PlatformName(Platform platform)
{
    switch (platform) {
    case Platform::Surfaceless: return "surfaceless";
    case Platform::Device: return "device";
    case Platform::Default: return "default";
    case Platform::None: break;
    }
    return "none";
}

std::string EglDisplay::Error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

bool EglDisplay::HasExtension(const char* name) const
{
    return ListsToken(m_extensions.c_str(), name);
}

bool EglDisplay::HasCreateContext() const
{
    return HasExtension("EGL_KHR_create_context") || m_major > 1 || (m_major == 1 && m_minor >= 5);
}

EglDisplay::GLInfo EglDisplay::GetGLInfo() const
{
    EglContext::Root();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_glInfo;
}

void EglDisplay::SetGLInfo(const GLInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_glInfo = info;
}

void EglDisplay::Terminate()
{
    if (EglDisplay* display = g_instance.load(std::memory_order_acquire)) {
        display->Shutdown();
    }
}

void EglDisplay::Shutdown()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_terminated || !IsValid()) {
        return;
    }
    EglContext::DestroyRoot();
    orvia::ServiceOrDefault<GLDeletionQueue>().Clear();
    if (const int live = EglContext::LiveCount(); live > 0) {
        CLogger::Instance().Log(7, kChannel, "%d OpenGL context(s) still exist when EGL shuts down", live);
    }
    m_valid.store(false, std::memory_order_release);
    m_terminated = true;
    m_error = "the EGL display has been terminated";
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(m_display);
    eglReleaseThread();
    CLogger::Instance().Log(3, kChannel, "EGL display terminated");
}

} // namespace orvia
