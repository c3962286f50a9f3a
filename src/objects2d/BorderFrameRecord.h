#pragma once

// BorderFrameRecord: the alpha-border frame as a 2D image record stores it
// (docs/formats/image2d.md): int32 width, int32 height, int32 border width
// in pixels, uint32 byte count, then that many bytes (one alpha value per
// pixel of the border ring).
//
// Read refuses, with CArchiveException badSchema and this record unchanged,
// sizes outside 0 to 4096, a negative border width, or more bytes than the
// picture has pixels; a record that ends early raises endOfFile.

#include <cstdint>
#include <vector>

class CArchive;
class CPixelFrame;

namespace orvia {

struct BorderFrameRecord
{
    static constexpr int32_t kMaxSide = 4096;

    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nBorderWidth = 0;
    std::vector<uint8_t> bytes;

    bool IsEmpty() const { return bytes.empty(); }

    // The frame records of old messages, which carried none: a ring two
    // pixels wide of fully opaque alpha, (w x h) - ((w - 4) x (h - 4)) bytes
    // when both sides exceed 4, else w x h bytes. Empty for a side below 1.
    static BorderFrameRecord MakeDefault(int32_t width, int32_t height);
    // The record of a pool frame (its ring one pixel wide).
    static BorderFrameRecord FromPixelFrame(const CPixelFrame& frame);

    void Write(CArchive& ar) const;
    void Read(CArchive& ar);
};

} // namespace orvia
