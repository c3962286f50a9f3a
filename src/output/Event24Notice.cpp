#include "output/Event24Notice.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <ctime>

namespace orvia {

namespace {

constexpr qsizetype kMaxNoticeText = 2048;

// The local time as the C library's ctime text, without its line end.
QByteArray LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    char text[32] = {};
    if (!ctime_r(&now, text)) {
        return QByteArray();
    }
    QByteArray out(text);
    while (out.endsWith('\n')) {
        out.chop(1);
    }
    return out;
}

} // namespace

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool AppendEvent24Notice(const QString& text, const QString& folder)
{
    const QString directory = folder.isEmpty() ? DesktopFolder() : folder;
    if (directory.isEmpty() || !QDir(directory).exists()) {
        return false;
    }
    QFile file(QDir(directory).filePath(QStringLiteral("EVENT24.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray line = LocalTimeText() + ": " + text.toUtf8() + ". Orvia Event 24 will not be sent\n";
    return file.write(line) == line.size();
}

bool Event24Failed(const QString& text)
{
    const QString bounded = text.left(kMaxNoticeText);
    // The text is an argument, never a format.
    CLogger::Instance().Log(1, "Main", "%s. Orvia Event 24 will not be sent", bounded.toUtf8().constData());
    return AppendEvent24Notice(bounded);
}

} // namespace orvia
