#include "ui/dialogs/ftp/FtpStillFiles.h"

#include "platform/ftp/FtpConnection.h"

namespace {

const QString kThumbnailMark = QStringLiteral(".TN");
constexpr qsizetype kThumbnailMarkLength = 3;

} // namespace

bool IsStillFileName(const QString& name)
{
    const QString rest = name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
    qsizetype length = rest.size();
    if (rest.contains(kThumbnailMark))
        length -= kThumbnailMarkLength;
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits] >= QLatin1Char('0') && rest[digits] <= QLatin1Char('9'))
        ++digits;
    return length > 0 && digits == length;
}

bool FtpDownloadFile(orvia::CFtpConnection* connection, const QString& localPath, const QString& remotePath)
{
    if (!connection || !localPath.contains(QLatin1Char('/')))
        return false;
    return connection->GetFile(remotePath.toStdString(), localPath.toStdString(), false);
}

bool FtpUploadDotFile(orvia::CFtpConnection* connection, const QString& remoteFolder, const QString& localPath,
                      const QString& name)
{
    if (!connection || !localPath.contains(QLatin1Char('/')))
        return false;
    const QString remote = remoteFolder + QStringLiteral("/.") + name;
    return connection->PutFile(localPath.toStdString(), remote.toStdString());
}
