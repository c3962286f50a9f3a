#pragma once

// PooledImage: a picture the texture pool holds in memory: its pixels (a
// PixelBlock the record owns), how they are laid out, the layer facts of a
// layered file and the file's XMP packet. Decoded files, blocks handed to the
// pool and pictures made from DIBs all become one of these; pool entries of
// the same picture with different texture parameters share it.

#include "render/PixelBlock.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class PooledImage
{
public:
    PooledImage() = default;
    // Takes the block (may be null).
    explicit PooledImage(PixelBlock* block) : m_block(block) {}
    ~PooledImage() { PixelBlock::Free(m_block); }
    PooledImage(const PooledImage&) = delete;
    PooledImage& operator=(const PooledImage&) = delete;

    // A deep copy (pixels and facts); null when memory runs out.
    std::shared_ptr<PooledImage> Clone() const;

    PixelBlock* Block() const { return m_block; }
    // Gives the block up without freeing it (the caller owns it again).
    PixelBlock* TakeBlock();
    bool HasPixels() const { return m_block && m_block->pBits; }
    size_t ByteCount() const;

    // Picture size: the first `height` rows and `width` columns of the block
    // (usually the whole block).
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 4;
    bool rgbOrder = true;        // RGB(A); false: BGR(A)
    bool topDown = true;         // first row of the block is the top of the picture
    bool hasAlpha = false;       // the file had an alpha channel
    // Layer of a layered file: its place in the document, its transparency
    // (0 opaque to 255) and name.
    int32_t left = 0;
    int32_t top = 0;
    int32_t transparency = 0;
    QString layerName;
    bool isLayer = false;        // one layer of a layered file (its description names the layer)
    std::string xmp;             // the file's XMP packet, empty when none
    std::string sourcePath;      // the local file it was read from, empty for handed pixels

private:
    PixelBlock* m_block = nullptr;
};

} // namespace orvia
