#include "assetbrowser/catalogues/ThumbnailJobs.h"

#include "assetbrowser/catalogues/QueltaReady.h"
#include "assetbrowser/catalogues/ThumbnailWorker.h"
#include "devices/clipserver/ClipServerBrowse.h"
#include "devices/stillstore/StillStoreFtpFile.h"

#include <QFile>
#include <QImageReader>

namespace orvia::assetbrowser {

int32_t QueltaFileNumber(const QString& name)
{
    // Like the C library's reading of a number: leading blanks, a sign, digits.
    const QString text = name.trimmed();
    int64_t value = 0;
    int at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    const int digitsStart = at;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value <= INT32_MAX)
        value = value * 10 + (text[at++].unicode() - u'0');
    if (at == digitsStart || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(negative ? -value : value);
}

QImage QueltaThumbnailImage(const std::vector<uint8_t>& pixels)
{
    if (pixels.size() != clipserver::kThumbnailBytes)
        return {};
    // B, G, R, A bytes are Qt's 32-bit pixels on a little-endian machine;
    // the server's alpha is not a mask here.
    QImage picture(clipserver::kThumbnailWidth, clipserver::kThumbnailHeight, QImage::Format_RGB32);
    for (int y = 0; y < clipserver::kThumbnailHeight; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * clipserver::kThumbnailWidth * 4;
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < clipserver::kThumbnailWidth; ++x)
            line[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    }
    QImage scaled = picture.scaled(kCatalogueThumbnailSide, kCatalogueThumbnailSide, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
    if (scaled.isNull())
        scaled = picture.scaled(kCatalogueThumbnailSide, kCatalogueThumbnailSide);
    return scaled;
}

void RunQueltaThumbnailJob(const QueltaThumbnailJob& job, const ThreadEvent& stop, uint32_t generation,
                           const ThumbnailDelivery& deliver, const std::shared_ptr<ThreadEvent>& ready)
{
    if (job.mode != QueltaThumbnailMode::Stills && job.mode != QueltaThumbnailMode::Clips)
        return;
    if (ready && !CQueltaReady::TakeTurn(*ready, stop))
        return;
    // The server is free again however the run ends.
    struct ReadyAgain
    {
        ThreadEvent* event;
        ~ReadyAgain()
        {
            if (event)
                event->Set();
        }
    } readyAgain{ready.get()};
    clipserver::CClipServerBrowse server(job.mode == QueltaThumbnailMode::Stills ? clipserver::ClipServerPart::Stills
                                                                                  : clipserver::ClipServerPart::Ddr);
    int32_t failures = 0;
    const size_t entries = std::min(job.fileNumbers.size(), job.cellIndices.size());
    for (size_t i = 0; i < entries; ++i) {
        if (stop.IsSet())
            break;
        std::vector<uint8_t> pixels;
        if (!server.GetQueltaThumbnail(job.fileNumbers[i], &pixels)) {
            (void)server.GetLastHWError();
            if (++failures >= kThumbnailFailureLimit)
                break;
            continue;
        }
        failures = 0;
        QImage image = QueltaThumbnailImage(pixels);
        if (image.isNull())
            continue;
        deliver(std::move(image), CBrowserThumbnailWorker::Pack(job.cellIndices[i], generation));
    }
    server.Close();
}

void RunQuantelThumbnailJob(const QuantelThumbnailJob& job, const ThreadEvent& stop, uint32_t generation,
                            const ThumbnailDelivery& deliver, const StillStoreMaker& makeStore)
{
    const std::unique_ptr<stillstore::CStillStoreFtpFile> store = makeStore();
    if (!store || !store->Connect())
        return;
    store->SetDefaults(kStoreThumbnailDefaults);
    bool reconnect = false;
    for (size_t i = 0; i < job.fileIds.size(); ++i) {
        if (stop.IsSet())
            break;
        if (reconnect) {
            store->Close();
            if (!store->Connect())
                break;
            store->SetDefaults(kStoreThumbnailDefaults);
        }
        std::string path;
        if (!store->GetThumbnail(job.fileIds[i], path)) {
            reconnect = true;
            continue;
        }
        reconnect = false;
        QImageReader reader(QString::fromStdString(path));
        QImage image = reader.read();
        QFile::remove(QString::fromStdString(path));
        if (image.isNull())
            continue;
        image = image.scaled(kCatalogueThumbnailSide, kCatalogueThumbnailSide, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        if (!image.isNull())
            deliver(std::move(image), CBrowserThumbnailWorker::Pack(static_cast<int32_t>(i), generation));
    }
    store->Close();
}

} // namespace orvia::assetbrowser
