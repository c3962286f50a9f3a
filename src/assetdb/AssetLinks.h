#pragma once

// Asset links: "GUID://" (any case), a data-source name, "/", a table,
// "/", a GUID, and optionally a file extension. A link resolves to the
// PathAndFile of the Messages row with that AssetGUID; a link row
// (AssetType 5) is followed, to at most 16 levels.

#include <QString>

namespace orvia::assetdb {

inline constexpr int kAssetLinkDepthLimit = 16;

struct AssetLink
{
    QString dataSource;
    QString table;
    QString guid;
};

bool IsGuidLink(const QString& text);
bool ParseGuidLink(const QString& text, AssetLink* link);
// The file of the asset; false for a source that does not open, a table
// other than Messages or Images, no row or a chain of 16 links.
bool ResolveAssetGuid(const AssetLink& link, QString* path, int depth = 0);
bool ResolveGuidLink(const QString& text, QString* path, int depth = 0);
// A text that is no link is the path itself.
bool ResolveAssetPath(const QString& text, QString* path);

} // namespace orvia::assetdb
