#pragma once

// CDib: a device-independent bitmap in memory, as pictures travel between the
// image objects, the clipboard, the still stores, the thumbnails and the
// texture pool: 24 or 32 bits per pixel in B, G, R(, A) byte order, rows
// bottom row first, each row padded to a multiple of 4 bytes.

#include "core/types/AnchorInformation.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {
class PooledImage;
}
namespace Magick {
class Image;
}

class CDib
{
public:
    CDib() = default;
    CDib(const CDib&) = default;
    CDib& operator=(const CDib&) = default;
    virtual ~CDib();

    // A zeroed width x height bitmap of 24 or 32 bits per pixel; false (and
    // the bitmap empty) for another bit count, a side below 1 or above the
    // image size limits, or when memory runs out.
    bool Create(int32_t width, int32_t height, int32_t bitCount);
    // A bitmap holding copies of `bits`: rows of width x bitCount / 8 bytes,
    // padded to 4 bytes, bottom row first unless `topDown` (then the rows are
    // turned over into bitmap order). The device context is not used (there
    // is no display device to match). False as Create, or for null bits.
    bool CreateDibFromPixels(int32_t width, int32_t height, const void* bits, int32_t bitCount, void* deviceContext,
                             bool topDown);
    // Reads a picture file through the image reader into a 32-bit bitmap
    // (m_bMergeLayers: a layered file's layers flattened, else its composite).
    // False, with M_sLastImageMagickErr() saying why, when it cannot be read.
    bool Read(const QString& path);
    // A 32-bit bitmap of an ImageMagick image (its alpha kept; an image
    // without alpha is opaque). False, the bitmap empty, for an image without
    // pixels or above the size limits.
    bool CreateDibFromMagick(const Magick::Image& image);
    // A 32-bit bitmap of a picture file scaled to width x height (a side of 0
    // keeps the picture's side); false, with M_sLastImageMagickErr() saying
    // why, when the file cannot be read.
    bool CreateDibFromFile(const QString& path, int32_t width, int32_t height);
    // Reads the first picture of a file into *image; false (and *image
    // empty) when it cannot be read, with M_sLastImageMagickErr() saying why.
    static bool ReadImageFile(const QString& path, Magick::Image* image);
    // The size of a picture file from its header, and the bits per pixel of
    // the bitmap it gives: 32 with an alpha channel, else 24. False with all
    // three 0 when the file is no picture this reader takes.
    static bool DibSize(const QString& path, int32_t* width, int32_t* height, int32_t* depth);
    // A 32-bit bitmap of a pooled picture (its width x height part).
    bool CreateFromPooled(const orvia::PooledImage& image);
    // A width x height 32-bit bitmap of the ramp of twelve anchors in the
    // drawing case (RampImage.h); the bitmap keeps the anchors and the case
    // (Anchors(), DrawingCase()). False, the bitmap empty, for null anchors,
    // a case outside 0 to 8, or as Create.
    bool CreateDibFromAnchor(int32_t width, int32_t height, const AnchorInformation* anchors,
                             DrawingCasesDef drawingCase);

    bool IsEmpty() const { return m_bits.empty(); }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t BitCount() const { return m_bitCount; }
    int32_t Planes() const { return 1; }
    int32_t BytesPerPixel() const { return m_bitCount / 8; }
    // Bytes from one row to the next (a multiple of 4).
    int32_t RowBytes() const { return m_rowBytes; }
    size_t ByteCount() const { return m_bits.size(); }
    uint8_t* GetBits() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const uint8_t* GetBits() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    // Row y counted from the bottom of the picture (bitmap order).
    uint8_t* Row(int32_t y) { return m_bits.data() + RowOffset(y); }
    const uint8_t* Row(int32_t y) const { return m_bits.data() + RowOffset(y); }
    // The pixel at (x, y), y from the top, as 0xAARRGGBB (alpha 0xFF for 24 bits).
    uint32_t PixelARGB(int32_t x, int32_t y) const;

    const QString& Name() const { return m_name; }
    void Name(const QString& name) { m_name = name; }

    // Whether the bitmap was drawn from a ramp, and the ramp it was drawn
    // from (all anchors zero and case 0 otherwise).
    bool IsRamp() const { return m_ramp; }
    const AnchorRamp& Anchors() const { return m_anchors; }
    DrawingCasesDef DrawingCase() const { return m_drawingCase; }
    // The name the texture pool keeps the ramp picture under (equal ramps
    // give equal names); empty for a bitmap not drawn from a ramp.
    QString GradatedName() const;
    static QString GradatedName(const AnchorInformation* anchors, DrawingCasesDef drawingCase);

    // How many layers a picture file has (1 for a plain picture, 0 when it
    // cannot be read); *name and *extension receive the file's base name and
    // extension. `flags` is not used by this reader.
    static int MultipleLayerFile(const QString& path, QString* name, QString* extension, int flags);

    // Reads flatten a layered file's layers (true) or take its stored
    // composite (false). Process-wide, off at start.
    static std::atomic<bool> m_bMergeLayers;
    // The calling thread's text of its last failed picture read.
    static QString M_sLastImageMagickErr();

private:
    size_t RowOffset(int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_rowBytes); }
    static int32_t RowBytesFor(int32_t width, int32_t bitCount);

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitCount = 0;
    int32_t m_rowBytes = 0;
    std::vector<uint8_t> m_bits;
    QString m_name;
    bool m_ramp = false;
    AnchorRamp m_anchors{};
    DrawingCasesDef m_drawingCase = kDrawCorners;
};
