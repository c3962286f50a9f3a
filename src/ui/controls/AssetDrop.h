#pragma once

// The drag data of the asset browser's pictures ("OrviaBitmap") and
// still-server stills ("OrviaQuelta"): UTF-8 text of two lines, the asset's
// name and its location (a file path, or "Quelta" for a still of the still
// server). Another program may send it, so a payload that is not exactly
// that (no second line, an empty location, a NUL, bad UTF-8, more than
// kDroppedAssetLimit bytes) gives no asset. A picture dragged out of one of
// this program's own browser windows carries the browser's record block
// instead (BrowserDragBlock.h); ReadDroppedAsset takes it too, as the record
// it names.

#include "core/files/DroppedAssetText.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

namespace orvia::ui {

inline constexpr qsizetype kDroppedAssetLimit = kDroppedAssetTextLimit;

struct DroppedAsset
{
    QString name;
    QString location;
};

// Whether the drag data holds one of the two formats.
bool HasDroppedAsset(const QMimeData& data);
// The asset of the drag data (the picture format first).
std::optional<DroppedAsset> ReadDroppedAsset(const QMimeData& data);
std::optional<DroppedAsset> ParseDroppedAsset(const QByteArray& payload);
QByteArray WriteDroppedAsset(const DroppedAsset& asset);
// The texture an asset names: a still's name with ".Quelta", else the
// location as it stands.
QString DroppedTexturePath(const DroppedAsset& asset);

} // namespace orvia::ui
