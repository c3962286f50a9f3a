#include "effects/particles/ParticlePicture.h"

#include "render/Dib.h"
#include "render/PixelBlock.h"
#include "render/ResizePixels.h"
#include "templates3d/characters/PixelBlockFromDib.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvia::effects {

namespace {

constexpr int32_t kPictureBytesPerPixel = 4;
constexpr double kDotFalloff = 2.2;
constexpr int32_t kDotCentre = 128;
// The TARGA header: 18 bytes; image type 2 is uncompressed true colour.
constexpr size_t kTargaHeaderBytes = 18;
constexpr uint8_t kTargaTrueColour = 2;
constexpr uint8_t kTargaBitsPerPixel = 32;
constexpr uint8_t kTargaTopDown = 0x20;
constexpr int32_t kTargaMaxSide = 16384;

QString BuiltInPicturePath()
{
    return QStringLiteral(":/orvia/images/443.tga");
}

bool ScaleToPicture(const uint8_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* bgra)
{
    const size_t bytes = static_cast<size_t>(kParticlePictureSize) * kParticlePictureSize * kPictureBytesPerPixel;
    bgra->assign(bytes, 0);
    if (width == kParticlePictureSize && height == kParticlePictureSize) {
        std::memcpy(bgra->data(), pixels, bytes);
        return true;
    }
    return ResizePixelsRect(bgra->data(), kParticlePictureSize, kParticlePictureSize, pixels, width, height,
                            kPictureBytesPerPixel) == 0;
}

} // namespace

std::vector<uint8_t> MakeParticleDot()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kParticlePictureSize) * kParticlePictureSize * 4);
    uint8_t* out = pixels.data();
    for (int32_t row = 0; row < kParticlePictureSize; ++row) {
        for (int32_t column = 0; column < kParticlePictureSize; ++column, out += 4) {
            const auto d = static_cast<int32_t>(std::hypot(row - kDotCentre, column - kDotCentre));
            const double alpha = std::max(0.0, 255.0 - kDotFalloff * d);
            out[0] = out[1] = out[2] = 255;
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return pixels;
}

bool DecodeTarga32(const uint8_t* data, size_t size, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height)
{
    if (!data || size < kTargaHeaderBytes) {
        return false;
    }
    const size_t idLength = data[0];
    const bool hasColourMap = data[1] != 0;
    const int32_t w = data[12] | (data[13] << 8);
    const int32_t h = data[14] | (data[15] << 8);
    if (hasColourMap || data[2] != kTargaTrueColour || data[16] != kTargaBitsPerPixel || w < 1 || h < 1 ||
        w > kTargaMaxSide || h > kTargaMaxSide) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(h);
    const size_t start = kTargaHeaderBytes + idLength;
    if (size < start || size - start < pixelBytes) {
        return false;
    }
    bgra->resize(pixelBytes);
    const bool topDown = (data[17] & kTargaTopDown) != 0;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t from = topDown ? h - 1 - y : y;
        std::memcpy(bgra->data() + rowBytes * static_cast<size_t>(y), data + start + rowBytes * static_cast<size_t>(from),
                    rowBytes);
    }
    *width = w;
    *height = h;
    return true;
}

bool ReadParticlePicture(const QString& source, bool builtIn, std::vector<uint8_t>* bgra)
{
    if (builtIn) {
        QFile file(BuiltInPicturePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray bytes = file.readAll();
        std::vector<uint8_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        if (!DecodeTarga32(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                           &pixels, &width, &height)) {
            return false;
        }
        return ScaleToPicture(pixels.data(), width, height, bgra);
    }
    CDib dib;
    if (!dib.Read(source)) {
        return false;
    }
    int32_t bytesPerPixel = 0;
    PixelBlock* block = orvia::CreatePixelBlockFromDib(&dib, &bytesPerPixel);
    if (!block) {
        return false;
    }
    bool read = false;
    if (bytesPerPixel == kPictureBytesPerPixel) {
        read = ScaleToPicture(block->pBits, block->nTexWidth, block->nTexHeight, bgra);
    }
    PixelBlock::Free(block);
    return read;
}

} // namespace orvia::effects
