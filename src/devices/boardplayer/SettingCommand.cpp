#include "devices/boardplayer/SettingCommand.h"

#include "platform/ipc/Process.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace orvia::devices {

namespace {

constexpr const char* kCommandLogChannel = "Devices";
constexpr int kWaitForEver = -1;

} // namespace

bool RunSettingCommand(const QString& setting, int* exitCode)
{
    const QString line = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Settings"), setting).trimmed();
    QStringList args = QProcess::splitCommand(line);
    if (args.isEmpty()) {
        CLogger::Instance().Log(3, kCommandLogChannel, "The setting \"%s\" names no program",
                                setting.toUtf8().constData());
        return false;
    }
    QString program = args.takeFirst();
    if (!QFileInfo(program).isAbsolute() && !program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !QFileInfo(program).isAbsolute()) {
        CLogger::Instance().Log(3, kCommandLogChannel, "The program of \"%s\" is not found: %s",
                                setting.toUtf8().constData(), line.toUtf8().constData());
        return false;
    }
    std::vector<std::string> arguments;
    for (const QString& arg : args)
        arguments.push_back(arg.toStdString());
    std::string error;
    const pid_t pid = SpawnProcess(program.toStdString(), arguments, {}, &error);
    if (pid < 0) {
        CLogger::Instance().Log(3, kCommandLogChannel, "\"%s\" did not start: %s", setting.toUtf8().constData(),
                                error.c_str());
        return false;
    }
    int code = 0;
    if (WaitProcess(pid, kWaitForEver, &code, &error) != IpcStatus::Ok)
        return false;
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace orvia::devices
