// The record of a picture embedded in a text window: its layout byte for byte,
// older versions, and damaged records, which must be refused with the
// archive exception and never read or write outside a block.

#include "Objects2dTestSupport.h"

#include "objects2d/EmbeddedPicture.h"
#include "platform/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <optional>

namespace orvia::test {
namespace {

// A texW x texH block whose byte i is i & 0xFF.
PixelBlockPtr CountingBlock(int texW, int texH, int bytesPerPixel)
{
    PixelBlockPtr block(PixelBlock::Create(texW, texH, bytesPerPixel));
    const size_t bytes = PixelBlock::ByteCount(texW, texH, bytesPerPixel);
    for (size_t i = 0; i < bytes; ++i)
        block->pBits[i] = static_cast<uint8_t>(i);
    return block;
}

EmbeddedPicture SamplePicture()
{
    EmbeddedPicture picture;
    picture.nBytesPerPixel = 4;
    picture.nWidth = 3;
    picture.nHeight = 2;
    picture.bRGBOrder = false;
    picture.dTexU = 0.75;
    picture.dTexV = 0.5;
    picture.nFitMode = 1;
    picture.pixels = CountingBlock(4, 4, 4);
    picture.savedPixels = CountingBlock(2, 1, 4);
    picture.strPathA = "C:\\Pics\\logo.png";
    picture.strName = "logo";
    picture.dScaleX = 1.5;
    picture.dScaleY = 2.5;
    picture.dPixelAspect = 0.9;
    return picture;
}

Bytes Store(const EmbeddedPicture& picture)
{
    return StoreBytes([&](CArchive& ar) { picture.Write(ar); });
}

// Reads a record; the exception's cause, or nullopt when it was read.
std::optional<int> Load(const Bytes& bytes, EmbeddedPicture* picture, bool seekable = true)
{
    try {
        LoadBytes(bytes, [&](CArchive& ar) { picture->Read(ar); }, seekable);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return std::nullopt;
}

Bytes BlockBytes(const PixelBlock& block, int bytesPerPixel)
{
    return Bytes(block.pBits, block.pBits + PixelBlock::ByteCount(block.nTexWidth, block.nTexHeight, bytesPerPixel));
}

TEST(EmbeddedPicture, LayoutAsWritten)
{
    const Bytes bytes = Store(SamplePicture());
    Bytes expected;
    PutI32(expected, 6);
    PutI32(expected, 4);
    PutI32(expected, 3);
    PutI32(expected, 2);
    expected.push_back(0);
    PutF64(expected, 0.75);
    PutF64(expected, 0.5);
    PutI32(expected, 1);
    PutI32(expected, 4);
    PutI32(expected, 4);
    for (int i = 0; i < 2 * 16; ++i)   // two rows of the 4-pixel-wide block
        expected.push_back(static_cast<uint8_t>(i));
    PutI32(expected, 1);
    PutI32(expected, 2);
    PutI32(expected, 1);
    for (int i = 0; i < 8; ++i)
        expected.push_back(static_cast<uint8_t>(i));
    PutI32(expected, 16);
    for (const char c : std::string("C:\\Pics\\logo.png"))
        expected.push_back(static_cast<uint8_t>(c));
    PutI32(expected, 0);   // rows not flipped
    PutI32(expected, 4);
    for (const char c : std::string("logo"))
        expected.push_back(static_cast<uint8_t>(c));
    PutF64(expected, 1.5);
    PutF64(expected, 2.5);
    PutI32(expected, 0);
    PutF64(expected, 0.9);
    EXPECT_EQ(bytes, expected);
}

TEST(EmbeddedPicture, ReadingBackRestoresEveryField)
{
    for (const bool seekable : {true, false}) {
        const EmbeddedPicture original = SamplePicture();
        EmbeddedPicture copy;
        ASSERT_EQ(Load(Store(original), &copy, seekable), std::nullopt);
        EXPECT_EQ(copy.nVersion, 6);
        EXPECT_EQ(copy.nBytesPerPixel, 4);
        EXPECT_EQ(copy.nWidth, 3);
        EXPECT_EQ(copy.nHeight, 2);
        EXPECT_FALSE(copy.bRGBOrder);
        EXPECT_EQ(copy.dTexU, 0.75);
        EXPECT_EQ(copy.dTexV, 0.5);
        EXPECT_EQ(copy.nFitMode, 1);
        EXPECT_EQ(copy.strPathA, original.strPathA);
        EXPECT_EQ(copy.strName, "logo");
        EXPECT_EQ(copy.dScaleX, 1.5);
        EXPECT_EQ(copy.dScaleY, 2.5);
        EXPECT_EQ(copy.dPixelAspect, 0.9);
        EXPECT_FALSE(copy.bFlipRows);
        // The rows of the image come back; the rest of the block is zero.
        ASSERT_NE(copy.pixels, nullptr);
        Bytes expected = BlockBytes(*original.pixels, 4);
        std::fill(expected.begin() + 32, expected.end(), 0);
        EXPECT_EQ(BlockBytes(*copy.pixels, 4), expected);
        ASSERT_NE(copy.savedPixels, nullptr);
        EXPECT_EQ(BlockBytes(*copy.savedPixels, 4), BlockBytes(*original.savedPixels, 4));
    }
}

TEST(EmbeddedPicture, FlippedRowsAreWrittenFromTheTopAndReadFromTheBottom)
{
    EmbeddedPicture original = SamplePicture();
    original.bFlipRows = true;
    EmbeddedPicture copy;
    ASSERT_EQ(Load(Store(original), &copy), std::nullopt);
    EXPECT_TRUE(copy.bFlipRows);
    const Bytes block = BlockBytes(*original.pixels, 4);
    const Bytes read = BlockBytes(*copy.pixels, 4);
    // Block rows 3 and 2 became rows 0 and 1.
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 16), Bytes(block.begin() + 48, block.begin() + 64));
    EXPECT_EQ(Bytes(read.begin() + 16, read.begin() + 32), Bytes(block.begin() + 32, block.begin() + 48));
}

TEST(EmbeddedPicture, PictureWithoutPixels)
{
    EmbeddedPicture original;
    original.nWidth = 10;
    original.nHeight = 10;
    const Bytes bytes = Store(original);
    // Texture width and height 0, then directly the no-second-block word.
    int32_t words[3];
    std::memcpy(words, bytes.data() + 4 * 4 + 1 + 16 + 4, sizeof words);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[2], 0);

    EmbeddedPicture copy;
    ASSERT_EQ(Load(bytes, &copy), std::nullopt);
    ASSERT_NE(copy.pixels, nullptr);
    EXPECT_EQ(copy.pixels->pBits, nullptr);
    EXPECT_EQ(copy.pixels->nTexWidth, 0);
    EXPECT_EQ(copy.savedPixels, nullptr);
    EXPECT_EQ(copy.nWidth, 10);
}

// Textures as the program pads its pictures (up to the largest texture it
// makes, or to the image's power of two, or twice that for other writers)
// read back whole.
TEST(EmbeddedPicture, PaddedTexturesLoad)
{
    const struct { int32_t width, height, texWidth, texHeight; } cases[] = {
        {3, 2, 1024, 1024},
        {4097, 1, 8192, 2},
        {5000, 3, 16384, 4},
    };
    for (const auto& c : cases) {
        EmbeddedPicture original;
        original.nBytesPerPixel = 4;
        original.nWidth = c.width;
        original.nHeight = c.height;
        original.pixels = CountingBlock(c.texWidth, c.texHeight, 4);
        EmbeddedPicture copy;
        ASSERT_EQ(Load(Store(original), &copy), std::nullopt) << c.width << " x " << c.height;
        ASSERT_NE(copy.pixels, nullptr);
        EXPECT_EQ(copy.pixels->nTexWidth, c.texWidth);
        EXPECT_EQ(copy.pixels->nTexHeight, c.texHeight);
        const size_t stored = static_cast<size_t>(c.texWidth) * 4 * static_cast<size_t>(c.height);
        EXPECT_EQ(std::memcmp(copy.pixels->pBits, original.pixels->pBits, stored), 0) << c.width << " x " << c.height;
    }
}

// An older record: it starts with its bytes per pixel; version 5 and later
// fields (name, pixel aspect) and version 6 ones (rows flipped) are absent.
Bytes OldRecord(int32_t version)
{
    Bytes out;
    if (version >= 5)
        PutI32(out, version);
    PutI32(out, 4);   // bytes per pixel: the version of a record before 5
    PutI32(out, 1);
    PutI32(out, 1);
    out.push_back(1);
    PutF64(out, 1.0);
    PutF64(out, 1.0);
    PutI32(out, 3);
    PutI32(out, 2);
    PutI32(out, 1);
    out.insert(out.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    PutI32(out, 0);
    PutI32(out, 3);
    out.insert(out.end(), {'a', '.', 'b'});
    if (version >= 6)
        PutI32(out, 1);
    if (version >= 5) {
        PutI32(out, 1);
        out.push_back('n');
    }
    PutF64(out, 2.0);
    PutF64(out, 3.0);
    PutI32(out, 0);
    if (version >= 5)
        PutF64(out, 1.25);
    return out;
}

TEST(EmbeddedPicture, OlderVersions)
{
    const struct { int32_t version; bool flipped; const char* name; double aspect; } cases[] = {
        {4, false, "", 1.0}, {5, false, "n", 1.25}, {6, true, "n", 1.25},
    };
    for (const auto& c : cases) {
        const Bytes bytes = OldRecord(c.version);
        EmbeddedPicture picture;
        size_t left = 99;
        try {
            left = LoadBytes(bytes, [&](CArchive& ar) { picture.Read(ar); });
        } catch (const CArchiveException& e) {
            FAIL() << "version " << c.version << ": cause " << e.m_cause;
        }
        EXPECT_EQ(left, 0u) << c.version;
        EXPECT_EQ(picture.nVersion, c.version);
        EXPECT_EQ(picture.nBytesPerPixel, 4);
        EXPECT_EQ(picture.strPathA, "a.b");
        EXPECT_EQ(picture.bFlipRows, c.flipped);
        EXPECT_EQ(picture.strName, c.name);
        EXPECT_EQ(picture.dScaleY, 3.0);
        EXPECT_EQ(picture.dPixelAspect, c.aspect);
        EXPECT_EQ(Bytes(picture.pixels->pBits, picture.pixels->pBits + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST(EmbeddedPicture, EveryTruncationIsRefusedAndChangesNothing)
{
    const Bytes bytes = Store(SamplePicture());
    for (const bool seekable : {true, false}) {
        for (size_t length = 0; length < bytes.size(); ++length) {
            EmbeddedPicture target;
            target.strName = "untouched";
            EXPECT_EQ(Load(Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length)), &target, seekable),
                      CArchiveException::endOfFile)
                << length << " of " << bytes.size() << (seekable ? "" : " (pipe)");
            EXPECT_EQ(target.strName, "untouched");
            EXPECT_EQ(target.pixels, nullptr);
        }
    }
}

// The sample record with 32-bit words replaced (offset, value).
Bytes Patched(std::initializer_list<std::pair<size_t, int32_t>> words)
{
    Bytes bytes = Store(SamplePicture());
    for (const auto& [offset, value] : words)
        std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

Bytes Patched(size_t offset, int32_t value)
{
    return Patched({{offset, value}});
}

TEST(EmbeddedPicture, ImpossibleValuesAreRefused)
{
    // Offsets in the sample record.
    constexpr size_t kVersionAt = 0;
    constexpr size_t kBytesAt = 4;
    constexpr size_t kWidthAt = 8;
    constexpr size_t kHeightAt = 12;
    constexpr size_t kTexWidthAt = 37;
    constexpr size_t kTexHeightAt = 41;
    constexpr size_t kSavedWidthAt = 45 + 32 + 4;
    constexpr size_t kPathLengthAt = 45 + 32 + 4 + 8 + 8;
    const struct { const char* what; Bytes bytes; int cause; } cases[] = {
        {"version 7", Patched(kVersionAt, 7), CArchiveException::badSchema},
        {"version 2", Patched(kVersionAt, 2), CArchiveException::badSchema},
        {"version -1", Patched(kVersionAt, -1), CArchiveException::badSchema},
        {"5 bytes a pixel", Patched(kBytesAt, 5), CArchiveException::badSchema},
        {"negative width", Patched(kWidthAt, -3), CArchiveException::badSchema},
        {"wider than the block", Patched(kWidthAt, 5), CArchiveException::badSchema},
        {"more rows than the block", Patched(kHeightAt, 5), CArchiveException::badSchema},
        {"negative texture width", Patched(kTexWidthAt, -4), CArchiveException::badSchema},
        {"texture beyond the limit", Patched(kTexWidthAt, EmbeddedPicture::kMaxTextureSide + 1),
         CArchiveException::badSchema},
        {"rows past the end", Patched(kTexWidthAt, 4096), CArchiveException::endOfFile},
        {"a gigabyte of rows",
         Patched({{kWidthAt, 16384}, {kTexWidthAt, 16384}, {kTexHeightAt, 16384}, {kHeightAt, 16384}}),
         CArchiveException::endOfFile},
        // A block past both the largest texture made and twice the image's
        // power of two holds zeros the record never stored.
        {"a texture far taller than its rows", Patched(kTexHeightAt, 8192), CArchiveException::badSchema},
        {"a texture far wider than its image", Patched(kTexWidthAt, 8192), CArchiveException::badSchema},
        {"a large texture without rows",
         Patched({{kWidthAt, 0}, {kHeightAt, 0}, {kTexWidthAt, 16384}, {kTexHeightAt, 16384}}),
         CArchiveException::badSchema},
        {"huge second block", Patched(kSavedWidthAt, 16384), CArchiveException::endOfFile},
        {"negative path length", Patched(kPathLengthAt, -1), CArchiveException::badSchema},
        {"path past the end", Patched(kPathLengthAt, 0x7FFFFFFF), CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        for (const bool seekable : {true, false}) {
            EmbeddedPicture target;
            target.nWidth = 77;
            EXPECT_EQ(Load(c.bytes, &target, seekable), c.cause) << c.what << (seekable ? "" : " (pipe)");
            EXPECT_EQ(target.nWidth, 77) << c.what;
        }
    }
}

TEST(EmbeddedPicture, BlocksThatDoNotHoldTheirRowsAreNotWritten)
{
    const auto refused = [](EmbeddedPicture picture) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        try {
            picture.Write(ar);
        } catch (const CArchiveException& e) {
            ar.Close();
            return e.m_cause == CArchiveException::genericException && file.GetLength() == 0;
        }
        return false;
    };
    EmbeddedPicture tall = SamplePicture();
    tall.nHeight = 5;
    EXPECT_TRUE(refused(std::move(tall)));
    EmbeddedPicture wide = SamplePicture();
    wide.nWidth = 5;
    EXPECT_TRUE(refused(std::move(wide)));
    EmbeddedPicture noBits = SamplePicture();
    PixelBlock::Free(noBits.pixels.release());
    noBits.pixels.reset(new PixelBlock{4, 4, nullptr});
    EXPECT_TRUE(refused(std::move(noBits)));
    EmbeddedPicture twoBytes = SamplePicture();
    twoBytes.nBytesPerPixel = 2;
    EXPECT_TRUE(refused(std::move(twoBytes)));
}

} // namespace
} // namespace orvia::test
