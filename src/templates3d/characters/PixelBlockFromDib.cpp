#include "templates3d/characters/PixelBlockFromDib.h"

#include "render/Dib.h"

#include <cstring>

namespace orvia {

PixelBlock* CreatePixelBlockFromDib(const CDib* image, int32_t* bytesPerPixel, std::size_t maxBytes)
{
    if (!image)
        return nullptr;
    const int32_t pixelBytes = image->Planes() * image->BitCount() / 8;
    if (bytesPerPixel)
        *bytesPerPixel = pixelBytes;
    const uint8_t* bits = image->GetBits();
    const int64_t width = image->Width();
    const int64_t height = image->Height();
    if (!bits || width < 1 || height < 1 || pixelBytes < 1 || pixelBytes > 4)
        return nullptr;
    const uint64_t size = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(pixelBytes);
    if (size > maxBytes)
        return nullptr;
    PixelBlock* block = PixelBlock::Create(static_cast<int32_t>(width), static_cast<int32_t>(height), pixelBytes);
    if (!block)
        return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes);
    for (int32_t y = 0; y < image->Height(); ++y)
        std::memcpy(block->pBits + static_cast<std::size_t>(y) * rowBytes, image->Row(y), rowBytes);
    return block;
}

} // namespace orvia
