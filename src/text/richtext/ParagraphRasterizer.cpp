#include "text/richtext/ParagraphRasterizer.h"

#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

void Blit(const GlyphBitmap& bitmap, int32_t penX, int32_t baselineY, CoverageImage* target)
{
    const int32_t left = penX + bitmap.left;
    const int32_t top = baselineY - bitmap.top;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const int32_t ty = top + y;
        if (ty < 0 || ty >= target->height)
            continue;
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const int32_t tx = left + x;
            if (tx < 0 || tx >= target->width)
                continue;
            uint8_t& pixel = target->pixels[static_cast<size_t>(ty) * target->width + tx];
            pixel = static_cast<uint8_t>(std::min(255, pixel + bitmap.At(x, y)));
        }
    }
}

} // namespace

CoverageImage RasterizeParagraph(const CRichTextPara& para, int32_t width, int32_t height, double originX,
                                 double originY, CGlyphFontCache* cache)
{
    CoverageImage image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    CGlyphFontCache& glyphs = cache ? *cache : orvia::ServiceOrDefault<CGlyphFontCache>();
    for (int32_t g = 0; g < para.GetGlyphCount(); ++g) {
        const CRichTextGlyph* glyph = para.GetGlyph(g);
        const CRichTextRun* run = glyph->GetRun();
        if (!run || !run->GetFont() || glyph->IsHidden())
            continue;
        const int32_t size26_6 = static_cast<int32_t>(std::lround(run->GetPixelSize() * 64.0));
        auto bitmap = glyphs.GetBitmap(*run->GetFont(), glyph->GetGlyphId(), size26_6);
        if (!bitmap)
            continue;
        // Paragraph y points up from the top edge; picture rows go down.
        const auto& position = glyph->GetPosition();
        const auto& offset = glyph->GetOffset();
        const int32_t penX = static_cast<int32_t>(std::lround(originX + position[0] + offset[0]));
        const int32_t baselineY = static_cast<int32_t>(std::lround(originY - (position[1] + offset[1])));
        Blit(*bitmap, penX, baselineY, &image);
    }
    return image;
}

Image CoverageToImage(const CoverageImage& coverage)
{
    Image image(coverage.width, coverage.height);
    for (int32_t y = 0; y < coverage.height; ++y) {
        for (int32_t x = 0; x < coverage.width; ++x) {
            const uint32_t v = coverage.At(x, y);
            image.SetPixelRGBA(x, y, (v << 24) | (v << 16) | (v << 8) | 0xFF);
        }
    }
    return image;
}

} // namespace orvia
