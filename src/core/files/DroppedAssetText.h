#pragma once

// The drag text of an asset window's picture ("OrviaBitmap") or still of
// the still server ("OrviaQuelta"): UTF-8 text of two lines, the asset's
// name and its location (a file path, or "Quelta" for a still, which then
// needs a name). Other programs may send it, so a payload that is not
// exactly that (no second line, an empty location, a NUL, bad UTF-8, more
// than kDroppedAssetTextLimit bytes) gives nothing.

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvia {

inline constexpr qsizetype kDroppedAssetTextLimit = 1 << 20;
// The location of a still of the still server.
inline constexpr const char* kStillAssetLocation = "Quelta";

struct DroppedAssetText
{
    QString name;
    QString location;

    bool IsStill() const { return location == QLatin1String(kStillAssetLocation); }
};

std::optional<DroppedAssetText> ParseDroppedAssetText(const QByteArray& payload);

} // namespace orvia
