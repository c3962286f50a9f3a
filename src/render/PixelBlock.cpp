#include "render/PixelBlock.h"

#include <new>

size_t PixelBlock::ByteCount(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    if (width < 1 || height < 1 || bytesPerPixel < 1 || bytesPerPixel > 4)
        return 0;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel);
    return bytes > kMaxPixelBytes ? 0 : bytes;
}

PixelBlock* PixelBlock::Create(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    const size_t bytes = ByteCount(width, height, bytesPerPixel);
    if (bytes == 0)
        return nullptr;
    uint8_t* bits = new (std::nothrow) uint8_t[bytes]();
    if (!bits)
        return nullptr;
    PixelBlock* block = new (std::nothrow) PixelBlock{width, height, bits};
    if (!block)
        delete[] bits;
    return block;
}

void PixelBlock::Free(PixelBlock* block)
{
    if (!block)
        return;
    delete[] block->pBits;
    delete block;
}
