#include "assetbrowser/catalogues/CatalogueInfoLines.h"

#include "core/types/TimeCodeValue.h"
#include "devices/clipserver/ClipServerBrowse.h"
#include "devices/stillstore/StillStoreFtpFile.h"

#include <QDateTime>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {

constexpr int32_t kQueltaInfoFields = 4;

QString CatalogueInfoText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

InfoLines ReadQueltaStillInfo(const QueltaRecord& record)
{
    clipserver::CClipServerFile file(record.name.toStdString(), 0);
    clipserver::StillInfo info;
    const bool read = file.GetFileInfo(&info);
    file.Close();
    InfoLines lines;
    lines.emplace_back(QStringLiteral("Descr"), read ? CatalogueInfoText(info.texts[clipserver::StillInfo::kDescription])
                                                     : QString());
    for (int32_t i = 0; i < kQueltaInfoFields; ++i)
        lines.emplace_back(QStringLiteral("Field%1").arg(i + 1),
                           read ? CatalogueInfoText(info.texts[clipserver::StillInfo::kFirstField + static_cast<size_t>(i)])
                                : QString());
    return lines;
}

InfoLines ReadQueltaClipInfo(const QueltaRecord& record)
{
    clipserver::CClipServerBrowse ddr(clipserver::ClipServerPart::Ddr);
    clipserver::ClipEventInfo info;
    const bool read = ddr.GetEventInfo(record.name.toStdString(), &info);
    ddr.Close();
    InfoLines lines;
    if (!read)
        return lines;
    lines.emplace_back(QStringLiteral("Descr"), CatalogueInfoText(info.description));
    for (size_t s = 0; s < info.streams.size(); ++s) {
        const clipserver::ClipStreamInfo& stream = info.streams[s];
        lines.emplace_back(QStringLiteral("Strm %1").arg(s + 1), CatalogueInfoText(stream.name));
        for (size_t a = 0; a < stream.audio.size(); ++a) {
            if (!stream.audio[a].empty())
                lines.emplace_back(QStringLiteral("S%1 Audio %2").arg(s + 1).arg(a + 1), CatalogueInfoText(stream.audio[a]));
        }
    }
    TimeCodeValue duration;
    duration.rate = kClipInfoFrameRate;
    duration.total = std::max(info.streams[0].durationFrames, info.streams[1].durationFrames);
    lines.emplace_back(QStringLiteral("Duration"), CatalogueInfoText(FormatTimeCode(duration, true)));
    return lines;
}

InfoLines ReadStoreStillInfo(QueltaRecord& record, const StillStoreMaker& makeStore)
{
    InfoLines lines;
    const std::unique_ptr<stillstore::CStillStoreFtpFile> store = makeStore ? makeStore() : nullptr;
    if (!store)
        return lines;
    stillstore::StillHeader header;
    const std::string id = record.fileId.toStdString();
    if (store->GetHeader(id, &header)) {
        const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
        lines.emplace_back(QStringLiteral("File ID "), record.fileId);
        lines.emplace_back(QStringLiteral("Volume "), QString::number(header.volume));
        lines.emplace_back(QStringLiteral("Size "), CatalogueInfoText(size));
        lines.emplace_back(QStringLiteral("Owner "), CatalogueInfoText(header.owner));
        lines.emplace_back(QStringLiteral("Category "), CatalogueInfoText(header.category));
        lines.emplace_back(QStringLiteral("Descrip "), CatalogueInfoText(header.description));
        lines.emplace_back(QStringLiteral("Updated "),
                           header.updated > 0
                               ? QDateTime::fromSecsSinceEpoch(header.updated).toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                               : QString());
        record.owner = header.owner;
        record.size = size;
        record.category = header.category;
    }
    store->Close();
    return lines;
}

} // namespace orvia::assetbrowser
