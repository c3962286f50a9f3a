#pragma once

// Font records in the byte layout of the Windows font enumeration and glyph
// metric structures, as font data and glyphs keep them: a logical font
// (60 bytes), the enumerated logical font that adds the full name and style
// (156 bytes), the enumeration's text metrics (72 bytes) and the metrics of
// one glyph (20 bytes). Narrow texts are Windows-1252, NUL-terminated within
// their arrays when shorter than them. Lengths are in the font's logical units.

#include <cstdint>

namespace orvia {

inline constexpr int kFaceNameSize = 32;
inline constexpr int kFullNameSize = 64;

struct LogFontA
{
    int32_t lfHeight = 0;       // < 0: character (em) height; > 0: cell height
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;   // tenths of a degree
    int32_t lfOrientation = 0;  // tenths of a degree
    int32_t lfWeight = 0;       // 0 default, 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[kFaceNameSize] = {};
};

struct EnumLogFontA
{
    LogFontA elfLogFont;
    char elfFullName[kFullNameSize] = {};
    char elfStyle[kFaceNameSize] = {};
};

struct NewTextMetricA
{
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 0;
    int32_t tmDigitizedAspectY = 0;
    uint8_t tmFirstChar = 0;
    uint8_t tmLastChar = 0;
    uint8_t tmDefaultChar = 0;
    uint8_t tmBreakChar = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
    uint32_t ntmFlags = 0;
    uint32_t ntmSizeEM = 0;     // the em square in font design units
    uint32_t ntmCellHeight = 0;
    uint32_t ntmAvgWidth = 0;
};

struct GlyphMetrics
{
    uint32_t gmBlackBoxX = 0;
    uint32_t gmBlackBoxY = 0;
    int32_t gmptGlyphOriginX = 0;
    int32_t gmptGlyphOriginY = 0;
    int16_t gmCellIncX = 0;
    int16_t gmCellIncY = 0;
};

static_assert(sizeof(LogFontA) == 60);
static_assert(sizeof(EnumLogFontA) == 156);
static_assert(sizeof(NewTextMetricA) == 72);
static_assert(sizeof(GlyphMetrics) == 20);

} // namespace orvia
