#include "assetbrowser/frame/CanvasThumbnail.h"

#include "assetdb/Thumbnails.h"
#include "platform/egl/Image.h"

namespace orvia::assetbrowser {

QImage BrowserThumbnailOfCanvas(const Image& image)
{
    const int stride = image.stride > 0 ? image.stride : image.width * 4;
    if (image.IsEmpty() || image.pixels.size() < static_cast<size_t>(stride) * static_cast<size_t>(image.height))
        return {};
    const QImage picture(image.pixels.data(), image.width, image.height, stride, QImage::Format_RGBA8888);
    const QSize size = assetdb::ThumbnailSize(picture.size());
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
}

} // namespace orvia::assetbrowser
