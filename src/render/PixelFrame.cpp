#include "render/PixelFrame.h"

#include "render/PixelBlock.h"

#include <utility>

CPixelFrame::CPixelFrame(int32_t width, int32_t height)
{
    const size_t ring = RingSize(width, height);
    if (ring == 0)
        return;
    m_width = width;
    m_height = height;
    m_bytes.assign(ring, 0);
}

size_t CPixelFrame::RingSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return 0;
    const size_t innerWidth = static_cast<size_t>(width > 2 ? width - 2 : 0);
    const size_t innerHeight = static_cast<size_t>(height > 2 ? height - 2 : 0);
    const size_t inner = innerWidth * innerHeight;
    return static_cast<size_t>(width) * static_cast<size_t>(height) - inner;
}

bool CPixelFrame::NailTo(PixelBlock* block, int32_t bytesPerPixel)
{
    if (!block || !block->pBits || bytesPerPixel != 4 || !Fits(block->nTexWidth, block->nTexHeight))
        return false;
    const size_t stride = static_cast<size_t>(m_width) * 4;
    size_t next = 0;
    auto exchange = [&](int32_t x, int32_t y) {
        uint8_t& alpha = block->pBits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + 3];
        std::swap(alpha, m_bytes[next++]);
    };
    // First row, last row (when there is a second one), then the two ends of
    // every row between them.
    for (int32_t x = 0; x < m_width; ++x)
        exchange(x, 0);
    if (m_height > 1) {
        for (int32_t x = 0; x < m_width; ++x)
            exchange(x, m_height - 1);
    }
    for (int32_t y = 1; y < m_height - 1; ++y) {
        exchange(0, y);
        if (m_width > 1)
            exchange(m_width - 1, y);
    }
    return next == m_bytes.size();
}
