#include "media/movie/MovieNameResolver.h"

#include "core/preferences/Preferences.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>
#include <QFileInfo>

namespace orvia {

namespace {

bool HasWildcard(const QString& name)
{
    for (QChar c : name)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            return true;
    return false;
}

// The canonical file, or empty when it does not exist or is not a file.
QString Canonical(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QString();
    return info.canonicalFilePath();
}

bool Inside(const QString& file, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

} // namespace

MovieNameRules CurrentMovieNameRules()
{
    MovieNameRules rules;
    const PathService& paths = orvia::ServiceOrDefault<PathService>();
    if (const CPreferences* preferences = Service<CPreferences>()) {
        const QString stored = preferences->GetAssetPath(AssetKind::Movies);
        if (!stored.isEmpty())
            rules.folders << QString::fromStdString(paths.ToLocal(stored));
    }
    rules.folders << QString::fromStdString(paths.DataFolder()) + QStringLiteral("/Movies");
    rules.allowOutside =
        orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt("Settings", "Allow Movies Outside Media Folders", 0) != 0;
    return rules;
}

QString ResolveMovieName(const QString& name, const MovieNameRules& rules)
{
    if (name.isEmpty() || HasWildcard(name) || name.contains(QChar(0)))
        return QString();
    const QString local = QString::fromStdString(orvia::ServiceOrDefault<PathService>().ToLocal(name));
    QStringList candidates;
    if (QDir::isAbsolutePath(local)) {
        candidates << local;
    } else {
        for (const QString& folder : rules.folders)
            candidates << QDir(folder).filePath(local);
    }
    for (const QString& candidate : candidates) {
        const QString file = Canonical(candidate);
        if (file.isEmpty())
            continue;
        if (rules.allowOutside)
            return file;
        for (const QString& folder : rules.folders)
            if (Inside(file, folder))
                return file;
    }
    return QString();
}

} // namespace orvia
