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

constexpr int32_t kParticlePictureBytesPerPixel = 4;
constexpr double kParticleDotFalloff = 2.2;
constexpr int32_t kParticleDotCentre = 128;
// The TARGA header: 18 bytes; image type 2 is uncompressed true colour.
constexpr size_t kParticleTargaHeaderBytes = 18;
constexpr uint8_t kParticleTargaTrueColour = 2;
constexpr uint8_t kParticleTargaBitsPerPixel = 32;
constexpr uint8_t kParticleTargaTopDown = 0x20;
constexpr int32_t kParticleTargaMaxSide = 16384;

QString ParticleBuiltInPicturePath()
{
    return QStringLiteral(":/orvia/images/443.tga");
}

bool ScaleToParticlePicture(const uint8_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* bgra)
{
    const size_t bytes = static_cast<size_t>(kParticlePictureSize) * kParticlePictureSize * kParticlePictureBytesPerPixel;
    bgra->assign(bytes, 0);
    if (width == kParticlePictureSize && height == kParticlePictureSize) {
        std::memcpy(bgra->data(), pixels, bytes);
        return true;
    }
    return ResizePixelsRect(bgra->data(), kParticlePictureSize, kParticlePictureSize, pixels, width, height,
                            kParticlePictureBytesPerPixel) == 0;
}

std::vector<uint8_t> DrawParticleDot()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kParticlePictureSize) * kParticlePictureSize * 4);
    uint8_t* out = pixels.data();
    for (int32_t row = 0; row < kParticlePictureSize; ++row) {
        for (int32_t column = 0; column < kParticlePictureSize; ++column, out += 4) {
            const auto d = static_cast<int32_t>(std::hypot(row - kParticleDotCentre, column - kParticleDotCentre));
            const double alpha = std::max(0.0, 255.0 - kParticleDotFalloff * d);
            out[0] = out[1] = out[2] = 255;
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return pixels;
}

} // namespace

std::vector<uint8_t> MakeParticleDot()
{
    // Drawn once per process: every particle system read shares its pixels.
    static const std::vector<uint8_t> dot = DrawParticleDot();
    return dot;
}

bool DecodeTarga32(const uint8_t* data, size_t size, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height)
{
    if (!data || size < kParticleTargaHeaderBytes) {
        return false;
    }
    const size_t idLength = data[0];
    const bool hasColourMap = data[1] != 0;
    const int32_t w = data[12] | (data[13] << 8);
    const int32_t h = data[14] | (data[15] << 8);
    if (hasColourMap || data[2] != kParticleTargaTrueColour || data[16] != kParticleTargaBitsPerPixel || w < 1 || h < 1 ||
        w > kParticleTargaMaxSide || h > kParticleTargaMaxSide) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(h);
    const size_t start = kParticleTargaHeaderBytes + idLength;
    if (size < start || size - start < pixelBytes) {
        return false;
    }
    bgra->resize(pixelBytes);
    const bool topDown = (data[17] & kParticleTargaTopDown) != 0;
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
        QFile file(ParticleBuiltInPicturePath());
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
        return ScaleToParticlePicture(pixels.data(), width, height, bgra);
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
    if (bytesPerPixel == kParticlePictureBytesPerPixel) {
        read = ScaleToParticlePicture(block->pBits, block->nTexWidth, block->nTexHeight, bgra);
    }
    PixelBlock::Free(block);
    return read;
}

} // namespace orvia::effects
