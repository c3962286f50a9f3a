#pragma once

// EglDisplay: the process's one EGL display, on which every OpenGL context of
// Orvia lives.
//
// Opened lazily on first use through the service slot (thread-safe), in this
// order:
//   1. Mesa's surfaceless platform (no window system, no device node needed),
//   2. the first EGL device that offers OpenGL (EGL_EXT_platform_device),
//   3. eglGetDisplay(EGL_DEFAULT_DISPLAY).
// ORVIA_EGL_PLATFORM=surfaceless|device|default takes only that way (to work
// around a driver, or to try the fallbacks). The display must offer desktop
// OpenGL; contexts are compatibility profile, since immediate mode, display
// lists, selection and GLU are used throughout.
// Terminate() closes it; it is registered with atexit and may be called earlier
// by the application once every context is gone.

#include "platform/egl/EglHeaders.h"
#include "platform/services/ServiceSlot.h"

#include <atomic>
#include <mutex>
#include <string>

namespace orvia {

struct EglClientEntries;

class EglDisplay
{
public:
    // Which way the display was opened.
    enum class Platform { None, Surfaceless, Device, Default };

    // What the root context reports of the OpenGL implementation.
    struct GLInfo
    {
        std::string vendor;
        std::string renderer;
        std::string version;
        std::string shadingLanguageVersion;
        bool compatibilityProfile = false;
        int maxSamples = 0;   // largest multisample count of a renderbuffer
    };

    // The display when none is installed (ServiceOrDefault<EglDisplay>()), opened
    // on first use. Check IsValid(): when EGL cannot start, the object stays
    // invalid and Error() says why.
    static EglDisplay* MakeProcessDefault();

    // Releases the root context and the display. Idempotent; later context
    // creation fails. Called at exit; the contexts still alive then are logged.
    static void Terminate();

    // Makes desktop OpenGL the calling thread's EGL API (a per-thread setting,
    // OpenGL ES by default) before the thread creates, binds or queries contexts.
    static void BindOpenGLApi();

    // "EGL_BAD_ACCESS (0x3002)" for an EGL error code.
    static std::string ErrorText(EGLint code);

    bool IsValid() const { return m_valid.load(std::memory_order_acquire); }
    std::string Error() const;
    EGLDisplay Handle() const { return m_display; }
    Platform GetPlatform() const { return m_platform; }
    static const char* PlatformName(Platform platform);
    int MajorVersion() const { return m_major; }
    int MinorVersion() const { return m_minor; }
    // EGL_VENDOR of the display ("Mesa Project").
    const std::string& Vendor() const { return m_vendor; }

    // Whether the display lists the extension (a whole word of EGL_EXTENSIONS).
    bool HasExtension(const char* name) const;
    bool HasSurfacelessContext() const { return HasExtension("EGL_KHR_surfaceless_context"); }
    // EGL_KHR_create_context, or EGL 1.5 which took it in: version and profile
    // attributes may be asked for.
    bool HasCreateContext() const;

    // The OpenGL strings of the root context; creates the root when it does not
    // exist yet. Empty strings when it cannot be created.
    GLInfo GetGLInfo() const;

private:
    friend class EglContext;

    EglDisplay();
    ~EglDisplay() = delete;   // lives until the process ends; see MakeProcessDefault()

    bool Open();
    // The way ORVIA_EGL_PLATFORM asks for; None when it is unset or unknown.
    static Platform ForcedPlatform();
    bool OpenSurfaceless(const EglClientEntries& client, std::string* failures);
    bool OpenDevice(const EglClientEntries& client, std::string* failures);
    bool TryDisplay(EGLDisplay display, Platform platform, std::string* failures);
    void Shutdown();
    // Stored by the root context once it has read the strings.
    void SetGLInfo(const GLInfo& info);

    EGLDisplay m_display = EGL_NO_DISPLAY;
    Platform m_platform = Platform::None;
    int m_major = 0;
    int m_minor = 0;
    std::string m_vendor;
    std::string m_extensions;
    std::string m_error;
    std::atomic<bool> m_valid{false};

    mutable std::mutex m_mutex;   // guards m_glInfo and shutdown
    GLInfo m_glInfo;
    bool m_terminated = false;
};

} // namespace orvia
