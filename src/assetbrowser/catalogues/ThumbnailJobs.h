#pragma once

// The work of one thumbnail run, on a browser list's worker thread
// (ThumbnailWorker.h). Each run reads only its own job, made before it
// started and never touched while it runs, and hands every picture to its
// list through `deliver` with the packed cell index and generation; it
// never touches the list's records.
//
// Clip server: for each entry in order, until the stop event: the 133 x 100
// thumbnail of the entry's file number, scaled to 80 x 80; six failures in
// a row end the run. Still store: for each still in order, until the stop
// event: the thumbnail file over FTP, read at 80 x 80 and deleted; a failed
// request makes the next one connect again, and a failed connection ends
// the run.

#include "platform/threads/ThreadEvent.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvia::stillstore {
class CStillStoreFtpFile;
}

namespace orvia::assetbrowser {

// The side of a catalogue entry's picture in a list.
inline constexpr int kCatalogueThumbnailSide = 80;
// The most entries of one clip-server run.
inline constexpr int32_t kMaxThumbnailJobEntries = 1024;
// Consecutive failed requests that end a clip-server run.
inline constexpr int32_t kThumbnailFailureLimit = 6;
// The transfer options of the still store's thumbnail connection.
inline constexpr const char* kStoreThumbnailDefaults = "/timeout=2000000";

using ThumbnailDelivery = std::function<void(QImage image, uint32_t packed)>;

enum class QueltaThumbnailMode : int32_t
{
    Stills = 0,
    Clips = 1,
};

struct QueltaThumbnailJob
{
    QueltaThumbnailMode mode = QueltaThumbnailMode::Stills;
    std::vector<int32_t> fileNumbers; // the server's number of each entry
    std::vector<int32_t> cellIndices; // the record index of each entry
};

struct QuantelThumbnailJob
{
    std::vector<std::string> fileIds; // in list order; entry i is record i
};

using StillStoreMaker = std::function<std::unique_ptr<stillstore::CStillStoreFtpFile>()>;

// The clip server's file number of an entry name: its leading decimal
// number, 0 when it does not start with one.
int32_t QueltaFileNumber(const QString& name);
// The picture of a 133 x 100 thumbnail's B, G, R, A bytes at 80 x 80; null
// when the bytes are not one.
QImage QueltaThumbnailImage(const std::vector<uint8_t>& pixels);

// With `ready` (the clip server's browse-ready event) the run waits for its
// turn first and sets the event again when it ends.
void RunQueltaThumbnailJob(const QueltaThumbnailJob& job, const ThreadEvent& stop, uint32_t generation,
                           const ThumbnailDelivery& deliver, const std::shared_ptr<ThreadEvent>& ready = nullptr);
void RunQuantelThumbnailJob(const QuantelThumbnailJob& job, const ThreadEvent& stop, uint32_t generation,
                            const ThumbnailDelivery& deliver, const StillStoreMaker& makeStore);

} // namespace orvia::assetbrowser
