#include "ui/controls/AssetDrop.h"

#include "ui/controls/FillButton.h"

#include <QMimeData>
#include <QStringDecoder>

namespace orvia::ui {

namespace {

constexpr const char* kStillLocation = "Quelta";

} // namespace

bool HasDroppedAsset(const QMimeData& data)
{
    return data.hasFormat(QLatin1String(CFillButton::kBitmapMimeType))
        || data.hasFormat(QLatin1String(CFillButton::kStillMimeType));
}

std::optional<DroppedAsset> ReadDroppedAsset(const QMimeData& data)
{
    for (const char* format : {CFillButton::kBitmapMimeType, CFillButton::kStillMimeType}) {
        if (data.hasFormat(QLatin1String(format)))
            return ParseDroppedAsset(data.data(QLatin1String(format)));
    }
    return std::nullopt;
}

std::optional<DroppedAsset> ParseDroppedAsset(const QByteArray& payload)
{
    if (payload.size() > kDroppedAssetLimit || payload.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(payload);
    if (decoder.hasError())
        return std::nullopt;
    const qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        return std::nullopt;
    DroppedAsset asset;
    asset.name = text.left(end);
    asset.location = text.mid(end + 1);
    if (asset.location.endsWith(u'\n'))
        asset.location.chop(1);
    if (asset.location.isEmpty() || asset.location.contains(u'\n'))
        return std::nullopt;
    if (asset.location == QLatin1String(kStillLocation) && asset.name.isEmpty())
        return std::nullopt;
    return asset;
}

QByteArray WriteDroppedAsset(const DroppedAsset& asset)
{
    return (asset.name + u'\n' + asset.location).toUtf8();
}

QString DroppedTexturePath(const DroppedAsset& asset)
{
    if (asset.location == QLatin1String(kStillLocation))
        return asset.name + QStringLiteral(".Quelta");
    return asset.location;
}

} // namespace orvia::ui
