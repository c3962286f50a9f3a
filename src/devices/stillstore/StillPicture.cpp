#include "devices/stillstore/StillPicture.h"

#include <QImage>
#include <QString>

#include <cstring>

namespace orvia::stillstore {

namespace {

constexpr size_t kPictureHeaderBytes = 16;
constexpr uint16_t kPictureVersion = 1;
constexpr uint32_t kLargestPictureSide = 65535;
constexpr uint8_t kOpaqueAlpha = 255;

uint32_t PictureWord(std::string_view bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

bool RefusePicture(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

QImage PictureImage(const StillPicture& picture)
{
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        return {};
    QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888);
    return image.copy();
}

} // namespace

bool ReadStillPicture(std::string_view bytes, StillPicture* picture, std::string* error)
{
    *picture = StillPicture{};
    if (bytes.size() < kPictureHeaderBytes || bytes.substr(0, 4) != "OVPB")
        return RefusePicture(error, "The file is not a still picture");
    if (PictureWord(bytes, 4, 2) != kPictureVersion)
        return RefusePicture(error, "The still picture has a version this program does not read");
    const uint32_t channels = PictureWord(bytes, 6, 2);
    const uint32_t width = PictureWord(bytes, 8, 4);
    const uint32_t height = PictureWord(bytes, 12, 4);
    if (channels != 3 && channels != 4)
        return RefusePicture(error, "The still picture has neither 3 nor 4 channels");
    if (width < 1 || height < 1 || width > kLargestPictureSide || height > kLargestPictureSide)
        return RefusePicture(error, "The still picture's size is out of range");
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    if (bytes.size() - kPictureHeaderBytes != rowBytes * height)
        return RefusePicture(error, "The still picture's pixels do not match its size");
    picture->width = static_cast<int32_t>(width);
    picture->height = static_cast<int32_t>(height);
    picture->rgba.resize(static_cast<size_t>(width) * height * 4);
    for (uint32_t row = 0; row < height; ++row) {
        // Rows are stored bottom first.
        const char* from = bytes.data() + kPictureHeaderBytes + rowBytes * (height - 1 - row);
        uint8_t* to = picture->rgba.data() + static_cast<size_t>(row) * width * 4;
        for (uint32_t x = 0; x < width; ++x, from += channels, to += 4) {
            std::memcpy(to, from, 3);
            to[3] = channels == 4 ? static_cast<uint8_t>(from[3]) : kOpaqueAlpha;
        }
    }
    return true;
}

bool WriteStillThumbnail(const StillPicture& picture, const std::string& path)
{
    QImage image = PictureImage(picture);
    if (image.isNull())
        return false;
    if (image.width() > kThumbnailWidth)
        image = image.scaledToWidth(kThumbnailWidth, Qt::SmoothTransformation);
    return image.save(QString::fromStdString(path), "PNG");
}

bool WriteStillPng(const StillPicture& picture, const std::string& path)
{
    const QImage image = PictureImage(picture);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

} // namespace orvia::stillstore
