#include "document/export/ExportNames.h"

#include "media/export/ExportHelpers.h"
#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvia {

namespace {

// The last frame that still gets four digits.
constexpr int32_t kLastFourDigitFrame = 9999;
constexpr int32_t kFullRetryBudget = 5;

// File systems whose folders a movie is not written into directly.
bool IsRemoteFolder(const QString& folder)
{
    const QByteArray type = QStorageInfo(folder).fileSystemType().toLower();
    for (const char* remote : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p"}) {
        if (type == remote)
            return true;
    }
    return false;
}

} // namespace

QString StillFileName(const QString& path, const QString& extension, int32_t frame, int32_t start, int32_t end,
                      int32_t retryBudget)
{
    if (start == end && retryBudget == kFullRetryBudget)
        return path + QLatin1Char('.') + extension;
    const char* format = end <= kLastFourDigitFrame ? "%04d" : "%08d";
    return path + QString::asprintf(format, frame) + QLatin1Char('.') + extension;
}

QString MakeTempExportName(const QString& target)
{
    const QFileInfo info(target);
    QString folder = info.absolutePath();
    if (info.suffix().compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0 && IsRemoteFolder(folder))
        folder = QDir::tempPath();
    const QString name = QDir(folder).filePath(QStringLiteral("OrvSaveAs_%1.tmp").arg(QUuid::createUuid().toString()));
    QFile::remove(name);
    CLogger::Instance().Log(1, "Main", "Export using temporary file %s", name.toUtf8().constData());
    return name;
}

int RenameTempFile(const QString& temporary, const QString& target, QString* message)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) == 0)
        return 0;
    const int error = errno;
    const QString text = QStringLiteral("Could not rename temporary file\n\t%1\nto\n\t%2\n\n%3")
                             .arg(temporary, target, QString::fromLocal8Bit(GetErrorText(error).c_str()));
    CLogger::Instance().Log(7, "Main", "%s", text.toUtf8().constData());
    if (message)
        *message = text;
    return error;
}

int32_t SnapToMultiple(int32_t value, int32_t step)
{
    if (step <= 0 || value % step == 0)
        return value;
    return static_cast<int32_t>(static_cast<double>(value) / step + 0.5) * step;
}

} // namespace orvia
