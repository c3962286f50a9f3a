#pragma once

// Pictures the app tests compare: FB1's next published frame as another
// program reads it, and a widget's grab, both as RGBA images.

#include "platform/egl/Image.h"

#include <cstdint>
#include <optional>
#include <string>

class QImage;

namespace orvia {
class CSharedFrameReader;
}

namespace orvia::test {

// The first frame FB1 publishes after frame `after`, written as a still
// under `prefix` and read back; none within 20 s (or a still that cannot be
// written) gives nothing. The reader is opened on FB1 when it is not open.
std::optional<orvia::Image> PublishedStillAfter(orvia::CSharedFrameReader& reader, int32_t after,
                                                const std::string& prefix);

// A grabbed frame (any QImage format) as an RGBA image.
orvia::Image ImageOfGrab(const QImage& frame);

} // namespace orvia::test
