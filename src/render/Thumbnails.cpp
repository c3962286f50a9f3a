#include "render/Thumbnails.h"

#include "render/ImageFileReader.h"
#include "render/PooledImage.h"

#include <Magick++.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

bool KnownOrder(const std::string& order)
{
    return order == "RGBA" || order == "BGRA" || order == "ARGB" || order == "RGB" || order == "BGR";
}

// Copies a Magick picture into a 32-bit bitmap of the same size; rows turned
// over unless `keepRowOrder`.
std::unique_ptr<CDib> ToDib(Magick::Image& image, bool keepRowOrder)
{
    const int width = static_cast<int>(image.columns());
    const int height = static_cast<int>(image.rows());
    auto dib = std::make_unique<CDib>();
    if (!dib->Create(width, height, 32))
        return nullptr;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    image.write(0, 0, width, height, "BGRA", Magick::CharPixel, rows.data());
    for (int y = 0; y < height; ++y) {
        const int target = keepRowOrder ? y : height - 1 - y;
        std::memcpy(dib->Row(target), rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                    static_cast<size_t>(width) * 4);
    }
    return dib;
}

// The picture part of a pooled image as packed RGBA rows, top row first.
std::vector<uint8_t> PackedRGBA(const orvia::PooledImage& image)
{
    std::vector<uint8_t> rows;
    const PixelBlock* block = image.Block();
    if (!block || !block->pBits || image.width > block->nTexWidth || image.height > block->nTexHeight)
        return rows;
    rows.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    const size_t sourceRow = static_cast<size_t>(block->nTexWidth) * static_cast<size_t>(image.bytesPerPixel);
    uint8_t* out = rows.data();
    for (int y = 0; y < image.height; ++y) {
        const int blockRow = image.topDown ? y : image.height - 1 - y;
        const uint8_t* in = block->pBits + static_cast<size_t>(blockRow) * sourceRow;
        for (int x = 0; x < image.width; ++x, in += image.bytesPerPixel, out += 4) {
            out[0] = image.rgbOrder ? in[0] : in[2];
            out[1] = in[1];
            out[2] = image.rgbOrder ? in[2] : in[0];
            out[3] = image.bytesPerPixel == 4 ? in[3] : 0xFF;
        }
    }
    return rows;
}

} // namespace

std::unique_ptr<CDib> CreateThumbnailBitmap(const void* pixels, int sourceWidth, int sourceHeight, int targetWidth,
                                            int targetHeight, const char* order)
{
    const std::string map = order ? order : "BGRA";
    const int height = std::abs(targetHeight);
    if (!pixels || !KnownOrder(map) || !orvia::ImageFileReader::WithinLimits(sourceWidth, sourceHeight) ||
        !orvia::ImageFileReader::WithinLimits(targetWidth, height))
        return nullptr;
    orvia::ImageFileReader::Initialize();
    try {
        Magick::Image image(static_cast<size_t>(sourceWidth), static_cast<size_t>(sourceHeight), map,
                            Magick::CharPixel, pixels);
        Magick::Geometry size(static_cast<size_t>(targetWidth), static_cast<size_t>(height));
        size.aspect(true);
        image.resize(size);
        return ToDib(image, targetHeight < 0);
    } catch (const std::exception& error) {
        orvia::ImageFileReader::SetLastError(error.what());
        return nullptr;
    }
}

namespace orvia {

std::unique_ptr<CDib> FittedThumbnail(const PooledImage& image, int width, int height)
{
    if (width < 1 || height < 1 || !ImageFileReader::WithinLimits(width, height))
        return nullptr;
    const std::vector<uint8_t> rows = PackedRGBA(image);
    if (rows.empty())
        return nullptr;
    ImageFileReader::Initialize();
    try {
        Magick::Image picture(static_cast<size_t>(image.width), static_cast<size_t>(image.height), "RGBA",
                              Magick::CharPixel, rows.data());
        const double scale = std::min(static_cast<double>(width) / image.width,
                                      static_cast<double>(height) / image.height);
        const size_t fittedWidth = std::max<size_t>(1, static_cast<size_t>(std::lround(image.width * scale)));
        const size_t fittedHeight = std::max<size_t>(1, static_cast<size_t>(std::lround(image.height * scale)));
        Magick::Geometry fitted(fittedWidth, fittedHeight);
        fitted.aspect(true);
        picture.resize(fitted);
        Magick::Image canvas(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height)),
                             Magick::Color("transparent"));
        canvas.matte(true);
        canvas.composite(picture, static_cast<ssize_t>((static_cast<size_t>(width) - fittedWidth) / 2),
                         static_cast<ssize_t>((static_cast<size_t>(height) - fittedHeight) / 2),
                         Magick::OverCompositeOp);
        return ToDib(canvas, false);
    } catch (const std::exception& error) {
        ImageFileReader::SetLastError(error.what());
        return nullptr;
    }
}

} // namespace orvia

std::unique_ptr<CDib> MakeImageFileThumbnail(const QString& path, int width, int height, float, float, float)
{
    orvia::ImageReadResult result;
    const std::shared_ptr<orvia::PooledImage> image =
        orvia::ImageFileReader::Read(path.toStdString(), CDib::m_bMergeLayers.load(), &result);
    return image ? orvia::FittedThumbnail(*image, width, height) : nullptr;
}

std::unique_ptr<CDib> LoadFileThumbnailBitmap(const QString& path, int size, float* width, float* height,
                                              float* depth)
{
    orvia::ImageReadResult result;
    const std::shared_ptr<orvia::PooledImage> image =
        orvia::ImageFileReader::Read(path.toStdString(), CDib::m_bMergeLayers.load(), &result);
    if (!image)
        return nullptr;
    if (width)
        *width = static_cast<float>(image->width);
    if (height)
        *height = static_cast<float>(image->height);
    if (depth)
        *depth = image->hasAlpha ? 32.0f : 24.0f;
    return orvia::FittedThumbnail(*image, size, size);
}
