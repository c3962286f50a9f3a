#include "mainframe/RemoteMessageName.h"

#include <algorithm>

namespace orvia {

namespace {

bool AllDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

QString InFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

QString ExpandRemoteMessageName(const QString& name, const QString& messageFolder)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() <= 8 && AllDigits(trimmed))
        return InFolder(messageFolder, QStringLiteral("%1.orv").arg(trimmed.toInt(), 8, 10, QLatin1Char('0')));
    const qsizetype slash = std::max(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
    QString path = slash < 0 ? InFolder(messageFolder, trimmed) : trimmed;
    if (!trimmed.mid(slash + 1).contains(QLatin1Char('.')))
        path += QStringLiteral(".orv");
    return path;
}

} // namespace orvia
