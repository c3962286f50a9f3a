#include "render/PooledImage.h"

#include <cstring>

namespace orvia {

std::shared_ptr<PooledImage> PooledImage::Clone() const
{
    auto copy = std::make_shared<PooledImage>();
    if (m_block) {
        PixelBlock* block = PixelBlock::Create(m_block->nTexWidth, m_block->nTexHeight, bytesPerPixel);
        if (!block)
            return nullptr;
        std::memcpy(block->pBits, m_block->pBits, ByteCount());
        copy->m_block = block;
    }
    copy->width = width;
    copy->height = height;
    copy->bytesPerPixel = bytesPerPixel;
    copy->rgbOrder = rgbOrder;
    copy->topDown = topDown;
    copy->hasAlpha = hasAlpha;
    copy->left = left;
    copy->top = top;
    copy->transparency = transparency;
    copy->layerName = layerName;
    copy->isLayer = isLayer;
    copy->xmp = xmp;
    copy->sourcePath = sourcePath;
    return copy;
}

PixelBlock* PooledImage::TakeBlock()
{
    PixelBlock* block = m_block;
    m_block = nullptr;
    return block;
}

size_t PooledImage::ByteCount() const
{
    return m_block ? PixelBlock::ByteCount(m_block->nTexWidth, m_block->nTexHeight, bytesPerPixel) : 0;
}

} // namespace orvia
