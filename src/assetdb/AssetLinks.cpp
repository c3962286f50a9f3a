// Asset links, resolved on a connection of their own per data source.

#include "assetdb/AssetLinks.h"

#include "assetdb/BrowserDatabaseBase.h"
#include "assetdb/MessageRows.h"

namespace orvia::assetdb {

namespace {

const QString kGuidLinkPrefix = QStringLiteral("GUID://");
constexpr int kGuidLinkPrefixLength = 7;

QString WithBraces(QString guid)
{
    if (!guid.startsWith(u'{'))
        guid.prepend(u'{');
    if (!guid.endsWith(u'}'))
        guid.append(u'}');
    return guid;
}

} // namespace

bool IsGuidLink(const QString& text)
{
    return text.size() > kGuidLinkPrefixLength && text.startsWith(kGuidLinkPrefix, Qt::CaseInsensitive);
}

bool ParseGuidLink(const QString& text, AssetLink* link)
{
    if (!IsGuidLink(text))
        return false;
    QString body = text;
    const qsizetype dot = body.lastIndexOf(u'.');
    if (dot >= kGuidLinkPrefixLength)
        body.truncate(dot);
    const qsizetype a = body.indexOf(u'/', kGuidLinkPrefixLength);
    if (a < 0 || a + 1 >= body.size())
        return false;
    const qsizetype b = body.indexOf(u'/', a + 1);
    if (b < 0 || b + 1 >= body.size())
        return false;
    link->dataSource = body.mid(kGuidLinkPrefixLength, a - kGuidLinkPrefixLength);
    link->table = body.mid(a + 1, b - a - 1);
    link->guid = body.mid(b + 1);
    return true;
}

bool ResolveAssetGuid(const AssetLink& link, QString* path, int depth)
{
    if (depth >= kAssetLinkDepthLimit)
        return false;
    CBrowserDatabase database;
    if (!database.Reconnect(link.dataSource))
        return false;
    if (link.table.compare(QStringLiteral("Images"), Qt::CaseInsensitive) != 0 &&
        link.table.compare(QStringLiteral("Messages"), Qt::CaseInsensitive) != 0)
        return false;
    QString guid = link.guid;
    while (depth < kAssetLinkDepthLimit) {
        // GUIDs compare without case: links are often typed in small letters.
        auto row = database.Select({QStringLiteral("Select PathAndFile, AssetType From Messages Where Upper(AssetGUID) = ?"),
                                    {WithBraces(guid).toUpper()}},
                                   true);
        if (!row || !row->next())
            return false;
        const QString target = row->value(0).toString();
        const int type = row->value(1).toInt();
        row.reset();
        ++depth;
        if (type != static_cast<int>(MessageAssetType::Link)) {
            *path = target;
            return true;
        }
        if (!IsGuidLink(target)) {
            guid = target;
            continue;
        }
        AssetLink next;
        if (!ParseGuidLink(target, &next))
            return false;
        const bool sameTable = next.table.compare(link.table, Qt::CaseInsensitive) == 0 ||
                               (next.table.compare(QStringLiteral("Images"), Qt::CaseInsensitive) == 0 &&
                                link.table.compare(QStringLiteral("Messages"), Qt::CaseInsensitive) == 0) ||
                               (next.table.compare(QStringLiteral("Messages"), Qt::CaseInsensitive) == 0 &&
                                link.table.compare(QStringLiteral("Images"), Qt::CaseInsensitive) == 0);
        if (next.dataSource.compare(link.dataSource, Qt::CaseInsensitive) == 0 && sameTable) {
            guid = next.guid;
            continue;
        }
        return ResolveAssetGuid(next, path, depth);
    }
    return false;
}

bool ResolveGuidLink(const QString& text, QString* path, int depth)
{
    AssetLink link;
    if (!ParseGuidLink(text, &link) || link.dataSource.isEmpty() || (link.table.isEmpty() && link.guid.isEmpty()))
        return false;
    return ResolveAssetGuid(link, path, depth);
}

bool ResolveAssetPath(const QString& text, QString* path)
{
    if (text.isNull())
        return false;
    if (!IsGuidLink(text)) {
        *path = text;
        return true;
    }
    return ResolveGuidLink(text, path, 0);
}

} // namespace orvia::assetdb
