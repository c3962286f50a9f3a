#pragma once

// Draws a laid-out paragraph's glyph bitmaps into an 8-bit coverage picture:
// a quick still of a text (previews, thumbnails, checks) without a GL
// context. Glyph origins are rounded to whole pixels; overlapping coverage
// adds up, capped at 255. Hidden glyphs are left out; glyph offsets count.

#include "platform/egl/Image.h"

#include <cstdint>
#include <vector>

class CGlyphFontCache;
class CRichTextPara;

namespace orvia {

struct CoverageImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;   // rows top-down, `width` bytes each

    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The paragraph drawn into a picture of the given size, its top-left corner
// at (originX, originY) pixels. Null cache: the process's.
CoverageImage RasterizeParagraph(const CRichTextPara& para, int32_t width, int32_t height, double originX = 0.0,
                                 double originY = 0.0, CGlyphFontCache* cache = nullptr);

// The coverage as an opaque grey RGBA picture (white text on black).
Image CoverageToImage(const CoverageImage& coverage);

} // namespace orvia
