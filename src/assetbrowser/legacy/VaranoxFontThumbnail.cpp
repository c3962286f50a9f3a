#include "assetbrowser/legacy/VaranoxFontThumbnail.h"

#include "views/legacy/VnxFontFile.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace orvia::assetbrowser {

namespace {

constexpr size_t kVaranoxGlyphWidthByte = 1;
constexpr size_t kVaranoxGlyphOffsetByte = 2;
constexpr int32_t kVaranoxGlyphGap = 1;
constexpr int32_t kVaranoxSampleGlyphs = 12;
constexpr int32_t kVaranoxThumbMargin = 2;

int32_t VaranoxGlyphWidth(const legacy::VnxFontData& font, uint32_t code)
{
    return code < font.characters.size() ? font.characters[code][kVaranoxGlyphWidthByte] : 0;
}

uint32_t VaranoxGlyphOffset(const legacy::VnxFontData& font, uint32_t code)
{
    const auto& entry = font.characters[code];
    return (static_cast<uint32_t>(entry[kVaranoxGlyphOffsetByte]) << 24) |
           (static_cast<uint32_t>(entry[kVaranoxGlyphOffsetByte + 1]) << 16) |
           (static_cast<uint32_t>(entry[kVaranoxGlyphOffsetByte + 2]) << 8) |
           static_cast<uint32_t>(entry[kVaranoxGlyphOffsetByte + 3]);
}

// Whether the glyph's rows lie inside the bitmap block.
bool VaranoxGlyphDrawable(const legacy::VnxFontData& font, uint32_t code)
{
    const int32_t width = VaranoxGlyphWidth(font, code);
    if (width <= 0 || font.height <= 0)
        return false;
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8);
    const size_t end = static_cast<size_t>(VaranoxGlyphOffset(font, code)) + rowBytes * static_cast<size_t>(font.height);
    return end <= font.bitmaps.size();
}

std::vector<uint32_t> VaranoxSampleCodes(const legacy::VnxFontData& font)
{
    std::vector<uint32_t> codes;
    for (const QChar letter : font.name) {
        const uint32_t code = letter.unicode();
        if (code <= 0xFF && VaranoxGlyphDrawable(font, code))
            codes.push_back(code);
    }
    if (codes.empty()) {
        for (uint32_t code = 0; code < font.characters.size(); ++code) {
            if (VaranoxGlyphDrawable(font, code))
                codes.push_back(code);
        }
    }
    if (static_cast<int32_t>(codes.size()) > kVaranoxSampleGlyphs)
        codes.resize(kVaranoxSampleGlyphs);
    return codes;
}

void DrawVaranoxGlyph(const legacy::VnxFontData& font, uint32_t code, int32_t left, QImage* strip)
{
    const int32_t width = VaranoxGlyphWidth(font, code);
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8);
    const uint8_t* glyph = font.bitmaps.data() + VaranoxGlyphOffset(font, code);
    for (int32_t y = 0; y < font.height; ++y) {
        const uint8_t* row = glyph + rowBytes * static_cast<size_t>(y);
        for (int32_t x = 0; x < width; ++x) {
            if (row[x / 8] & (0x80u >> (x % 8)))
                strip->setPixel(left + x, y, qRgb(0, 0, 0));
        }
    }
}

} // namespace

QImage RenderVaranoxFontThumbnail(const legacy::VnxFontData& font, int32_t side)
{
    const std::vector<uint32_t> codes = VaranoxSampleCodes(font);
    if (codes.empty() || side <= 2 * kVaranoxThumbMargin)
        return QImage();
    int32_t stripWidth = 0;
    for (uint32_t code : codes)
        stripWidth += VaranoxGlyphWidth(font, code) + kVaranoxGlyphGap;
    QImage strip(stripWidth, font.height, QImage::Format_RGB32);
    strip.fill(qRgb(255, 255, 255));
    int32_t left = 0;
    for (uint32_t code : codes) {
        DrawVaranoxGlyph(font, code, left, &strip);
        left += VaranoxGlyphWidth(font, code) + kVaranoxGlyphGap;
    }
    const int32_t inner = side - 2 * kVaranoxThumbMargin;
    const QImage fitted = strip.scaled(inner, inner, Qt::KeepAspectRatio, Qt::FastTransformation);
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    QPainter painter(&picture);
    painter.drawImage((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    return picture;
}

} // namespace orvia::assetbrowser
