#include "output/hdboard/HdDriverInstaller.h"

#include "output/hdboard/HdBoardClock.h"
#include "output/hdboard/HdDriverLibrary.h"
#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvia {

namespace {

constexpr const char* kHdInstallerName = "wdreg";
constexpr const char* kHdInstallFile = "SolvaneHD.inf";
constexpr int32_t kHdInstallWaitMs = 30000;
constexpr int32_t kHdInstallGraceMs = 1000;

} // namespace

bool InstallHdKernelDriver(const std::string& programFolder, IHdBoardClock& clock)
{
    CLogger& log = CLogger::Instance();
    const std::string installer = JoinHdPath(programFolder, kHdInstallerName);
    std::string resolved;
    std::string error;
    if (!CheckFileInFolder(installer, programFolder, "program folder", &resolved, &error)) {
        log.Log(7, "SolvaneHD", "HD board driver installer %s not run: %s", installer.c_str(), error.c_str());
        return false;
    }
    const QStringList arguments = {QStringLiteral("-inf"),
                                   QString::fromStdString(JoinHdPath(programFolder, kHdInstallFile)),
                                   QStringLiteral("install")};
    log.Log(1, "SolvaneHD", "Installing the HD board driver: %s -inf %s install", resolved.c_str(),
            qPrintable(arguments[1]));
    QProcess process;
    process.setProgram(QString::fromStdString(resolved));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    bool ended = false;
    if (!process.waitForStarted()) {
        log.Log(7, "SolvaneHD", "HD board driver installer %s did not start", resolved.c_str());
    } else if (!process.waitForFinished(kHdInstallWaitMs)) {
        log.Log(7, "SolvaneHD", "HD board driver installer still running after %d ms: stopped", kHdInstallWaitMs);
        process.kill();
        process.waitForFinished();
    } else {
        ended = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!ended)
            log.Log(7, "SolvaneHD", "HD board driver installer ended with %d", process.exitCode());
    }
    clock.Sleep(kHdInstallGraceMs);
    return ended;
}

} // namespace orvia
