#include "automation/root/BackPicture.h"

#include <QFile>

#include <limits>
#include <utility>

namespace orvia::automation {

namespace {

constexpr qint64 kBackPictureHeader = 8;
constexpr qint64 kBackPicturePixelBytes = 4;

int32_t BackPictureWord(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int32_t>(value);
}

// The file size the header's sizes ask for; -1 when they are not positive.
qint64 BackPictureSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return -1;
    const qint64 pixels = static_cast<qint64>(width) * static_cast<qint64>(height);
    // Sizes no file can have (their byte count past 64 bits) ask for none.
    if (pixels > (std::numeric_limits<qint64>::max() - kBackPictureHeader) / kBackPicturePixelBytes)
        return -1;
    return kBackPictureHeader + kBackPicturePixelBytes * pixels;
}

void BackPictureTakePixels(const char* data, qint64 size, BackPicture* picture)
{
    picture->pixels.assign(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size);
    // Blue and red change places in every pixel.
    for (size_t at = 0; at + 3 < picture->pixels.size(); at += kBackPicturePixelBytes)
        std::swap(picture->pixels[at], picture->pixels[at + 2]);
}

} // namespace

bool ParseBackPicture(const QByteArray& bytes, BackPicture* picture)
{
    if (bytes.size() < kBackPictureHeader)
        return false;
    const int32_t width = BackPictureWord(bytes, 0);
    const int32_t height = BackPictureWord(bytes, 4);
    if (BackPictureSize(width, height) != bytes.size())
        return false;
    picture->width = width;
    picture->height = height;
    BackPictureTakePixels(bytes.constData() + kBackPictureHeader, bytes.size() - kBackPictureHeader, picture);
    return true;
}

bool ReadBackPicture(const QString& path, BackPicture* picture)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(kBackPictureHeader);
    if (header.size() != kBackPictureHeader)
        return false;
    const qint64 expected = BackPictureSize(BackPictureWord(header, 0), BackPictureWord(header, 4));
    // The file must be exactly as large as its header says: a header that
    // promises more than the file holds is refused before any pixel is read.
    if (expected < 0 || file.size() != expected)
        return false;
    const QByteArray pixels = file.read(expected - kBackPictureHeader);
    if (pixels.size() != expected - kBackPictureHeader)
        return false;
    picture->width = BackPictureWord(header, 0);
    picture->height = BackPictureWord(header, 4);
    BackPictureTakePixels(pixels.constData(), pixels.size(), picture);
    return true;
}

} // namespace orvia::automation
