#pragma once

// CPixelFrame: the alpha-border frame of a picture: one byte for each pixel of
// the picture's outer ring (its first and last rows and columns), the alpha
// values that are exchanged into the picture to give it a transparent edge
// and exchanged back to take it away again.
//
// A new frame holds zeros, so the first exchange clears the ring's alpha
// (keeping the picture's own values in the frame) and the second puts them
// back: exchanging is its own inverse.

#include <cstddef>
#include <cstdint>
#include <vector>

struct PixelBlock;

class CPixelFrame
{
public:
    CPixelFrame() = default;
    // A frame of zeros for a width x height picture (empty for a side below 1).
    CPixelFrame(int32_t width, int32_t height);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // The ring's pixel count: the byte count of a frame of this size.
    size_t ByteCount() const { return m_bytes.size(); }
    bool IsEmpty() const { return m_bytes.empty(); }
    const uint8_t* Bytes() const { return m_bytes.data(); }
    // Whether the frame fits a picture of this size.
    bool Fits(int32_t width, int32_t height) const { return !IsEmpty() && width == m_width && height == m_height; }

    // Exchanges the frame's bytes with the alpha of the ring of a block of
    // 4-byte pixels (alpha in the fourth byte). False, changing nothing, when
    // the block is missing, its size differs from the frame's, or its pixels
    // have no alpha.
    bool NailTo(PixelBlock* block, int32_t bytesPerPixel);

    // The pixels of the outer ring of a width x height picture.
    static size_t RingSize(int32_t width, int32_t height);

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_bytes;
};
