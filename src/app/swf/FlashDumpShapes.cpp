// CFlashDump: matrices, colour transforms, shapes, morph shapes, fonts and
// static text.

#include "app/swf/FlashFileDumperPrivate.h"

#include <vector>

namespace orvia {

namespace {

constexpr double kFlashTwips = 20.0;
constexpr double kFlashFixed16 = 65536.0;
// Fill style types (bits).
constexpr uint8_t kFlashGradientFill = 0x10;
constexpr uint8_t kFlashBitmapFill = 0x40;
// A style count of 255 is followed by a 16-bit count.
constexpr uint16_t kFlashExtendedCount = 255;
// Shape record flags of a style change.
constexpr uint32_t kShapeMoveTo = 0x01;
constexpr uint32_t kShapeFill0 = 0x02;
constexpr uint32_t kShapeFill1 = 0x04;
constexpr uint32_t kShapeLine = 0x08;
constexpr uint32_t kShapeNewStyles = 0x10;
// DefineFont2 flags.
constexpr uint16_t kFont2WideOffsets = 0x08;
constexpr uint16_t kFont2WideCodes = 0x04;
constexpr uint16_t kFont2Layout = 0x80;
// DefineText record bits.
constexpr uint8_t kTextStyleRecord = 0x80;
constexpr uint8_t kTextHasFont = 0x08;
constexpr uint8_t kTextHasColour = 0x04;
constexpr uint8_t kTextHasX = 0x01;
constexpr uint8_t kTextHasY = 0x02;
// Code-table entries per line.
constexpr int kFont2CodesPerLine = 8;

double FlashPixels(int32_t twips)
{
    return twips / kFlashTwips;
}

} // namespace

void CFlashDump::DumpMatrix()
{
    InitBits();
    double scaleX = 1.0;
    double scaleY = 1.0;
    double skew0 = 0.0;
    double skew1 = 0.0;
    if (GetBits(1)) {
        const int bits = static_cast<int>(GetBits(5));
        scaleX = GetSBits(bits) / kFlashFixed16;
        scaleY = GetSBits(bits) / kFlashFixed16;
    }
    if (GetBits(1)) {
        const int bits = static_cast<int>(GetBits(5));
        skew0 = GetSBits(bits) / kFlashFixed16;
        skew1 = GetSBits(bits) / kFlashFixed16;
    }
    const int bits = static_cast<int>(GetBits(5));
    const int32_t x = GetSBits(bits);
    const int32_t y = GetSBits(bits);
    InitBits();
    Out("%s\t[%5.3f   %5.3f]\n", Indent(), scaleX, skew0);
    Out("%s\t[%5.3f   %5.3f]\n", Indent(), skew1, scaleY);
    Out("%s\t[%5.3f   %5.3f]\n", Indent(), FlashPixels(x), FlashPixels(y));
}

void CFlashDump::DumpColourTransform(bool alpha)
{
    InitBits();
    const bool hasAdd = GetBits(1) != 0;
    const bool hasMultiply = GetBits(1) != 0;
    const int bits = static_cast<int>(GetBits(4));
    // Red, green, blue, alpha.
    int32_t multiply[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
    const int channels = alpha ? 4 : 3;
    if (hasMultiply) {
        for (int channel = 0; channel < channels; ++channel)
            multiply[channel] = GetSBits(bits);
    }
    if (hasAdd) {
        for (int channel = 0; channel < channels; ++channel)
            add[channel] = GetSBits(bits);
    }
    InitBits();
    const auto u = [](int32_t value) { return static_cast<unsigned>(value); };
    Out("%sCXFORM:\n", Indent());
    Out("%sAlpha:  mul:%04u  add:%04u\n", Indent(), u(multiply[3]), u(add[3]));
    Out("%sRed:    mul:%04u  add:%04u\n", Indent(), u(multiply[0]), u(add[0]));
    Out("%sGreen:  mul:%04u  add:%04u\n", Indent(), u(multiply[1]), u(add[1]));
    Out("%sBlue:   mul:%04u  add:%04u\n", Indent(), u(multiply[2]), u(add[2]));
}

uint32_t CFlashDump::Colour(bool alpha)
{
    const uint32_t red = U8();
    const uint32_t green = U8();
    const uint32_t blue = U8();
    const uint32_t opacity = alpha ? U8() : 0xFFu;
    return opacity << 24 | red << 16 | green << 8 | blue;
}

void CFlashDump::DumpFillStyles(bool alpha)
{
    uint32_t count = U8();
    if (count == kFlashExtendedCount)
        count = U16();
    Out("\tNumber of fill styles \t%u\n", static_cast<unsigned>(count));
    for (uint32_t style = 0; style < count && !m_overrun; ++style) {
        const uint8_t type = U8();
        if (type & kFlashGradientFill) {
            // The matrix comes first in the file; it is written after the colours.
            const std::size_t matrixAt = m_pos;
            DumpMatrixSkip();
            const uint32_t colours = U8();
            Out("%s\tGradient Fill with %u colors\n", Indent(), static_cast<unsigned>(colours));
            for (uint32_t index = 0; index < colours && !m_overrun; ++index) {
                const uint32_t ratio = U8();
                const uint32_t colour = Colour(alpha);
                Out("%s\tcolor:%d: at:%d  RGBA:%08x\n", Indent(), static_cast<int>(index), static_cast<int>(ratio),
                    static_cast<unsigned>(colour));
            }
            const std::size_t after = m_pos;
            Out("%s\tGradient Matrix:\n", Indent());
            m_pos = matrixAt;
            DumpMatrix();
            m_pos = after;
        } else if (type & kFlashBitmapFill) {
            Out("%s\tBitmap Fill: %04x\n", Indent(), static_cast<unsigned>(U16()));
            DumpMatrix();
        } else {
            Out("%s\tSolid Color Fill RGB_HEX %06x\n", Indent(), static_cast<unsigned>(Colour(alpha)));
        }
    }
}

void CFlashDump::DumpMatrixSkip()
{
    InitBits();
    for (int part = 0; part < 2; ++part) {
        if (GetBits(1)) {
            const int bits = static_cast<int>(GetBits(5));
            GetBits(bits);
            GetBits(bits);
        }
    }
    const int bits = static_cast<int>(GetBits(5));
    GetBits(bits);
    GetBits(bits);
    InitBits();
}

void CFlashDump::DumpLineStyles(bool alpha)
{
    uint32_t count = U8();
    if (count == kFlashExtendedCount)
        count = U16();
    Out("\tNumber of line styles \t%u\n", static_cast<unsigned>(count));
    for (uint32_t style = 0; style < count && !m_overrun; ++style) {
        const uint16_t width = U16();
        const uint32_t colour = Colour(alpha);
        Out("\tLine style %-5u width %g color RGB_HEX %06x\n", static_cast<unsigned>(style + 1), width / kFlashTwips,
            static_cast<unsigned>(colour));
    }
}

void CFlashDump::DumpShapeRecords(bool alpha)
{
    InitBits();
    m_fillBits = static_cast<int>(GetBits(4));
    m_lineBits = static_cast<int>(GetBits(4));
    int32_t x = 0;
    int32_t y = 0;
    // Every record takes at least six bits, and a read past the limit
    // gives the end record: the loop ends.
    for (;;) {
        if (GetBits(1) == 0) {
            const uint32_t flags = GetBits(5);
            if (flags == 0) {
                Out("\tEnd of shape.\n\n");
                break;
            }
            if (flags & kShapeMoveTo) {
                const int bits = static_cast<int>(GetBits(5));
                x = GetSBits(bits);
                y = GetSBits(bits);
                Out("\n\tmoveto: (%g,%g)\n", FlashPixels(x), FlashPixels(y));
            }
            if (flags & kShapeFill0)
                Out("\tFillStyle0: %d (%d bits)\n", static_cast<int>(GetBits(m_fillBits)), m_fillBits);
            if (flags & kShapeFill1)
                Out("\tFillStyle1: %d (%d bits)\n", static_cast<int>(GetBits(m_fillBits)), m_fillBits);
            if (flags & kShapeLine)
                Out("\tLineStyle: %d\n", static_cast<int>(GetBits(m_lineBits)));
            if (flags & kShapeNewStyles) {
                Out("\tFound more Style info\n");
                DumpFillStyles(alpha);
                DumpLineStyles(alpha);
                InitBits();
                m_fillBits = static_cast<int>(GetBits(4));
                m_lineBits = static_cast<int>(GetBits(4));
            }
            if (m_overrun)
                break;
            continue;
        }
        const bool straight = GetBits(1) != 0;
        const int bits = static_cast<int>(GetBits(4)) + 2;
        if (straight) {
            if (GetBits(1)) {
                x += GetSBits(bits);
                y += GetSBits(bits);
                Out("\tlineto: (%g,%g).\n", FlashPixels(x), FlashPixels(y));
            } else if (GetBits(1)) {
                y += GetSBits(bits);
                Out("\tvlineto: (%g,%g).\n", FlashPixels(x), FlashPixels(y));
            } else {
                x += GetSBits(bits);
                Out("\thlineto: (%g,%g).\n", FlashPixels(x), FlashPixels(y));
            }
        } else {
            x += GetSBits(bits);
            y += GetSBits(bits);
            Out("\tcurveto: (%g,%g)", FlashPixels(x), FlashPixels(y));
            x += GetSBits(bits);
            y += GetSBits(bits);
            Out("(%g,%g)\n", FlashPixels(x), FlashPixels(y));
        }
        if (m_overrun)
            break;
    }
}

void CFlashDump::DumpShape(bool alpha)
{
    Out("%stagDefineShape \ttagid %-5u\n", Indent(), static_cast<unsigned>(U16()));
    Rect();
    DumpFillStyles(alpha);
    DumpLineStyles(alpha);
    DumpShapeRecords(alpha);
}

void CFlashDump::DumpMorphShape()
{
    Out("%stagDefineMorphShape: tagid:%d\n", Indent(), static_cast<int>(U16()));
    Rect();
    Rect();
    const uint32_t offset = U32();
    const std::size_t endShape = m_pos + offset;
    // The morph fill and line styles: read, not written.
    uint32_t fills = U8();
    if (fills == kFlashExtendedCount)
        fills = U16();
    for (uint32_t style = 0; style < fills && !m_overrun; ++style) {
        const uint8_t type = U8();
        if (type & kFlashGradientFill) {
            DumpMatrixSkip();
            DumpMatrixSkip();
            const uint32_t colours = U8();
            for (uint32_t index = 0; index < colours && !m_overrun; ++index) {
                U8();
                Colour(true);
                U8();
                Colour(true);
            }
        } else if (type & kFlashBitmapFill) {
            U16();
            DumpMatrixSkip();
            DumpMatrixSkip();
        } else {
            Colour(true);
            Colour(true);
        }
    }
    uint32_t lines = U8();
    if (lines == kFlashExtendedCount)
        lines = U16();
    for (uint32_t style = 0; style < lines && !m_overrun; ++style) {
        U16();
        U16();
        Colour(true);
        Colour(true);
    }
    Out("\n\t--- StartShape ---");
    DumpShapeRecords(true);
    if (m_pos != endShape) {
        Out("Bad offset to end shape\n");
        return;
    }
    Out("\t--- EndShape ---");
    DumpShapeRecords(true);
}

void CFlashDump::DumpGlyph(std::size_t start, std::size_t next, std::size_t tagLimit)
{
    // A glyph's records end where the next glyph's begin: in a damaged
    // font, glyphs that all point at one long run of edges are not each
    // dumped to the end of the tag.
    m_pos = start;
    m_overrun = false;
    SetLimit(next > start && next < tagLimit ? next : tagLimit);
    DumpShapeRecords(false);
    m_limit = tagLimit;
}

void CFlashDump::DumpFont()
{
    const uint16_t font = U16();
    Out("%stagDefineFont \t\tFont ID %-5u\n", Indent(), static_cast<unsigned>(font));
    const std::size_t table = m_pos;
    const int glyphs = U16() / 2;
    if (font < m_glyphCounts.size())
        m_glyphCounts[font] = glyphs;
    Out("%s\tnumber of glyphs: %d\n", Indent(), glyphs);
    m_pos = table;
    std::vector<uint16_t> offsets;
    for (int glyph = 0; glyph < glyphs && !m_overrun; ++glyph)
        offsets.push_back(U16());
    const std::size_t tagLimit = m_limit;
    for (std::size_t glyph = 0; glyph < offsets.size(); ++glyph) {
        DumpGlyph(table + offsets[glyph], glyph + 1 < offsets.size() ? table + offsets[glyph + 1] : tagLimit, tagLimit);
    }
    m_limit = tagLimit;
}

void CFlashDump::DumpFontInfo()
{
    const uint16_t font = U16();
    const uint32_t nameLength = U8();
    std::string name;
    for (uint32_t index = 0; index < nameLength && !m_overrun; ++index)
        name.push_back(static_cast<char>(U8()));
    const uint8_t flags = U8();
    Out("%stagDefineFontInfo \tFont ID %-5u\n", Indent(), static_cast<unsigned>(font));
    Out("%s\tFontName: '%s'\n", Indent(), name.c_str());
    Out("%s\t", Indent());
    const int glyphs = GlyphCount(font);
    for (int glyph = 0; glyph < glyphs && !m_overrun; ++glyph) {
        const int code = (flags & 1) ? U16() : U8();
        Out("[%d,'%c'] ", code, code & 0xFF);
    }
    Out("\n\n");
}

void CFlashDump::DumpFont2()
{
    const uint16_t font = U16();
    const uint16_t flags = U16();
    const uint32_t nameLength = U8();
    for (uint32_t index = 0; index < nameLength && !m_overrun; ++index)
        U8();
    const int glyphs = U16();
    if (font < m_glyphCounts.size())
        m_glyphCounts[font] = glyphs;
    Out("%stagDefineFont2 \ttagid %-5u flags:%04x nGlyphs:%d\n", Indent(), static_cast<unsigned>(font),
        static_cast<unsigned>(flags), glyphs);
    const bool wideOffsets = (flags & kFont2WideOffsets) != 0;
    const bool wideCodes = (flags & kFont2WideCodes) != 0;
    const std::size_t table = m_pos;
    std::vector<uint32_t> offsets;
    for (int glyph = 0; glyph < glyphs && !m_overrun; ++glyph)
        offsets.push_back(wideOffsets ? U32() : U16());
    const uint32_t codeOffset = wideOffsets ? U32() : U16();
    const std::size_t tagLimit = m_limit;
    for (std::size_t glyph = 0; glyph < offsets.size(); ++glyph) {
        Out("\n\t%s>>> Glyph:%d", Indent(), static_cast<int>(glyph));
        const std::size_t next = glyph + 1 < offsets.size() ? table + offsets[glyph + 1] : table + codeOffset;
        DumpGlyph(table + offsets[glyph], next, tagLimit);
    }
    m_limit = tagLimit;
    if (m_pos != table + codeOffset) {
        Out("Bad CodeOffset\n");
        return;
    }
    Out("\n%sCodeTable:\n%s", Indent(), Indent());
    for (int glyph = 0; glyph < glyphs && !m_overrun; ++glyph) {
        if (wideCodes)
            Out("%02x:[%04x] ", static_cast<unsigned>(glyph), static_cast<unsigned>(U16()));
        else
            Out("%02x:[%c] ", static_cast<unsigned>(glyph), static_cast<int>(U8()));
        if ((glyph + 1) % kFont2CodesPerLine == 0)
            Out("\n%s", Indent());
    }
    Out("\n");
    if (flags & kFont2Layout) {
        const int ascent = S16();
        const int descent = S16();
        const int leading = S16();
        Out("\n%sHasLayout: iAscent:%d iDescent:%d iLeading:%d\n", Indent(), ascent, descent, leading);
        for (int glyph = 0; glyph < glyphs && !m_overrun; ++glyph)
            S16();
        for (int glyph = 0; glyph < glyphs && !m_overrun; ++glyph)
            Rect();
        const int pairs = U16();
        Out("\n%sKerning Pair Count:%d\n", Indent(), pairs);
        for (int pair = 0; pair < pairs && !m_overrun; ++pair) {
            const int first = wideCodes ? U16() : U8();
            const int second = wideCodes ? U16() : U8();
            const int adjustment = S16();
            Out("%sKerningPair:%-4d %c <--> %c : %d\n", Indent(), pair, first, second, adjustment);
        }
    }
    Out("m_tagEnd:%08x m_filePos:%08x\n", static_cast<unsigned>(m_limit), static_cast<unsigned>(m_pos));
}

void CFlashDump::DumpText()
{
    Out("%stagDefineText \t\ttagid %-5u\n", Indent(), static_cast<unsigned>(U16()));
    const FlashRect bounds = Rect();
    Out("\t%s(%g, %g)[%g x %g]\n", Indent(), FlashPixels(bounds.xmin), FlashPixels(bounds.ymin),
        FlashPixels(bounds.xmax - bounds.xmin), FlashPixels(bounds.ymax - bounds.ymin));
    DumpMatrix();
    const int glyphBits = U8();
    const int advanceBits = U8();
    Out("%s\tnGlyphBits:%d nAdvanceBits:%d\n", Indent(), glyphBits, advanceBits);
    // Each record takes at least a byte; a read past the limit gives the
    // zero byte that ends them.
    for (uint8_t first = U8(); first != 0; first = U8()) {
        Out("\n%s\tflags: 0x%02x\n", Indent(), static_cast<unsigned>(first));
        if (first & kTextStyleRecord) {
            if (first & kTextHasFont)
                Out("%s\tfontId: %d\n", Indent(), static_cast<int>(U16()));
            if (first & kTextHasColour) {
                const int red = U8();
                const int green = U8();
                const int blue = U8();
                Out("%s\tfontColour: (%d,%d,%d)\n", Indent(), red, green, blue);
            }
            if (first & kTextHasX)
                Out("%s\tX-offset: %d\n", Indent(), static_cast<int>(S16()));
            if (first & kTextHasY)
                Out("%s\tY-offset: %d\n", Indent(), static_cast<int>(S16()));
            if (first & kTextHasFont)
                Out("%s\tFont Height: %d\n", Indent(), static_cast<int>(U16()));
            continue;
        }
        Out("%s\tnumber of glyphs: %d\n", Indent(), static_cast<int>(first));
        Out("%s\t", Indent());
        InitBits();
        for (int glyph = 0; glyph < first; ++glyph) {
            const int index = static_cast<int>(GetBits(glyphBits));
            const int advance = GetSBits(advanceBits);
            Out("[%d,%d] ", index, advance);
        }
        InitBits();
        Out("\n");
    }
    Out("\n");
}

} // namespace orvia
