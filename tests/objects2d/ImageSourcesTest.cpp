// Other sources of a 2D image and its copies: the clipboard DIB, DIBs handed
// over by other parts, blank rasters, pasted DIBs, settings copies and the
// embedded-picture stream of text windows.

#include "ImagePrimitiveSupport.h"
#include "Objects2dTestSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageClipboard.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "render/PixelBlock.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using orvia::test::Bytes;
using orvia::test::LoadBytes;
using orvia::test::StoreBytes;

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24);
}

class FakeClipboard : public orvia::IImageClipboard
{
public:
    FakeClipboard() = default;
    FakeClipboard(const FakeClipboard&) = delete;
    FakeClipboard& operator=(const FakeClipboard&) = delete;
    bool SetDib(const std::vector<uint8_t>& packedDib) override
    {
        dib = packedDib;
        return true;
    }
    bool HasDib() const override { return !dib.empty(); }
    bool GetDib(std::vector<uint8_t>* packedDib) const override
    {
        *packedDib = dib;
        return !dib.empty();
    }
    std::vector<uint8_t> dib;

private:
    orvia::ScopedService<orvia::IImageClipboard> m_service{this};
};

class ImageSources : public ::testing::Test
{
protected:
    void TearDown() override { orvia::ServiceOrDefault<CTextureManager>().Purge(); }
};

TEST_F(ImageSources, ClipboardGetsABottomUp24BitDib)
{
    C2DObjectPrimitive image;
    image.SetPixels(PixelBlock::Create(8, 2, 4));
    image.m_nBytesPerPixel = 4;
    image.m_nWidth = 4;
    image.m_nHeight = 2;
    for (int i = 0; i < 8 * 2 * 4; ++i)
        image.m_pPixels->pBits[i] = static_cast<uint8_t>(i);
    FakeClipboard clipboard;
    ASSERT_TRUE(image.CopyToClipboard());
    const std::vector<uint8_t>& dib = clipboard.dib;
    ASSERT_EQ(dib.size(), 40u + 24u);
    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(U32(dib, 4), 4u);
    EXPECT_EQ(U32(dib, 8), 2u);
    EXPECT_EQ(dib[14], 24);
    EXPECT_EQ(U32(dib, 20), 24u);   // 12-byte rows
    EXPECT_EQ(U32(dib, 24), 3780u);
    // Block row 0 is the DIB's last row; each pixel keeps its first three
    // bytes, turned round to blue-green-red from the block's red-first order.
    EXPECT_EQ(dib[40 + 12 + 0], 2);
    EXPECT_EQ(dib[40 + 12 + 2], 0);
    EXPECT_EQ(dib[40 + 12 + 3], 6);
    EXPECT_EQ(dib[40 + 0], 34);     // block row 1 starts at byte 8 x 4

    // Pasting it back imports it (BGR order, opaque).
    C2DObjectPrimitive pasted;
    pasted.SetObjectName(QStringLiteral("Pasted"));
    ASSERT_TRUE(pasted.PasteFromClipboard());
    EXPECT_EQ(pasted.m_nWidth, 4);
    EXPECT_EQ(pasted.m_nHeight, 2);
    EXPECT_FALSE(pasted.m_bRGBOrder);
    EXPECT_EQ(pasted.GetPath(), QStringLiteral("Pasted"));
}

TEST_F(ImageSources, ClipboardKeepsTheColoursOfEitherByteOrder)
{
    for (const bool rgbOrder : {true, false}) {
        SCOPED_TRACE(rgbOrder ? "RGB" : "BGR");
        // One red pixel in the block's own order.
        C2DObjectPrimitive image;
        image.SetPixels(PixelBlock::Create(1, 1, 3));
        image.m_nBytesPerPixel = 3;
        image.m_nWidth = 1;
        image.m_nHeight = 1;
        image.m_bRGBOrder = rgbOrder;
        const uint8_t red[3] = {rgbOrder ? uint8_t{200} : uint8_t{0}, 0, rgbOrder ? uint8_t{0} : uint8_t{200}};
        std::memcpy(image.m_pPixels->pBits, red, 3);
        const std::vector<uint8_t> dib = image.MakeClipboardDib();
        ASSERT_EQ(dib.size(), 40u + 4u);
        // Blue, green, red.
        EXPECT_EQ(dib[40], 0);
        EXPECT_EQ(dib[42], 200);
    }
}

TEST_F(ImageSources, NothingWithoutAClipboard)
{
    C2DObjectPrimitive image;
    image.SetPixels(PixelBlock::Create(4, 4, 4));
    image.m_nWidth = 4;
    image.m_nHeight = 4;
    image.m_nBytesPerPixel = 4;
    EXPECT_FALSE(image.CopyToClipboard());
    EXPECT_FALSE(image.PasteFromClipboard());
}

TEST_F(ImageSources, OnlyDibKind13IsTaken)
{
    C2DObjectPrimitive image;
    auto* dib = new CDib();
    ASSERT_TRUE(dib->Create(6, 3, 32));
    EXPECT_FALSE(image.SetImageFromDib(12, 0, dib)); // left to the caller
    delete dib;
    EXPECT_FALSE(image.SetImageFromDib(13, 0, nullptr));
    auto* taken = new CDib();
    ASSERT_TRUE(taken->Create(6, 3, 32));
    image.SetImageFromDib(13, 0, taken); // freed by the image
    EXPECT_EQ(image.m_nWidth, 6);
    EXPECT_FALSE(image.IsEmbedded());
    EXPECT_DOUBLE_EQ(image.GetPixelAspect(), 1.0);
}

TEST_F(ImageSources, BlankRasterKeys)
{
    C2DObjectPrimitive image;
    const void* id = reinterpret_cast<const void*>(uintptr_t{0x1234});
    ASSERT_TRUE(image.CreateBlankImage(id, 640, 480, false, 1));
    char expected[64];
    std::snprintf(expected, sizeof expected, "%p640x480", id);
    EXPECT_EQ(image.GetPathA(), expected);
    EXPECT_EQ(image.m_nWidth, 640);
    EXPECT_EQ(image.m_nOrigWidth, 640);

    C2DObjectPrimitive named;
    named.SetName("Board");
    ASSERT_TRUE(named.CreateBlankImage(id, 16, 16, false, 0));
    EXPECT_EQ(named.GetPathA(), "Board");
}

TEST_F(ImageSources, CopiesAndDifferences)
{
    C2DObjectPrimitive source;
    source.SetPixels(PixelBlock::Create(4, 4, 4));
    source.m_nBytesPerPixel = 4;
    source.m_nWidth = 3;
    source.m_nHeight = 2;
    source.m_dTexU = 0.75;
    source.SetNamesFromText("copy source");
    source.SetFitMode(1);
    C2DObjectPrimitive copy;
    ASSERT_TRUE(source.CopyTo(&copy));
    EXPECT_EQ(copy.m_nWidth, 3);
    EXPECT_EQ(copy.m_nOrigWidth, 3); // a zero display size becomes the image size
    EXPECT_EQ(copy.GetPathA(), "copy source");
    EXPECT_FALSE(copy.IsDifferent(source));
    // The texture name in use does not make two images different.
    copy.m_nTexId = 99;
    EXPECT_FALSE(copy.IsDifferent(source));
    copy.m_dScaleX = 2.0;
    EXPECT_TRUE(copy.IsDifferent(source));
}

TEST_F(ImageSources, EmbeddedStreamRoundTrip)
{
    C2DObjectPrimitive image;
    image.SetPixels(PixelBlock::Create(4, 2, 4));
    for (int i = 0; i < 32; ++i)
        image.m_pPixels->pBits[i] = static_cast<uint8_t>(i * 3);
    image.m_nBytesPerPixel = 4;
    image.m_nWidth = 3;
    image.m_nHeight = 2;
    image.m_dTexU = 0.75;
    image.SetFitMode(2);
    image.SetNamesFromText("embedded picture");
    image.SetName("Pic");
    image.SetPixelAspect(1.25);
    const Bytes stored = StoreBytes([&](CArchive& ar) { image.SerializeEmbedded(ar); });
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(stored[0], 6);

    C2DObjectPrimitive loaded;
    EXPECT_EQ(LoadBytes(stored, [&](CArchive& ar) { loaded.SerializeEmbedded(ar); }), 0u);
    EXPECT_EQ(loaded.m_nWidth, 3);
    EXPECT_EQ(loaded.m_nOrigWidth, 3);
    EXPECT_DOUBLE_EQ(loaded.m_dTexU, 0.75);
    EXPECT_EQ(loaded.GetFitMode(), 2);
    EXPECT_EQ(loaded.GetPathA(), "embedded picture");
    EXPECT_EQ(loaded.GetName(), "Pic");
    EXPECT_DOUBLE_EQ(loaded.GetPixelAspect(), 1.25);

    // A record cut short is refused.
    const Bytes cut(stored.begin(), stored.begin() + 60);
    C2DObjectPrimitive refused;
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { refused.SerializeEmbedded(ar); }), CArchiveException);
}

} // namespace
