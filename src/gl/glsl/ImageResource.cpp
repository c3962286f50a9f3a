#include "gl/glsl/ImageResource.h"

#include "platform/egl/PngFile.h"
#include "platform/log/Logger.h"

#include <QFile>


namespace orvia {

std::unique_ptr<ImageRecord> LoadImageResource(uint32_t resourceId)
{
    QFile file(QStringLiteral(":/orvia/images/%1.png").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    std::string error;
    const std::optional<Image> image =
        DecodePng(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), &error);
    if (!image || image->IsEmpty()) {
        CLogger::Instance().Log(7, "GL", "Image resource %u cannot be decoded: %s", resourceId, error.c_str());
        return nullptr;
    }
    auto record = std::make_unique<ImageRecord>();
    record->width = image->width;
    record->height = image->height;
    const size_t rowBytes = static_cast<size_t>(image->width) * 4;
    record->pixels = std::make_unique<uint8_t[]>(rowBytes * static_cast<size_t>(image->height));
    // Bottom row first, blue before red.
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* from = image->Row(image->height - 1 - y);
        uint8_t* to = record->pixels.get() + rowBytes * static_cast<size_t>(y);
        for (int x = 0; x < image->width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    return record;
}

} // namespace orvia
