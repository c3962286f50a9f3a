#pragma once

// The information lines the context menus of the catalogue views show,
// read live from the store: a clip-server still's description and four
// fields (empty when they cannot be read), a clip's streams with their
// audio tracks and its duration (none when its event information cannot
// be read), and a stored still's header, which also updates the record's
// owner, size and category (none, and the record kept, when the header
// cannot be read). Each line is a label and its value.

#include "assetbrowser/catalogues/QueltaRecord.h"
#include "assetbrowser/catalogues/ThumbnailJobs.h"

#include <QString>

#include <utility>
#include <vector>

namespace orvia::assetbrowser {

using InfoLines = std::vector<std::pair<QString, QString>>;

// The frame rate the clips' durations are shown at.
inline constexpr int32_t kClipInfoFrameRate = 30;

// "Descr", "Field1" to "Field4".
InfoLines ReadQueltaStillInfo(const QueltaRecord& record);
// "Descr", "Strm 1", "S1 Audio 1" to "S1 Audio 4" (those not empty),
// "Strm 2", "S2 Audio 1" to "S2 Audio 4", "Duration" (the longer stream,
// as a short time code).
InfoLines ReadQueltaClipInfo(const QueltaRecord& record);
// "File ID ", "Volume ", "Size ", "Owner ", "Category ", "Descrip ",
// "Updated ".
InfoLines ReadStoreStillInfo(QueltaRecord& record, const StillStoreMaker& makeStore);

} // namespace orvia::assetbrowser
