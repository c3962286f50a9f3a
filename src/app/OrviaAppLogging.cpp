// The logging switch of the application: "ENABLE LOGGING" at start-up and
// the Config menu's "Toggle Event Logging" (checked while logging is on).
// Each switch-on names the program, its version and the hardware model it
// runs as in the log's first line, says where the log goes and logs the
// system's version; a log that cannot start says why and stays off.

#include "app/OrviaApp.h"

#include "app/SystemModelName.h"
#include "automation/appproxies/OrviaVersion.h"
#include "core/files/PathText.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"

#include <sys/utsname.h>

#include <cstdio>
#include <string>

namespace {

// The log file's path is shown shortened to this many characters.
constexpr int kShownLogPathLength = 50;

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

} // namespace

void COrviaApp::ToggleLogging()
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled()) {
        logger.Enable(false);
        return;
    }
    // The model is named once for the run.
    if (m_systemModelName.isEmpty())
        m_systemModelName = orvia::SystemModelName(orvia::SystemModelCode());
    QString version;
    QString comments;
    GetVersionString(&version, &comments);
    version.replace(QStringLiteral("Version "), QStringLiteral("v"));
    const QString first = QStringLiteral("Logger Initialized - Orvia Pro %1 %2 for %3").arg(version, comments, m_systemModelName);
    logger.Enable(true);
    if (!logger.Log(1, "Main", "%s", first.toUtf8().constData())) {
        const std::string reason = logger.LastErrorText();
        logger.Enable(false);
        // Where the log cannot take it, the reason goes to the standard error too.
        std::fprintf(stderr, "Cannot enable logger!\n\n%s\n", reason.c_str());
        DoMessageBox(QStringLiteral("Cannot enable logger!\n\n%1").arg(QString::fromStdString(reason)), orvia::MB_OK);
        return;
    }
    ShowLogFile(logger);
    LogOsVersion(logger);
}

// "Logging to <file>" on the splash while it is up, else in the main
// window's message pane in green; nowhere before either exists.
void COrviaApp::ShowLogFile(CLogger& logger)
{
    std::string path;
    if (!logger.GetLogFile(&path, false) || path.empty())
        return;
    const std::string text = "Logging to " + orvia::CompactPath(path, kShownLogPathLength);
    if (m_splash.IsOpen())
        m_splash.Show(text.c_str());
    else if (m_mainFrame)
        m_mainFrame->SetStatusText(QString::fromStdString(text), orvia::ui::kColorGreen);
}

// The build's version text ("Server " first while the program runs for an
// automation client) and its comment text.
void COrviaApp::GetVersionString(QString* version, QString* comments) const
{
    orvia::automation::ProgramVersionTexts(version, comments);
    const QString server = QStringLiteral("Server ");
    if (m_automated && !version->startsWith(server))
        version->prepend(server);
}
