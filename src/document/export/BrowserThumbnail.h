#pragma once

// The browser's thumbnail of a message: the frame drawn at the output's
// size, shrunk so that its larger side is 90 pixels (a 720 x 486 picture
// gives 90 x 60), each thumbnail pixel the average of the picture pixels
// it covers, weighted by their key so that keyed-out pixels add no colour.

#include "platform/egl/Image.h"

#include <cstdint>

namespace orvia {

struct ThumbnailSize
{
    int32_t width = 0;
    int32_t height = 0;
};

inline constexpr int32_t kBrowserThumbnailSide = 90;

// The thumbnail's size for a picture of that size; a picture of a side
// that is not positive gives 0 x 0.
ThumbnailSize BrowserThumbnailSize(int32_t width, int32_t height);

// The picture shrunk to its thumbnail size (a smaller picture is kept as
// it is); empty for an empty picture.
Image ShrinkToBrowserThumbnail(const Image& picture);

} // namespace orvia
