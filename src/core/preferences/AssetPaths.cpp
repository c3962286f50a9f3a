#include "core/preferences/AssetPaths.h"

#include "platform/paths/PathService.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace orvia {

namespace {

bool IsAssetPathSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool HasAssetDrive(const QString& path)
{
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 0x80 && path[1] == QLatin1Char(':');
}

bool IsAssetNetworkPath(const QString& path)
{
    return path.size() >= 2 && IsAssetPathSeparator(path[0]) && IsAssetPathSeparator(path[1]) && path[0] == path[1];
}

// The existing local file a stored or local name gives, if any.
std::optional<QString> ExistingAssetFile(const QString& name)
{
    const PathService& paths = orvia::ServiceOrDefault<PathService>();
    const std::optional<std::string> found = PathService::FindCaseInsensitive(paths.ToLocal(name));
    if (!found || !QFileInfo(QString::fromStdString(*found)).isFile())
        return std::nullopt;
    return QString::fromStdString(*found);
}

// The file name and extension of a stored or local path.
QString AssetFileNamePart(const QString& path)
{
    qsizetype cut = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsAssetPathSeparator(path[i]) || (i == 1 && path[i] == QLatin1Char(':')))
            cut = i;
    }
    return path.mid(cut + 1);
}

QString JoinAssetPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || IsAssetPathSeparator(folder.back()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

bool ResolveAssetPath(QString& path, const QString& assetFolder)
{
    const QString saved = path;
    if (path.isEmpty() || path == QStringLiteral(" ") || path == QStringLiteral("-") || path == QStringLiteral("\\"))
        return true;
    QString name = path;
    if (name.startsWith(QLatin1Char('[')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char(']')))
        name.chop(1);

    bool absolute = HasAssetDrive(name) || IsAssetNetworkPath(name) || (!name.isEmpty() && IsAssetPathSeparator(name[0]));
    if (!absolute && name.size() > 2 && name[0].isLetter() && name[0].unicode() < 0x80 && name[1] == QLatin1Char('/')) {
        name.insert(1, QLatin1Char(':'));
        absolute = true;
    }
    if (!absolute)
        name = JoinAssetPath(assetFolder, name);

    if (const std::optional<QString> found = ExistingAssetFile(name)) {
        path = *found;
        return true;
    }
    if (!absolute) {
        path = name;
        return false;
    }
    if (const std::optional<QString> inFolder = ExistingAssetFile(JoinAssetPath(assetFolder, AssetFileNamePart(name)))) {
        path = *inFolder;
        return true;
    }
    path = saved;
    return false;
}

bool ResolveAssetPathA(std::string& path, const QString& assetFolder)
{
    QString wide = QString::fromStdString(path);
    const bool found = ResolveAssetPath(wide, assetFolder);
    path = wide.toStdString();
    return found;
}

QString GetAssetDirectory(const CPreferences& preferences, AssetKind kind, QString* status)
{
    const QString folder = preferences.GetAssetPath(kind);
    if (QFileInfo(folder).isDir())
        return folder;
    if (status) {
        *status = QStringLiteral("Cannot access %1 directory %2")
                      .arg(QString::fromLatin1(CPreferences::AssetKindValueName(kind)), folder);
    }
    return kind == AssetKind::Messages ? QDir::currentPath() : folder;
}

} // namespace orvia
