// orvia: the application. For now it starts the logger, the settings store and
// OpenGL, reports the renderer, and in headless mode runs until SIGINT or
// SIGTERM, then shuts down cleanly.

#include "app/CommandLine.h"
#include "app/PrimitiveKinds.h"
#include "app/QtImageClipboard.h"
#include "app/SignalWaiter.h"
#include "core/crash/CrashHandler.h"
#include "core/lock/LockSettings.h"
#include "gl/DualGL.h"
#include "gl/WGLWnd.h"
#include "objects2d/ports/ImageClipboard.h"
#include "output/OutputTextWindowHost.h"
#include "platform/gl/EglDisplay.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kProductName = "Orvia";

std::string PlatformText()
{
    struct utsname info {};
    if (uname(&info) != 0)
        return "Linux";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

// "OS version %d.%d build %d %s": the kernel's release numbers (major, minor
// and patch level as the build) and its version text.
void LogOsVersion(CLogger& logger)
{
    struct utsname info {};
    int major = 0;
    int minor = 0;
    int build = 0;
    const char* text = "";
    if (uname(&info) == 0) {
        std::sscanf(info.release, "%d.%d.%d", &major, &minor, &build);
        text = info.version;
    }
    logger.Log(1, "SplashScreen", "OS version %d.%d build %d %s", major, minor, build, text);
}

// Switches logging on when the preference "ENABLE LOGGING" is 1, and writes
// the start-up line. Failure leaves logging off and says why.
void StartLogging()
{
    CLogger& logger = CLogger::Instance();
    const int wanted = CRegistryStore::Instance().GetProfileInt(QStringLiteral("Preference"),
                                                                QStringLiteral("ENABLE LOGGING"),
                                                                logger.IsEnabled() ? 1 : 0);
    if (wanted != 1)
        return;
    if (!logger.Enable(true)) {
        std::fprintf(stderr, "Cannot enable logger!\n\n%s\n", logger.LastErrorText().c_str());
        logger.Enable(false);
        return;
    }
    char line[512];
    std::snprintf(line, sizeof line, "Logger Initialized - %s %s%s %s for %s", kProductName,
                  ORVIA_VERSION_STRING, "", __DATE__, PlatformText().c_str());
    logger.LogToChannel(line, "Main", 1);
    std::string path;
    if (logger.GetLogFile(&path, false))
        std::printf("Logging to %s\n", path.c_str());
    LogOsVersion(logger);
}

// Brings OpenGL up on the process's display and reports the renderer.
bool StartOpenGL()
{
    orvia::EglDisplay& display = orvia::EglDisplay::Instance();
    if (!display.IsValid()) {
        std::fprintf(stderr, "orvia: OpenGL is not available: %s\n", display.Error().c_str());
        CLogger::Instance().Log(15, "Main", "OpenGL is not available: %s", display.Error().c_str());
        return false;
    }
    const orvia::EglDisplay::GLInfo info = display.GetGLInfo();
    if (info.renderer.empty()) {
        std::fprintf(stderr, "orvia: no OpenGL context could be made\n");
        CLogger::Instance().Log(15, "Main", "No OpenGL context could be made");
        return false;
    }
    // The driver's capabilities, read once and written to the log.
    CWGLWnd::EnsureProbed();
    std::printf("OpenGL renderer: %s (%s, %s)\n", info.renderer.c_str(), info.vendor.c_str(),
                info.version.c_str());
    std::fflush(stdout);
    CLogger::Instance().Log(1, "Main", "OpenGL renderer %s, vendor %s, version %s", info.renderer.c_str(),
                            info.vendor.c_str(), info.version.c_str());
    return true;
}

bool DisplayPresent()
{
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    orvia::SignalWaiter::Block();

    const orvia::CommandLine commandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.ShowHelp()) {
        std::fputs(orvia::CommandLine::Usage(), stdout);
        return 0;
    }
    if (commandLine.ShowVersion()) {
        std::printf("%s %s\n", kProductName, ORVIA_VERSION_STRING);
        return 0;
    }

    StartLogging();
    // Crash reports: the settings under "Preference\\Crash Dump" decide whether
    // a fault writes a report and ends the process.
    static CCrashHandler crashHandler;
    CCrashHandler::SerializeSettings(true);
    CCrashHandler::InstallProcessHandlers(nullptr);
    CCrashHandler::InstallThreadHandlers();
    // "LockSTL" is read once, before the first shared container is built.
    orvia::LockSettings::Load();
    CLogger::Instance().Log(1, "Main", "Settings from %s", CRegistryStore::Instance().FilePath().c_str());

    if (!commandLine.Headless()) {
        std::printf("The editor windows are not built yet: running headless%s.\n",
                    DisplayPresent() ? "" : " (no display)");
    }
    // The rendering objects that GL() hands out: host driver, pbuffer, DVI,
    // renderer hardware and dual.
    CDualGL::Register();
    // The scene objects that messages can hold.
    orvia::RegisterPrimitiveKinds();
    // Text windows find the views of their outputs through this host; the
    // outputs add themselves as they start.
    static orvia::COutputTextWindowHost textWindowHost;
    orvia::InstallService<orvia::ITextWindowHost>(&textWindowHost);
    // Images copy to and paste from the system clipboard (once the program
    // has its GUI application; until then the clipboard stays closed).
    static orvia::QtImageClipboard imageClipboard;
    orvia::InstallService<orvia::IImageClipboard>(&imageClipboard);
    if (!StartOpenGL()) {
        CLogger::Shutdown(true);
        return 1;
    }
    std::printf("Message playout, output channels and remote control are not built yet: "
                "Orvia reports its renderer and waits for SIGINT or SIGTERM.\n");
    std::fflush(stdout);

    const int signal = orvia::SignalWaiter::Wait();
    CLogger::Instance().Log(1, "Main", "Shutting down on signal %d", signal);
    std::printf("Shutting down.\n");
    orvia::InstallService<orvia::IImageClipboard>(nullptr);
    orvia::InstallService<orvia::ITextWindowHost>(nullptr);
    orvia::EglDisplay::Terminate();
    CLogger::Shutdown(true);
    return 0;
}
