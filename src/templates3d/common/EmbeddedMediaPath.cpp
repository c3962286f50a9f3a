#include "templates3d/common/EmbeddedMediaPath.h"

#include <QDir>
#include <QFileInfo>

QString ResolveEmbeddedMedia(const QString& name, const QString& folder)
{
    QString cleaned = name.trimmed();
    cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (cleaned.isEmpty() || folder.isEmpty() || cleaned.contains(QChar(0)))
        return QString();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QFileInfo file(QDir::isAbsolutePath(cleaned) ? cleaned : QDir(root).filePath(cleaned));
    const QString resolved = file.canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile())
        return QString();
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return resolved.startsWith(prefix) ? resolved : QString();
}
