#pragma once

// The output frame turned into YUVA in place, for outputs that take their
// picture as luma, chroma and key (the frame buffer's option 37) when the
// back-end has no conversion of its own (CFrameBuffer::TranscodeYuva).
//
// Each pixel of the current target's rectangle (0, 0, width, height) is read
// back, converted and written again: red takes Y, green Cb, blue Cr and
// alpha keeps the key. The colour is converted as the renderer left it (the
// fill premultiplied by its key, gamma-corrected); luma runs from 16
// to 235 and chroma from 16 to 240 around 128 (video range), with the
// BT.709 matrix for high-definition rasters (more than 576 lines) and the
// BT.601 one for standard definition.
//
// Runs on the rendering thread with its context current; the pixel store
// belongs to the caller's thread and is kept from frame to frame, so a play
// allocates once.

#include <cstdint>
#include <vector>

namespace orvia {

class CYuvaTranscode
{
public:
    struct Yuva
    {
        uint8_t y;
        uint8_t cb;
        uint8_t cr;
        uint8_t a;
    };
    // One pixel by the matrix of a raster of `height` lines.
    static Yuva Convert(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t height);
    // Converts the rows of the current target in place; false for an empty
    // rectangle.
    bool TranscodeTarget(int32_t width, int32_t height);
    // The calling thread's converter.
    static CYuvaTranscode& ForThread();

private:
    std::vector<uint8_t> m_pixels;
};

} // namespace orvia
