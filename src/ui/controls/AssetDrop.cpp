#include "ui/controls/AssetDrop.h"

#include "assetdb/BrowserRecords.h"
#include "assetdb/DragRecordTokens.h"
#include "core/files/BrowserDragBlock.h"
#include "core/files/DroppedAssetText.h"
#include "platform/services/ServiceSlot.h"
#include "ui/controls/FillButton.h"

#include <QMimeData>

#include <utility>

namespace orvia::ui {

namespace {

// A picture dragged out of one of this program's browser windows carries the
// browser's record block rather than text: its record names the picture.
// Blocks of another process are not looked at, as the browser's own drop
// targets refuse them.
std::optional<DroppedAsset> BrowserPictureOfBlock(const QByteArray& payload)
{
    BrowserDragBlock block;
    const std::vector<uint8_t> bytes(payload.begin(), payload.end());
    if (!ReadOwnBrowserDragBlock(bytes, &block) || !block.HasRecord())
        return std::nullopt;
    const assetdb::CDragRecordTokens* tokens = Service<assetdb::CDragRecordTokens>();
    const assetdb::BitmapRecord* record =
        tokens ? tokens->ResolveAs<assetdb::BitmapRecord>(block.record, kDragBitmapKind) : nullptr;
    if (!record || record->pathAndFile.isEmpty())
        return std::nullopt;
    return DroppedAsset{record->title, record->pathAndFile};
}

} // namespace

bool HasDroppedAsset(const QMimeData& data)
{
    return data.hasFormat(QLatin1String(CFillButton::kBitmapMimeType))
        || data.hasFormat(QLatin1String(CFillButton::kStillMimeType));
}

std::optional<DroppedAsset> ReadDroppedAsset(const QMimeData& data)
{
    for (const char* format : {CFillButton::kBitmapMimeType, CFillButton::kStillMimeType}) {
        if (!data.hasFormat(QLatin1String(format)))
            continue;
        const QByteArray payload = data.data(QLatin1String(format));
        std::optional<DroppedAsset> asset = ParseDroppedAsset(payload);
        if (!asset && format == CFillButton::kBitmapMimeType)
            asset = BrowserPictureOfBlock(payload);
        return asset;
    }
    return std::nullopt;
}

std::optional<DroppedAsset> ParseDroppedAsset(const QByteArray& payload)
{
    std::optional<DroppedAssetText> text = ParseDroppedAssetText(payload);
    if (!text)
        return std::nullopt;
    return DroppedAsset{std::move(text->name), std::move(text->location)};
}

QByteArray WriteDroppedAsset(const DroppedAsset& asset)
{
    return (asset.name + u'\n' + asset.location).toUtf8();
}

QString DroppedTexturePath(const DroppedAsset& asset)
{
    if (asset.location == QLatin1String(kStillAssetLocation))
        return asset.name + QStringLiteral(".Quelta");
    return asset.location;
}

} // namespace orvia::ui
