#include "core/files/DroppedAssetText.h"

#include <QStringDecoder>

namespace orvia {

std::optional<DroppedAssetText> ParseDroppedAssetText(const QByteArray& payload)
{
    if (payload.size() > kDroppedAssetTextLimit || payload.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(payload);
    if (decoder.hasError())
        return std::nullopt;
    const qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        return std::nullopt;
    DroppedAssetText asset;
    asset.name = text.left(end);
    asset.location = text.mid(end + 1);
    if (asset.location.endsWith(u'\n'))
        asset.location.chop(1);
    if (asset.location.isEmpty() || asset.location.contains(u'\n'))
        return std::nullopt;
    if (asset.IsStill() && asset.name.isEmpty())
        return std::nullopt;
    return asset;
}

} // namespace orvia
