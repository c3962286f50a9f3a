#include "app/AutomationRegistration.h"
#include "platform/registry/SaveFileCommit.h"

#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orvia {

namespace {

int32_t FailureOf(int error)
{
    return static_cast<int32_t>(0x80070000u | (static_cast<uint32_t>(error) & 0xFFFFu));
}

std::string DataHome()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

// The service file's Exec line: the path quoted for D-Bus's parser, which
// splits on spaces and honours double quotes and backslashes.
std::string QuotedExec(const std::string& executable)
{
    std::string quoted = "\"";
    for (char c : executable) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string AutomationServiceFile()
{
    return DataHome() + "/dbus-1/services/" + kAutomationBusName + ".service";
}

std::string AutomationServiceText(const std::string& executable)
{
    std::string text = "[D-BUS Service]\nName=";
    text.append(kAutomationBusName);
    text.append("\nExec=");
    text.append(QuotedExec(executable));
    text.append(" -FORCESERVER\n");
    return text;
}

int32_t RegisterAutomationServer(const std::string& executable)
{
    const std::filesystem::path file(AutomationServiceFile());
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return FailureOf(error.value());
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly))
        return FailureOf(EACCES);
    const std::string text = AutomationServiceText(executable);
    if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !orvia::CommitWhole(out))
        return FailureOf(EIO);
    return 0;
}

int32_t UnregisterAutomationServer()
{
    std::error_code error;
    std::filesystem::remove(AutomationServiceFile(), error);
    return error ? FailureOf(error.value()) : 0;
}

} // namespace orvia
