// Bitmaps into image pixels: LoadPixelsFromDib, SetImageSize and the import of
// packed DIBs, with DIBs that lie about themselves.

#include "Objects2dTestSupport.h"

#include "objects2d/ImagePixels.h"
#include "render/Dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace orvia::test {
namespace {

// A mask object: loading pixels clears its alpha-border flags.
class MaskImage : public ImagePixels
{
protected:
    bool IsMaskImage() const override { return true; }
};

// The bytes of a block row.
Bytes BlockRow(const PixelBlock& block, int y)
{
    const uint8_t* row = block.pBits + static_cast<size_t>(y) * block.nTexWidth * 4;
    return Bytes(row, row + block.nTexWidth * 4);
}

// A 24- or 32-bit bitmap whose pixel (x, y) from the bottom has the bytes
// (x, y, 0x80[, 0x40]).
CDib CountingDib(int width, int height, int bitCount)
{
    CDib dib;
    EXPECT_TRUE(dib.Create(width, height, bitCount));
    for (int y = 0; y < height; ++y) {
        uint8_t* p = dib.Row(y);
        for (int x = 0; x < width; ++x, p += bitCount / 8) {
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 0x80;
            if (bitCount == 32)
                p[3] = 0x40;
        }
    }
    return dib;
}

TEST(LoadPixelsFromDib, TwentyFourBitRowsBecomeOpaqueTextureRows)
{
    const CDib dib = CountingDib(3, 2, 24);
    ImagePixels image;
    double scaleX = 0.0;
    double scaleY = 0.0;
    ASSERT_TRUE(image.LoadPixelsFromDib(dib, 3, 2, 4, 2, &scaleX, &scaleY, dib.RowBytes() - 9, false));

    ASSERT_NE(image.m_pPixels, nullptr);
    EXPECT_EQ(image.m_pPixels->nTexWidth, 4);
    EXPECT_EQ(image.m_pPixels->nTexHeight, 2);
    EXPECT_EQ(BlockRow(*image.m_pPixels, 0), (Bytes{0, 0, 0x80, 255, 1, 0, 0x80, 255, 2, 0, 0x80, 255, 0, 0, 0, 0}));
    EXPECT_EQ(BlockRow(*image.m_pPixels, 1), (Bytes{0, 1, 0x80, 255, 1, 1, 0x80, 255, 2, 1, 0x80, 255, 0, 0, 0, 0}));
    EXPECT_EQ(image.m_nBytesPerPixel, 4);
    EXPECT_EQ(image.m_nWidth, 3);
    EXPECT_EQ(image.m_nHeight, 2);
    EXPECT_DOUBLE_EQ(image.m_dTexU, 0.75);
    EXPECT_DOUBLE_EQ(image.m_dTexV, 1.0);
    EXPECT_EQ(scaleX, 1.0);
    EXPECT_EQ(scaleY, 1.0);
    EXPECT_FALSE(image.m_bNonPow2);
    EXPECT_FALSE(image.m_bRectTexture);
    EXPECT_EQ(image.m_nPixelState, 2);
    EXPECT_EQ(image.m_nOrigWidth, 3);
    ASSERT_NE(image.m_pAlphaBorderFrame, nullptr);
    EXPECT_TRUE(image.m_pAlphaBorderFrame->Fits(3, 2));
}

TEST(LoadPixelsFromDib, ThirtyTwoBitAlphaKeptOrForced)
{
    const CDib dib = CountingDib(3, 2, 32);
    for (const bool opaque : {false, true}) {
        ImagePixels image;
        ASSERT_TRUE(image.LoadPixelsFromDib(dib, 3, 2, 4, 4, nullptr, nullptr, 0, opaque));
        const uint8_t alpha = opaque ? 255 : 0x40;
        for (int y = 0; y < 4; ++y) {
            const Bytes row = BlockRow(*image.m_pPixels, y);
            for (int x = 0; x < 4; ++x) {
                const bool inside = x < 3 && y < 2;
                EXPECT_EQ(row[x * 4 + 3], inside ? alpha : 0) << x << ", " << y << (opaque ? " opaque" : "");
                EXPECT_EQ(row[x * 4], inside ? x : 0);
            }
        }
        EXPECT_DOUBLE_EQ(image.m_dTexV, 0.5);
    }
}

TEST(LoadPixelsFromDib, ImageWiderThanTextureIsCut)
{
    const CDib dib = CountingDib(5, 3, 24);
    ImagePixels image;
    ASSERT_TRUE(image.LoadPixelsFromDib(dib, 5, 3, 2, 2, nullptr, nullptr, dib.RowBytes() - 15, false));
    EXPECT_EQ(BlockRow(*image.m_pPixels, 1), (Bytes{0, 1, 0x80, 255, 1, 1, 0x80, 255}));
    EXPECT_DOUBLE_EQ(image.m_dTexU, 2.5);
}

TEST(LoadPixelsFromDib, SizesTheBitmapDoesNotHoldAreRefused)
{
    const CDib dib = CountingDib(3, 2, 32);
    const struct { int width, height, texW, texH, extra; } cases[] = {
        {4, 2, 4, 2, 0},     // rows wider than the bitmap's
        {3, 3, 4, 4, 0},     // one row too many
        {3, 2, 4, 2, 1},     // the extra row bytes push the last row out
        {0, 2, 4, 2, 0},
        {3, 2, 0, 2, 0},
        {3, 2, 4, 2, -1},
    };
    for (const auto& c : cases) {
        ImagePixels image;
        PixelBlock* before = PixelBlock::Create(1, 1, 4);
        image.SetPixels(before);
        EXPECT_FALSE(image.LoadPixelsFromDib(dib, c.width, c.height, c.texW, c.texH, nullptr, nullptr, c.extra, false))
            << c.width << " x " << c.height << " extra " << c.extra;
        EXPECT_EQ(image.m_pPixels, before);
        EXPECT_EQ(image.m_nPixelState, -1);
    }
}

TEST(LoadPixelsFromDib, OriginalSizeIsKeptAcrossLoads)
{
    ImagePixels image;
    ASSERT_TRUE(image.LoadPixelsFromDib(CountingDib(3, 2, 24), 3, 2, 4, 2, nullptr, nullptr, 3, false));
    ASSERT_TRUE(image.LoadPixelsFromDib(CountingDib(8, 8, 32), 8, 8, 8, 8, nullptr, nullptr, 0, false));
    EXPECT_EQ(image.m_nOrigWidth, 3);
    EXPECT_EQ(image.m_nOrigHeight, 2);
    EXPECT_EQ(image.m_nWidth, 8);
}

TEST(LoadPixelsFromDib, MaskObjectsLoseTheirAlphaBorderFlags)
{
    MaskImage mask;
    ImagePixels plain;
    for (ImagePixels* image : {static_cast<ImagePixels*>(&mask), &plain}) {
        image->m_bOptionBit1 = true;
        image->m_bAlphaBorder = true;
        image->m_bAlphaBorderAbsent = true;
        ASSERT_TRUE(image->LoadPixelsFromDib(CountingDib(2, 2, 32), 2, 2, 2, 2, nullptr, nullptr, 0, false));
    }
    EXPECT_FALSE(mask.m_bOptionBit1 || mask.m_bAlphaBorder || mask.m_bAlphaBorderAbsent);
    EXPECT_TRUE(plain.m_bOptionBit1 && plain.m_bAlphaBorder && plain.m_bAlphaBorderAbsent);
}

TEST(SetImageSize, EmptyBlockSizedForTheTexture)
{
    const struct { bool nonPow2, rect; int width, height, texW, texH; } cases[] = {
        {true, false, 720, 486, 720, 486},
        {false, true, 720, 486, 720, 486},
        {false, false, 720, 486, 1024, 512},
        {false, false, 1, 2, 2, 2},
    };
    for (const auto& c : cases) {
        ImagePixels image;
        image.m_bNonPow2 = c.nonPow2;
        image.m_bRectTexture = c.rect;
        ASSERT_TRUE(image.SetImageSize(c.width, c.height));
        ASSERT_NE(image.m_pPixels, nullptr);
        EXPECT_EQ(image.m_pPixels->pBits, nullptr);
        EXPECT_EQ(image.m_pPixels->nTexWidth, c.texW);
        EXPECT_EQ(image.m_pPixels->nTexHeight, c.texH);
        EXPECT_DOUBLE_EQ(image.m_dTexU, static_cast<double>(c.width) / c.texW);
        EXPECT_EQ(image.m_nBytesPerPixel, 4);
        EXPECT_EQ(image.m_nPixelState, 2);
    }
    ImagePixels image;
    for (const auto& [w, h] : {std::pair{0, 5}, {5, -1}, {ImagePixels::kMaxImageSide + 1, 5}})
        EXPECT_FALSE(image.SetImageSize(w, h)) << w << " x " << h;
    EXPECT_EQ(image.m_pPixels, nullptr);
}

// ---- packed DIBs ----

struct DibHeader
{
    uint32_t headerSize = 40;
    int32_t width = 4;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t colours = 0;
};

size_t RowBytes(int width, int bitCount)
{
    return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
}

// A packed DIB: the header, a colour table for 8 bits or fewer, then rows
// whose pixel (x, row) has the bytes (x, row, 0x80[, 0x40]), row counted in
// storage order; `cut` bytes are left off the end.
Bytes PackedDib(const DibHeader& h, size_t cut = 0)
{
    Bytes out;
    PutU32(out, h.headerSize);
    PutI32(out, h.width);
    PutI32(out, h.height);
    PutU16(out, h.planes);
    PutU16(out, h.bitCount);
    PutU32(out, h.compression);
    PutU32(out, h.sizeImage);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, h.colours);
    PutU32(out, 0);
    out.resize(h.headerSize, 0);
    const uint32_t colours = h.bitCount <= 8 && h.colours == 0 ? 1u << h.bitCount : h.colours;
    out.resize(out.size() + colours * 4, 0x11);
    const int rows = h.height < 0 ? -h.height : h.height;
    const size_t rowBytes = RowBytes(std::max(h.width, 0), h.bitCount);
    for (int y = 0; y < rows; ++y) {
        Bytes row(rowBytes, 0);
        if (h.bitCount >= 24) {
            for (int x = 0; x < h.width; ++x) {
                uint8_t* p = row.data() + static_cast<size_t>(x) * (h.bitCount / 8);
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 0x80;
                if (h.bitCount == 32)
                    p[3] = 0x40;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    out.resize(out.size() - cut);
    return out;
}

// The DIB with the 32-bit word at `offset` replaced.
Bytes Patched(Bytes dib, size_t offset, uint32_t value)
{
    std::memcpy(dib.data() + offset, &value, 4);
    return dib;
}

TEST(ImportDib, BottomUpAndTopDownRowsLandBottomUp)
{
    for (const int height : {2, -2}) {
        DibHeader h;
        h.height = height;
        const Bytes dib = PackedDib(h);
        ImagePixels image;
        ASSERT_TRUE(image.ImportDib(dib.data(), dib.size(), false)) << height;
        EXPECT_FALSE(image.m_bRGBOrder);
        EXPECT_EQ(image.m_nWidth, 4);
        EXPECT_EQ(image.m_nHeight, 2);
        EXPECT_EQ(image.m_pPixels->nTexWidth, 4);
        EXPECT_EQ(image.m_pPixels->nTexHeight, 2);
        // Block row 0 is the picture's bottom row: stored row 0 bottom-up,
        // stored row 1 top-down.
        const uint8_t bottom = height > 0 ? 0 : 1;
        EXPECT_EQ(BlockRow(*image.m_pPixels, 0),
                  (Bytes{0, bottom, 0x80, 255, 1, bottom, 0x80, 255, 2, bottom, 0x80, 255, 3, bottom, 0x80, 255}));
    }
}

TEST(ImportDib, AlphaKeptOnlyWhenAsked)
{
    DibHeader h;
    h.bitCount = 32;
    const Bytes dib = PackedDib(h);
    for (const bool keep : {false, true}) {
        ImagePixels image;
        ASSERT_TRUE(image.ImportDib(dib.data(), dib.size(), keep));
        EXPECT_EQ(image.m_pPixels->pBits[3], keep ? 0x40 : 255);
    }
}

TEST(ImportDib, LargeDibIsReducedTo2048)
{
    DibHeader h;
    h.width = 3000;
    h.height = 1000;
    h.bitCount = 32;
    Bytes dib = PackedDib(h);
    // One colour everywhere, so that the reduced picture is that colour too.
    for (size_t i = 40; i < dib.size(); i += 4) {
        dib[i] = 10;
        dib[i + 1] = 20;
        dib[i + 2] = 30;
        dib[i + 3] = 255;
    }
    ImagePixels image;
    ASSERT_TRUE(image.ImportDib(dib.data(), dib.size(), true));
    EXPECT_EQ(image.m_nWidth, 2048);
    EXPECT_EQ(image.m_nHeight, 1000);
    EXPECT_EQ(image.m_pPixels->nTexWidth, 2048);
    EXPECT_EQ(image.m_pPixels->nTexHeight, 1024);
    EXPECT_DOUBLE_EQ(image.m_dTexU, 1.0);
    EXPECT_DOUBLE_EQ(image.m_dTexV, 1000.0 / 1024.0);
    const uint8_t* last = image.m_pPixels->pBits + (999 * 2048 + 2047) * 4;
    EXPECT_EQ(Bytes(last, last + 4), (Bytes{10, 20, 30, 255}));
}

TEST(ImportDib, OneRowDibIsReducedToo)
{
    DibHeader h;
    h.width = 5000;
    h.height = 1;
    const Bytes dib = PackedDib(h);
    ImagePixels image;
    ASSERT_TRUE(image.ImportDib(dib.data(), dib.size(), false));
    EXPECT_EQ(image.m_nWidth, 2048);
    EXPECT_EQ(image.m_nHeight, 1);
}

TEST(ImportDib, BadDibsAreRefusedWithALogLineAndNothingChanged)
{
    const auto header = [](auto change) {
        DibHeader h;
        change(h);
        return h;
    };
    const struct { const char* what; Bytes dib; const char* line; } cases[] = {
        {"8 bits", PackedDib(header([](DibHeader& h) { h.bitCount = 8; })),
         "Could not import DIB (4 x 2) : a DIB of 8 bits per pixel cannot be imported"},
        {"16 bits", PackedDib(header([](DibHeader& h) { h.bitCount = 16; })), "Could not import DIB (4 x 2) : "},
        {"rows cut short", PackedDib(DibHeader{}, 1), "Could not import DIB (4 x 2) : the bits run past the end"},
        {"height past the rows", Patched(PackedDib(DibHeader{}), 8, 100000),
         "Could not import DIB (4 x 100000) : the bits run past the end"},
        {"width past the rows", Patched(PackedDib(DibHeader{}), 4, 0x40000000),
         "Could not import DIB (1073741824 x 2) : the bits run past the end"},
        {"header size too small", Patched(PackedDib(DibHeader{}), 0, 12),
         "Could not import DIB (4 x 2) : header size"},
        {"header size past the end", Patched(PackedDib(DibHeader{}), 0, 0xFFFF), "Could not import DIB (4 x 2) : header size"},
        {"no width", PackedDib(header([](DibHeader& h) { h.width = 0; })), "Could not import DIB (0 x 2)"},
        {"negative width", PackedDib(header([](DibHeader& h) { h.width = -4; })), "Could not import DIB (-4 x 2)"},
        {"two planes", PackedDib(header([](DibHeader& h) { h.planes = 2; })), "Could not import DIB (4 x 2) : 2 planes"},
        {"bit count 7", PackedDib(header([](DibHeader& h) { h.bitCount = 7; })), "Could not import DIB (4 x 2)"},
        {"run-length coded", PackedDib(header([](DibHeader& h) { h.compression = 1; })),
         "Could not import DIB (4 x 2) : compression 1"},
        {"image size below the rows", PackedDib(header([](DibHeader& h) { h.sizeImage = 8; })),
         "Could not import DIB (4 x 2) : image size 8"},
        {"colour table past the end", Patched(PackedDib(DibHeader{}), 32, 1000000),
         "Could not import DIB (4 x 2) : the colour table"},
        {"32-bit masks in another order", [] {
             DibHeader h;
             h.bitCount = 32;
             h.compression = 3;
             h.headerSize = 52;
             Bytes dib = PackedDib(h);
             const uint32_t masks[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
             std::memcpy(dib.data() + 40, masks, sizeof masks);
             return dib;
         }(), "Could not import DIB (4 x 2) : colour masks"},
        {"shorter than a header", Bytes{40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1}, "Could not import DIB (4 x 2)"},
        {"nothing", Bytes{}, "Could not import DIB (0 x 0)"},
    };
    for (const auto& c : cases) {
        TextureLogLines log;
        ImagePixels image;
        PixelBlock* before = PixelBlock::Create(1, 1, 3);
        image.SetPixels(before);
        EXPECT_FALSE(image.ImportDib(c.dib.empty() ? nullptr : c.dib.data(), c.dib.size(), false)) << c.what;
        EXPECT_EQ(image.m_pPixels, before) << c.what;
        EXPECT_TRUE(image.m_bRGBOrder) << c.what;
        EXPECT_EQ(image.m_nOrigWidth, 0) << c.what;
        EXPECT_EQ(image.m_nPixelState, -1) << c.what;
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].first, 7) << c.what;
        EXPECT_EQ(lines[0].second.rfind(c.line, 0), 0u) << c.what << ": " << lines[0].second;
    }
}

} // namespace
} // namespace orvia::test
