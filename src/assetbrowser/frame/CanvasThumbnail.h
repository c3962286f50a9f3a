#pragma once

// The browser's stored thumbnail of a picture the canvas drew: scaled to
// the browser's thumbnail size, as RGB. Null for an empty or short picture.

#include <QImage>

namespace orvia {
struct Image;
}

namespace orvia::assetbrowser {

QImage BrowserThumbnailOfCanvas(const Image& image);

} // namespace orvia::assetbrowser
