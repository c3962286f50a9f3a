// The DDS reader: header checks, the S3TC blocks against pixels worked out by
// hand, uncompressed layouts, mipmap levels, edges of images whose sides are
// not multiples of 4, reading from an archive, and damaged files.

#include "Objects2dTestSupport.h"

#include "objects2d/DdsReader.h"
#include "objects2d/DxtBlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace orvia::test {
namespace {

using Pixel = std::array<uint8_t, 4>;   // R, G, B, A

constexpr uint32_t Code(const char (&text)[5])
{
    return uint32_t{static_cast<uint8_t>(text[0])} | uint32_t{static_cast<uint8_t>(text[1])} << 8 |
           uint32_t{static_cast<uint8_t>(text[2])} << 16 | uint32_t{static_cast<uint8_t>(text[3])} << 24;
}

// The header fields a test sets; the rest are zero.
struct DdsHeader
{
    uint32_t headerSize = 124;
    uint32_t flags = 0x1007;   // caps, height, width, pixel format
    uint32_t height = 4;
    uint32_t width = 4;
    uint32_t depth = 0;
    uint32_t mipCount = 0;
    uint32_t formatSize = 32;
    uint32_t formatFlags = 0x4;   // FourCC
    uint32_t fourCC = Code("DXT1");
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};   // R, G, B, A
    uint32_t caps = 0x1000;
    uint32_t caps2 = 0;
};

DdsHeader Uncompressed(uint32_t flags, uint32_t bitCount, uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0)
{
    DdsHeader h;
    h.formatFlags = flags;
    h.fourCC = 0;
    h.bitCount = bitCount;
    h.masks[0] = r;
    h.masks[1] = g;
    h.masks[2] = b;
    h.masks[3] = a;
    return h;
}

Bytes DdsFile(const DdsHeader& h, const Bytes& data)
{
    Bytes out = {'D', 'D', 'S', ' '};
    PutU32(out, h.headerSize);
    PutU32(out, h.flags);
    PutU32(out, h.height);
    PutU32(out, h.width);
    PutU32(out, 0);
    PutU32(out, h.depth);
    PutU32(out, h.mipCount);
    out.resize(out.size() + 44, 0);
    PutU32(out, h.formatSize);
    PutU32(out, h.formatFlags);
    PutU32(out, h.fourCC);
    PutU32(out, h.bitCount);
    for (const uint32_t mask : h.masks)
        PutU32(out, mask);
    PutU32(out, h.caps);
    PutU32(out, h.caps2);
    out.resize(128, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A colour part: two 5:6:5 colours and one row of four 2-bit indices per
// byte (pixel 0 in the lowest bits).
Bytes ColourPart(uint16_t c0, uint16_t c1, std::array<uint8_t, 4> rows)
{
    Bytes out;
    PutU16(out, c0);
    PutU16(out, c1);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Index rows: 0 1 2 3 / 3 2 1 0 / 0 0 0 0 / 1 1 1 1.
constexpr std::array<uint8_t, 4> kMixedIndices = {0xE4, 0x1B, 0x00, 0x55};
constexpr int kMixed[16] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1};

std::array<Pixel, 16> Decode(void (*decoder)(const uint8_t*, uint8_t*), const Bytes& block)
{
    uint8_t out[64];
    decoder(block.data(), out);
    std::array<Pixel, 16> pixels;
    for (int i = 0; i < 16; ++i)
        std::memcpy(pixels[static_cast<size_t>(i)].data(), out + 4 * i, 4);
    return pixels;
}

TEST(DxtBlocks, Dxt1FourColours)
{
    // c0 red > c1 blue: the two thirds between them, all opaque.
    const Pixel palette[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}};
    const auto pixels = Decode(DecodeDxt1Block, ColourPart(0xF800, 0x001F, kMixedIndices));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[static_cast<size_t>(i)], palette[kMixed[i]]) << "pixel " << i;
}

TEST(DxtBlocks, Dxt1ThreeColoursAndTransparentBlack)
{
    // c0 blue <= c1 red: the half way colour, and index 3 transparent.
    const Pixel palette[4] = {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}};
    const auto pixels = Decode(DecodeDxt1Block, ColourPart(0x001F, 0xF800, kMixedIndices));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[static_cast<size_t>(i)], palette[kMixed[i]]) << "pixel " << i;
    // Equal colours count as the three-colour mode as well.
    EXPECT_EQ(Decode(DecodeDxt1Block, ColourPart(0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF}))[5], (Pixel{0, 0, 0, 0}));
}

TEST(DxtBlocks, Dxt3ExplicitAlphaAndAlwaysFourColours)
{
    // Alpha nibble of pixel i is i; colours black <= white, yet index 3 is
    // the opaque third, not transparent black.
    Bytes block = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const Bytes colour = ColourPart(0x0000, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF});
    block.insert(block.end(), colour.begin(), colour.end());
    const auto pixels = Decode(DecodeDxt3Block, block);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[static_cast<size_t>(i)], (Pixel{170, 170, 170, static_cast<uint8_t>(i * 17)})) << i;
}

// A DXT5 block: alphas a0 and a1, pixel i taking alpha index i % 8, white.
Bytes Dxt5Block(uint8_t a0, uint8_t a1)
{
    uint64_t indices = 0;
    for (int i = 0; i < 16; ++i)
        indices |= uint64_t(i % 8) << (3 * i);
    Bytes block = {a0, a1};
    for (int i = 0; i < 6; ++i)
        block.push_back(static_cast<uint8_t>(indices >> (8 * i)));
    const Bytes colour = ColourPart(0xFFFF, 0x0000, {0, 0, 0, 0});
    block.insert(block.end(), colour.begin(), colour.end());
    return block;
}

TEST(DxtBlocks, Dxt5InterpolatedAlpha)
{
    const struct { uint8_t a0, a1; uint8_t alphas[8]; } cases[] = {
        {70, 0, {70, 0, 60, 50, 40, 30, 20, 10}},     // a0 > a1: six steps between
        {0, 100, {0, 100, 20, 40, 60, 80, 0, 255}},   // a0 <= a1: four steps, then 0 and 255
    };
    for (const auto& c : cases) {
        const auto pixels = Decode(DecodeDxt5Block, Dxt5Block(c.a0, c.a1));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pixels[static_cast<size_t>(i)], (Pixel{255, 255, 255, c.alphas[i % 8]})) << int(c.a0) << " " << i;
    }
}

TEST(DdsReader, CompressedImageKeptAndDecoded)
{
    const Bytes block = ColourPart(0xF800, 0x001F, kMixedIndices);
    DdsReader reader;
    const Bytes file = DdsFile(DdsHeader{}, block);
    ASSERT_TRUE(reader.Read(file.data(), file.size())) << reader.Error();
    EXPECT_EQ(reader.GetFormat(), DdsReader::Format::DXT1);
    EXPECT_TRUE(reader.IsCompressed());
    EXPECT_EQ(reader.CompressedGLFormat(), 0x83F1u);
    EXPECT_EQ(reader.LevelCount(), 1);
    EXPECT_EQ(Bytes(reader.LevelBytes(0).begin(), reader.LevelBytes(0).end()), block);

    DdsReader::Upload upload;
    ASSERT_TRUE(reader.PrepareUpload(0, true, &upload));
    EXPECT_TRUE(upload.compressed);
    EXPECT_EQ(upload.internalFormat, 0x83F1u);
    EXPECT_EQ(upload.Bytes().data(), reader.LevelBytes(0).data());

    ASSERT_TRUE(reader.PrepareUpload(0, false, &upload));
    EXPECT_FALSE(upload.compressed);
    EXPECT_EQ(upload.internalFormat, 0x8058u);
    EXPECT_EQ(upload.format, 0x1908u);
    EXPECT_EQ(upload.type, 0x1401u);
    ASSERT_EQ(upload.Bytes().size(), 64u);
    EXPECT_EQ(Bytes(upload.Bytes().begin() + 8, upload.Bytes().begin() + 12), (Bytes{170, 0, 85, 255}));
}

TEST(DdsReader, FormatCodes)
{
    const struct { const char* code; DdsReader::Format format; uint32_t gl; } cases[] = {
        {"DXT1", DdsReader::Format::DXT1, 0x83F1}, {"DXT2", DdsReader::Format::DXT3, 0x83F2},
        {"DXT3", DdsReader::Format::DXT3, 0x83F2}, {"DXT4", DdsReader::Format::DXT5, 0x83F3},
        {"DXT5", DdsReader::Format::DXT5, 0x83F3},
    };
    for (const auto& c : cases) {
        DdsHeader h;
        std::memcpy(&h.fourCC, c.code, 4);
        const Bytes file = DdsFile(h, Bytes(16, 0));
        DdsReader reader;
        ASSERT_TRUE(reader.Read(file.data(), file.size())) << c.code << ": " << reader.Error();
        EXPECT_EQ(reader.GetFormat(), c.format) << c.code;
        EXPECT_EQ(reader.CompressedGLFormat(), c.gl) << c.code;
    }
}

TEST(DdsReader, SidesThatAreNotMultiplesOfFour)
{
    // 5 x 3: two blocks side by side, the second one cut to one column and
    // both to three rows. Block 0 all red, block 1 all blue.
    Bytes blocks = ColourPart(0xF800, 0x0000, {0, 0, 0, 0});
    const Bytes blue = ColourPart(0xFFFF, 0x001F, {0x55, 0x55, 0x55, 0x55});
    blocks.insert(blocks.end(), blue.begin(), blue.end());
    DdsHeader h;
    h.width = 5;
    h.height = 3;
    const Bytes file = DdsFile(h, blocks);
    DdsReader reader;
    ASSERT_TRUE(reader.Read(file.data(), file.size())) << reader.Error();

    // Decoded into a wider buffer: nothing beyond 5 pixels a row is touched.
    Bytes out(3 * 24, 0xAB);
    ASSERT_TRUE(reader.DecompressLevel(0, out.data(), 24));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const uint8_t* p = out.data() + y * 24 + x * 4;
            const Pixel pixel = {p[0], p[1], p[2], p[3]};
            const Pixel expected = x < 4 ? Pixel{255, 0, 0, 255} : x == 4 ? Pixel{0, 0, 255, 255} : Pixel{0xAB, 0xAB, 0xAB, 0xAB};
            EXPECT_EQ(pixel, expected) << x << ", " << y;
        }
    }
    EXPECT_FALSE(reader.DecompressLevel(0, out.data(), 19));   // stride shorter than a row
    EXPECT_FALSE(reader.DecompressLevel(1, out.data(), 24));   // no such level
}

TEST(DdsReader, UncompressedLayouts)
{
    const struct { const char* what; DdsHeader header; Bytes pixel; Pixel rgba; } cases[] = {
        {"BGRA", Uncompressed(0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), {1, 2, 3, 4}, {3, 2, 1, 4}},
        {"RGBA", Uncompressed(0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"BGRX", Uncompressed(0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), {1, 2, 3, 4}, {3, 2, 1, 255}},
        {"BGR", Uncompressed(0x40, 24, 0xFF0000, 0xFF00, 0xFF), {1, 2, 3}, {3, 2, 1, 255}},
        {"RGB", Uncompressed(0x40, 24, 0xFF, 0xFF00, 0xFF0000), {1, 2, 3}, {1, 2, 3, 255}},
        {"luminance", Uncompressed(0x20000, 8, 0xFF, 0, 0), {9}, {9, 9, 9, 255}},
    };
    for (const auto& c : cases) {
        DdsHeader h = c.header;
        h.width = 2;
        h.height = 1;
        Bytes data = c.pixel;
        data.resize(c.pixel.size() * 2, 0);
        const Bytes file = DdsFile(h, data);
        DdsReader reader;
        ASSERT_TRUE(reader.Read(file.data(), file.size())) << c.what << ": " << reader.Error();
        EXPECT_FALSE(reader.IsCompressed());
        EXPECT_EQ(reader.CompressedGLFormat(), 0u);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(reader.DecompressLevel(0, &rgba));
        ASSERT_EQ(rgba.size(), 8u);
        EXPECT_EQ((Pixel{rgba[0], rgba[1], rgba[2], rgba[3]}), c.rgba) << c.what;
        DdsReader::Upload upload;   // uncompressed images always go decoded
        ASSERT_TRUE(reader.PrepareUpload(0, true, &upload));
        EXPECT_FALSE(upload.compressed);
    }
}

TEST(DdsReader, MipmapLevels)
{
    DdsHeader h;
    h.width = 8;
    h.height = 8;
    h.flags |= 0x20000;
    h.mipCount = 4;
    Bytes data(56);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    const Bytes file = DdsFile(h, data);
    DdsReader reader;
    ASSERT_TRUE(reader.Read(file.data(), file.size())) << reader.Error();
    ASSERT_EQ(reader.LevelCount(), 4);
    const struct { int width, height; size_t offset, size; } levels[] = {{8, 8, 0, 32}, {4, 4, 32, 8}, {2, 2, 40, 8}, {1, 1, 48, 8}};
    for (int i = 0; i < 4; ++i) {
        const DdsReader::Level& level = reader.GetLevel(i);
        EXPECT_EQ(level.width, levels[i].width) << i;
        EXPECT_EQ(level.height, levels[i].height) << i;
        EXPECT_EQ(level.offset, levels[i].offset) << i;
        EXPECT_EQ(level.size, levels[i].size) << i;
    }
    EXPECT_EQ(reader.LevelBytes(3).front(), 48);
    EXPECT_TRUE(reader.LevelBytes(4).empty());

    // One byte short of the last level.
    const Bytes shortFile(file.begin(), file.end() - 1);
    EXPECT_FALSE(reader.Read(shortFile.data(), shortFile.size()));
    EXPECT_FALSE(reader.IsValid());
    EXPECT_EQ(reader.LevelCount(), 0);
}

TEST(DdsReader, DamagedAndUnsupportedFilesAreRefused)
{
    const auto with = [](auto change) {
        DdsHeader h;
        change(h);
        return DdsFile(h, Bytes(8 * 64, 0));
    };
    const struct { const char* what; Bytes file; const char* error; } cases[] = {
        {"empty", Bytes{}, "shorter than the DDS header"},
        {"header cut", [] { Bytes f = DdsFile(DdsHeader{}, {}); f.resize(100); return f; }(),
         "shorter than the DDS header"},
        {"magic", [] { Bytes f = DdsFile(DdsHeader{}, Bytes(8)); f[3] = 'X'; return f; }(), "magic"},
        {"header size", with([](DdsHeader& h) { h.headerSize = 123; }), "header size 123"},
        {"pixel format size", with([](DdsHeader& h) { h.formatSize = 31; }), "pixel format size 31"},
        {"no width", with([](DdsHeader& h) { h.width = 0; }), "size 0 x 4"},
        {"too high", with([](DdsHeader& h) { h.height = 16385; }), "size 4 x 16385"},
        {"huge", with([](DdsHeader& h) { h.width = h.height = 0xFFFFFFFF; }), "is outside"},
        {"too many levels", with([](DdsHeader& h) { h.flags |= 0x20000; h.mipCount = 4; }), "4 mipmap levels"},
        {"level count in caps", with([](DdsHeader& h) { h.caps |= 0x400000; h.mipCount = 1000; }), "1000 mipmap levels"},
        {"cube map", with([](DdsHeader& h) { h.caps2 = 0x200 | 0xFC00; }), "cube maps"},
        {"volume", with([](DdsHeader& h) { h.caps2 = 0x200000; }), "volume"},
        {"depth", with([](DdsHeader& h) { h.flags |= 0x800000; h.depth = 4; }), "volume"},
        {"DX10", with([](DdsHeader& h) { h.fourCC = Code("DX10"); }), "DX10"},
        {"other FourCC", with([](DdsHeader& h) { h.fourCC = Code("ATI2"); }), "'ATI2'"},
        {"16-bit", DdsFile(Uncompressed(0x40, 16, 0xF800, 0x7E0, 0x1F), Bytes(64)), "16 bits"},
        {"masks not bytes", DdsFile(Uncompressed(0x40, 32, 0xFFFF0000, 0xFF00, 0xFF), Bytes(64)), "whole bytes"},
        {"masks shared", DdsFile(Uncompressed(0x41, 32, 0xFF, 0xFF, 0xFF00, 0xFF0000), Bytes(64)), "separate"},
        {"no red", DdsFile(Uncompressed(0x40, 32, 0, 0xFF00, 0xFF), Bytes(64)), "whole bytes"},
        {"luminance and alpha", DdsFile(Uncompressed(0x20001, 16, 0xFF, 0, 0, 0xFF00), Bytes(64)), "not supported"},
        {"data short", DdsFile(DdsHeader{}, Bytes(7)), "need 8 bytes"},
    };
    for (const auto& c : cases) {
        DdsReader reader;
        EXPECT_FALSE(reader.Read(c.file.empty() ? nullptr : c.file.data(), c.file.size())) << c.what;
        EXPECT_FALSE(reader.IsValid()) << c.what;
        EXPECT_NE(reader.Error().find(c.error), std::string::npos) << c.what << ": " << reader.Error();
        DdsReader::Upload upload;
        EXPECT_FALSE(reader.PrepareUpload(0, false, &upload)) << c.what;
    }
}

TEST(DdsReader, ReadFromAnArchiveConsumesExactlyTheImage)
{
    DdsHeader h;
    h.fourCC = Code("DXT5");
    const Bytes block = Dxt5Block(70, 0);
    Bytes stream = DdsFile(h, block);
    PutI32(stream, 0x12345678);   // the next field of the record
    for (const bool seekable : {true, false}) {
        DdsReader reader;
        bool ok = false;
        int32_t next = 0;
        LoadBytes(stream, [&](CArchive& ar) {
            ok = reader.Read(ar);
            ar >> next;
        }, seekable);
        ASSERT_TRUE(ok) << reader.Error();
        EXPECT_EQ(next, 0x12345678);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(reader.DecompressLevel(0, &rgba));
        EXPECT_EQ(rgba[4 * 2 + 3], 60);
    }
}

TEST(DdsReader, ArchiveWithoutTheWholeImageAnswersFalse)
{
    const Bytes file = DdsFile(DdsHeader{}, Bytes(8));
    for (const size_t length : {size_t{0}, size_t{64}, size_t{128}, file.size() - 1}) {
        for (const bool seekable : {true, false}) {
            DdsReader reader;
            bool ok = true;
            LoadBytes(Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(length)),
                      [&](CArchive& ar) { ok = reader.Read(ar); }, seekable);
            EXPECT_FALSE(ok) << length;
            EXPECT_FALSE(reader.IsValid());
        }
    }
}

} // namespace
} // namespace orvia::test
