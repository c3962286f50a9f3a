// Raw pixel rows of an image in a message archive: ReadPixels, WritePixels,
// the read-back of a texture, and the fitting of images larger than their
// texture.

#include "Objects2dTestSupport.h"

#include "objects2d/ImagePixels.h"
#include "platform/archive/ArchiveException.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace orvia::test {
namespace {

// An image with a block of texW x texH pixels full of 0xEE, showing width x
// height pixels of `bytesPerPixel`.
void Prepare(ImagePixels& image, int width, int height, int texW, int texH, int bytesPerPixel)
{
    PixelBlock* block = PixelBlock::Create(texW, texH, bytesPerPixel);
    std::memset(block->pBits, 0xEE, PixelBlock::ByteCount(texW, texH, bytesPerPixel));
    image.SetPixels(block);
    image.m_nWidth = width;
    image.m_nHeight = height;
    image.m_nBytesPerPixel = bytesPerPixel;
}

// Rows of width x bytesPerPixel bytes, byte i of row y being y * 16 + i.
Bytes Rows(int width, int height, int bytesPerPixel)
{
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * bytesPerPixel; ++i)
            rows.push_back(static_cast<uint8_t>(y * 16 + i));
    }
    return rows;
}

Bytes BlockRow(const ImagePixels& image, int y)
{
    const size_t stride = static_cast<size_t>(image.m_pPixels->nTexWidth) * image.m_nBytesPerPixel;
    const uint8_t* row = image.m_pPixels->pBits + static_cast<size_t>(y) * stride;
    return Bytes(row, row + stride);
}

TEST(ReadPixels, RowsGoStraightIntoTheBlockWithZeroPadding)
{
    for (const bool seekable : {true, false}) {
        ImagePixels image;
        Prepare(image, 3, 2, 4, 4, 3);
        Bytes stream = Rows(3, 2, 3);
        stream.push_back(0x5A);   // the next field of the record
        bool ok = false;
        EXPECT_EQ(LoadBytes(stream, [&](CArchive& ar) { ok = image.ReadPixels(ar, 20); }, seekable), 1u);
        ASSERT_TRUE(ok);
        EXPECT_EQ(BlockRow(image, 0), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}));
        EXPECT_EQ(BlockRow(image, 1), (Bytes{16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 0, 0}));
        EXPECT_EQ(BlockRow(image, 2), Bytes(12, 0));
        EXPECT_EQ(BlockRow(image, 3), Bytes(12, 0));
    }
}

TEST(ReadPixels, ShortOrImpossibleInputAnswersFalse)
{
    const Bytes rows = Rows(3, 2, 4);
    const struct { const char* what; int width, height, texW, texH, bytesPerPixel; size_t bytes; bool block; } cases[] = {
        {"short", 3, 2, 4, 2, 4, rows.size() - 1, true},
        {"empty stream", 3, 2, 4, 2, 4, 0, true},
        {"no block", 3, 2, 4, 2, 4, rows.size(), false},
        {"2 bytes a pixel", 3, 2, 4, 2, 2, rows.size(), true},
        {"negative width", -3, 2, 4, 2, 4, rows.size(), true},
        {"too wide", ImagePixels::kMaxImageSide + 1, 2, 4, 2, 4, rows.size(), true},
    };
    for (const auto& c : cases) {
        ImagePixels image;
        if (c.block)
            Prepare(image, c.width, c.height, c.texW, c.texH, c.bytesPerPixel == 2 ? 3 : c.bytesPerPixel);
        image.m_nWidth = c.width;
        image.m_nHeight = c.height;
        image.m_nBytesPerPixel = c.bytesPerPixel;
        bool ok = true;
        LoadBytes(Bytes(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(c.bytes)),
                  [&](CArchive& ar) { ok = image.ReadPixels(ar, 20); });
        EXPECT_FALSE(ok) << c.what;
    }
}

TEST(ReadPixels, ImageLargerThanTheLargestTextureIsScaledToFit)
{
    // 4100 x 2 pixels of one colour: the texture rule caps the width at 4096.
    ImagePixels image;
    Prepare(image, 4100, 2, 4096, 2, 4);
    Bytes rows;
    for (int i = 0; i < 4100 * 2; ++i)
        rows.insert(rows.end(), {10, 20, 30, 255});
    bool ok = false;
    EXPECT_EQ(LoadBytes(rows, [&](CArchive& ar) { ok = image.ReadPixels(ar, 20); }), 0u);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.m_nWidth, 4096);
    EXPECT_EQ(image.m_nHeight, 2);
    EXPECT_DOUBLE_EQ(image.m_dTexU, 1.0);
    EXPECT_DOUBLE_EQ(image.m_dScaleX, 4100.0 / 4096.0);
    EXPECT_DOUBLE_EQ(image.m_dScaleY, 1.0);
    const Bytes last = BlockRow(image, 1);
    EXPECT_EQ(Bytes(last.end() - 4, last.end()), (Bytes{10, 20, 30, 255}));
}

TEST(ReadPixels, ImageLargerThanItsBlockIsScaledIntoTheBlock)
{
    // An exact-size block of 2 x 2 for a 4 x 4 image: nothing may be written
    // beyond the block.
    ImagePixels image;
    Prepare(image, 4, 4, 2, 2, 3);
    bool ok = false;
    LoadBytes(Bytes(4 * 4 * 3, 0x33), [&](CArchive& ar) { ok = image.ReadPixels(ar, 20); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.m_nWidth, 2);
    EXPECT_EQ(image.m_nHeight, 2);
    EXPECT_EQ(BlockRow(image, 0), Bytes(6, 0x33));
    EXPECT_DOUBLE_EQ(image.m_dScaleX, 2.0);
}

TEST(WritePixels, RowsWithoutPaddingAndBackAgain)
{
    ImagePixels image;
    Prepare(image, 3, 2, 4, 4, 4);
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 12; ++i)
            image.m_pPixels->pBits[y * 16 + i] = static_cast<uint8_t>(y * 16 + i);
    }
    bool ok = false;
    const Bytes stored = StoreBytes([&](CArchive& ar) { ok = image.WritePixels(ar, 0); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(stored, Rows(3, 2, 4));

    ImagePixels copy;
    Prepare(copy, 3, 2, 4, 4, 4);
    LoadBytes(stored, [&](CArchive& ar) { ok = copy.ReadPixels(ar, 20); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(BlockRow(copy, 1), (Bytes{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0, 0, 0}));
}

TEST(WritePixels, WithoutBitsThrowsBadIndex)
{
    ImagePixels image;
    image.SetImageSize(4, 4);
    try {
        StoreBytes([&](CArchive& ar) { image.WritePixels(ar, 0); });
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(WritePixels, ImageLargerThanTheBlockWritesNothing)
{
    ImagePixels image;
    Prepare(image, 5, 2, 4, 4, 4);
    bool ok = true;
    EXPECT_TRUE(StoreBytes([&](CArchive& ar) { ok = image.WritePixels(ar, 0); }).empty());
    EXPECT_FALSE(ok);
}

// A GL whose bound texture is a texW x texH picture: byte i of the read-back
// is i & 0xFF (rows tight only when the pack alignment is 1).
class TextureGL : public RecordingGL
{
public:
    int texW = 4;
    int texH = 2;
    int packAlignment = 4;

    void GetTexLevelParameteriv(unsigned int, int level, unsigned int pname, int* params) override
    {
        if (level == 0)
            *params = pname == 0x1000 ? texW : texH;
    }
    void GetIntegerv(unsigned int pname, int* params) override
    {
        *params = pname == 0x0D05 ? packAlignment : 0;
    }
    void PixelStorei(unsigned int pname, int param) override
    {
        RecordingGL::PixelStorei(pname, param);
        if (pname == 0x0D05)
            packAlignment = param;
    }
    void GetTexImage(unsigned int target, int level, unsigned int format, unsigned int type, void* pixels) override
    {
        lastFormat = format;
        const int bytes = format == 0x1907 || format == 0x80E0 ? 3 : 4;
        const size_t stride = (static_cast<size_t>(texW) * bytes + packAlignment - 1) / packAlignment * packAlignment;
        for (size_t i = 0; i < stride * texH; ++i)
            static_cast<uint8_t*>(pixels)[i] = static_cast<uint8_t>(i);
    }
    unsigned int lastFormat = 0;
};

TEST(WriteTexturePixels, ReadsTheTextureBackInTheImagesOrder)
{
    const struct { int bytesPerPixel; bool rgb; unsigned format; } cases[] = {
        {3, true, 0x1907}, {3, false, 0x80E0}, {4, true, 0x1908}, {4, false, 0x80E1},
    };
    for (const auto& c : cases) {
        TextureGL gl;
        gl.texW = 3;
        ImagePixels image;
        image.m_nWidth = 2;
        image.m_nHeight = 2;
        image.m_nBytesPerPixel = c.bytesPerPixel;
        image.m_bRGBOrder = c.rgb;
        bool ok = false;
        const Bytes stored = StoreBytes([&](CArchive& ar) { ok = image.WriteTexturePixels(ar, gl, 0x0DE1, 7); });
        ASSERT_TRUE(ok);
        EXPECT_EQ(gl.lastFormat, c.format);
        // Two rows of two pixels from a texture three pixels wide.
        const size_t row = 2 * static_cast<size_t>(c.bytesPerPixel);
        const size_t stride = 3 * static_cast<size_t>(c.bytesPerPixel);
        Bytes expected;
        for (size_t i = 0; i < row; ++i)
            expected.push_back(static_cast<uint8_t>(i));
        for (size_t i = 0; i < row; ++i)
            expected.push_back(static_cast<uint8_t>(stride + i));
        EXPECT_EQ(stored, expected) << c.bytesPerPixel << " bytes, rgb " << c.rgb;
        EXPECT_EQ(gl.packAlignment, 4);   // put back
        const auto calls = gl.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "BindTexture(0xDE1, 0x7)"), calls.end());
        EXPECT_EQ(calls.back(), "Disable(0xDE1)");
    }
}

TEST(WriteTexturePixels, TextureSmallerThanTheImageWritesNothing)
{
    TextureGL gl;
    ImagePixels image;
    image.m_nWidth = 5;
    image.m_nHeight = 2;
    image.m_nBytesPerPixel = 4;
    bool ok = true;
    EXPECT_TRUE(StoreBytes([&](CArchive& ar) { ok = image.WriteTexturePixels(ar, gl, 0x0DE1, 7); }).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(gl.Calls().back(), "Disable(0xDE1)");
}

TEST(FitToSize, ScalesExtentsAndSizes)
{
    const struct {
        int origW, origH, newW, newH, texW, texH;
        bool rect;
        double texU, texV, scaleX, scaleY;
        int width, height, blockW, blockH;
    } cases[] = {
        // Shown at least as large as stored: only the scale changes.
        {100, 50, 200, 50, 256, 64, false, 0.5, 0.5, 0.5, 1.0, 100, 50, 256, 64},
        // Shown smaller: the texture holds the shown size.
        {1000, 50, 200, 50, 200, 64, false, 1.0, 0.5, 5.0, 1.0, 200, 50, 200, 64},
        // No texture size: the stored size stands in for it.
        {400, 50, 200, 50, 0, 0, false, 0.5, 0.5, 1.0, 1.0, 200, 50, 256, 64},
        // Rectangle textures are addressed in texels.
        {100, 50, 200, 50, 256, 64, true, 256, 64, 0.5, 1.0, 100, 50, 256, 64},
    };
    for (const auto& c : cases) {
        ImagePixels image;
        Prepare(image, 100, 50, 256, 64, 4);
        image.m_dTexU = 0.5;
        image.m_dTexV = 0.5;
        image.m_bRectTexture = c.rect;
        image.FitToSize(c.origW, c.origH, c.newW, c.newH, c.texW, c.texH);
        EXPECT_DOUBLE_EQ(image.m_dTexU, c.texU) << c.origW << " -> " << c.newW;
        EXPECT_DOUBLE_EQ(image.m_dTexV, c.texV);
        EXPECT_DOUBLE_EQ(image.m_dScaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(image.m_dScaleY, c.scaleY);
        EXPECT_EQ(image.m_nWidth, c.width);
        EXPECT_EQ(image.m_pPixels->nTexWidth, c.blockW);
        EXPECT_EQ(image.m_pPixels->nTexHeight, c.blockH);
    }
}

TEST(FitToSize, BlockNeverClaimsMoreThanItsBits)
{
    ImagePixels image;
    Prepare(image, 100, 50, 128, 64, 4);
    image.FitToSize(5000, 50, 4096, 50, 4096, 64);
    EXPECT_EQ(image.m_pPixels->nTexWidth, 128);
    EXPECT_EQ(image.m_nWidth, 4096);

    ImagePixels empty;   // no block: nothing happens
    empty.FitToSize(5000, 50, 4096, 50, 4096, 64);
    EXPECT_EQ(empty.m_nWidth, 0);
}

} // namespace
} // namespace orvia::test
