#include "app/RecentHistoryPolicy.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace orvia {

namespace {

const QByteArray kRecentPolicyGroup = QByteArrayLiteral("[Settings]");
const QByteArray kRecentPolicyEnabledKey = QByteArrayLiteral("gtk-recent-files-enabled");
const QByteArray kRecentPolicyMaxAgeKey = QByteArrayLiteral("gtk-recent-files-max-age");
// The toolkit's settings files are small; anything larger is no settings file.
constexpr qint64 kRecentPolicyLargestFile = 1 << 20;
// How long the privacy switch's tool may take before it counts as silent.
constexpr int kRecentPolicyToolTimeMs = 2000;
const char* const kRecentPolicyToolkits[] = {"gtk-4.0", "gtk-3.0"};

// A key file's boolean: "true"/"false" and "1"/"0".
std::optional<bool> RecentPolicyBoolean(const QByteArray& value)
{
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return std::nullopt;
}

std::optional<bool> RecentPolicyFileAnswer(const QString& path)
{
    QFile file(path);
    if (!file.exists() || file.size() > kRecentPolicyLargestFile || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RecentHistoryPolicy::SettingsFileForbidsHistory(file.readAll());
}

} // namespace

std::optional<bool> RecentHistoryPolicy::SettingsFileForbidsHistory(const QByteArray& text)
{
    std::optional<bool> enabled;
    std::optional<bool> emptied;
    bool inGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inGroup = line == kRecentPolicyGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inGroup || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == kRecentPolicyEnabledKey) {
            if (const std::optional<bool> on = RecentPolicyBoolean(value))
                enabled = on;
        } else if (key == kRecentPolicyMaxAgeKey) {
            bool number = false;
            const int days = value.toInt(&number);
            if (number)
                emptied = days == 0;
        }
    }
    if ((enabled && !*enabled) || (emptied && *emptied))
        return true;
    if (enabled || emptied)
        return false;
    return std::nullopt;
}

std::optional<bool> RecentHistoryPolicy::PrivacySwitchForbidsHistory(const QByteArray& printed)
{
    const QByteArray answer = printed.trimmed();
    if (answer == "false")
        return true;
    if (answer == "true")
        return false;
    return std::nullopt;
}

std::optional<bool> RecentHistoryPolicy::ToolkitSettingsForbid(const char* toolkitFolder)
{
    // The user's file wins over the system's, the first system folder over
    // the later ones.
    QStringList folders;
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    folders << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : QString::fromLocal8Bit(home));
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    for (const QByteArray& dir : (dirs.isEmpty() ? QByteArrayLiteral("/etc/xdg") : dirs).split(':')) {
        if (!dir.isEmpty())
            folders << QString::fromLocal8Bit(dir);
    }
    folders << QStringLiteral("/etc");
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(toolkitFolder) + QStringLiteral("/settings.ini");
        if (const std::optional<bool> answer = RecentPolicyFileAnswer(path))
            return answer;
    }
    return std::nullopt;
}

std::optional<bool> RecentHistoryPolicy::AskPrivacySwitch()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.privacy"),
                         QStringLiteral("remember-recent-files")});
    if (!process.waitForFinished(kRecentPolicyToolTimeMs)) {
        process.kill();
        process.waitForFinished(kRecentPolicyToolTimeMs);
        CLogger::Instance().Log(5, "Main", "The desktop's recent-files switch did not answer within %d ms",
                                kRecentPolicyToolTimeMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return PrivacySwitchForbidsHistory(process.readAllStandardOutput());
}

bool RecentHistoryPolicy::IsHistoryForbidden()
{
    for (const char* toolkit : kRecentPolicyToolkits) {
        if (ToolkitSettingsForbid(toolkit).value_or(false)) {
            CLogger::Instance().Log(3, "Main", "The desktop keeps no recent documents (%s settings): no recent files",
                                    toolkit);
            return true;
        }
    }
    if (AskPrivacySwitch().value_or(false)) {
        CLogger::Instance().Log(3, "Main", "The desktop keeps no recent documents (its privacy switch): no recent files");
        return true;
    }
    return false;
}

} // namespace orvia
