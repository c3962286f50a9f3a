// PNG stills: round trips, atomic replacement, and refusal of bad files.

#include "platform/egl/PngFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace orvia::test {
namespace {

// A picture whose every pixel differs from its neighbours in each channel,
// alpha included, so that a swapped channel, row or column shows.
Image Pattern(int width, int height, int padding = 0)
{
    Image image(width, height);
    image.stride = width * 4 + padding;
    image.pixels.assign(static_cast<size_t>(image.stride) * static_cast<size_t>(height), 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 13 + 3);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(255 - x - y);
        }
    }
    return image;
}

::testing::AssertionResult SamePixels(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height) {
        return ::testing::AssertionFailure() << "size " << a.width << "x" << a.height << " vs " << b.width << "x"
                                             << b.height;
    }
    for (int y = 0; y < a.height; ++y) {
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.width) * 4) != 0) {
            return ::testing::AssertionFailure() << "row " << y << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

std::string EncodedPattern(int width, int height)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodePng(Pattern(width, height), &bytes));
    return std::string(bytes.begin(), bytes.end());
}

struct RoundTrip
{
    const char* name;
    int width;
    int height;
    int padding;   // bytes after each row
};

class PngRoundTripTest : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(PngRoundTripTest, ReadsBackWhatWasWritten)
{
    const RoundTrip& c = GetParam();
    TempDir dir;
    const Image written = Pattern(c.width, c.height, c.padding);
    std::string error;
    ASSERT_TRUE(WritePng(dir.file("still.png"), written, &error)) << error;
    std::optional<Image> read = ReadPng(dir.file("still.png"), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->stride, c.width * 4);
    EXPECT_TRUE(SamePixels(*read, written));
}

INSTANTIATE_TEST_SUITE_P(PngSizes, PngRoundTripTest,
                         ::testing::Values(RoundTrip{"one_pixel", 1, 1, 0}, RoundTrip{"small", 3, 2, 0},
                                           RoundTrip{"odd", 67, 31, 0}, RoundTrip{"padded_rows", 19, 11, 12},
                                           RoundTrip{"tall", 1, 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngFileTest, WriteReplacesTheFileWholeAndKeepsItsMode)
{
    TempDir dir;
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(WritePng(path, Pattern(4, 4)));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const Image second = Pattern(9, 5);
    ASSERT_TRUE(WritePng(path, second));

    std::optional<Image> read = ReadPng(path);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SamePixels(*read, second));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // No temporary file is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

struct BadWrite
{
    const char* name;
    Image image;
    bool missingFolder;
};

Image WithStride(Image image, int stride)
{
    image.stride = stride;
    return image;
}

Image Shortened(Image image)
{
    image.pixels.resize(image.pixels.size() - 1);
    return image;
}

class PngBadWriteTest : public ::testing::TestWithParam<BadWrite>
{
};

TEST_P(PngBadWriteTest, IsRefusedAndLeavesNoFile)
{
    const BadWrite& c = GetParam();
    TempDir dir;
    const std::string path = c.missingFolder ? dir.file("missing/still.png") : dir.file("still.png");
    std::string error;
    EXPECT_FALSE(WritePng(path, c.image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(PngCases, PngBadWriteTest,
                         ::testing::Values(BadWrite{"empty", Image(), false},
                                           BadWrite{"stride_too_small", WithStride(Pattern(4, 4), 12), false},
                                           BadWrite{"stride_not_pixels", WithStride(Pattern(4, 4), 17), false},
                                           BadWrite{"pixels_missing", Shortened(Pattern(4, 4)), false},
                                           BadWrite{"missing_folder", Pattern(2, 2), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A PNG header chunk claiming `width` x `height`, with a valid CRC.
std::string ForgedHeader(uint32_t width, uint32_t height)
{
    std::string png = EncodedPattern(2, 2);
    auto put32 = [&png](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    put32(16, width);   // after the signature, the length and "IHDR"
    put32(20, height);
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
    put32(29, static_cast<uint32_t>(crc32(0, chunk, 17)));
    return png;
}

std::string Flipped(std::string bytes, size_t at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
}

// A byte inside the compressed image data.
size_t InsideImageData(const std::string& png)
{
    return png.find("IDAT") + 4 + 6;
}

struct BadFile
{
    const char* name;
    std::string bytes;
};

class PngBadFileTest : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(PngBadFileTest, IsRefusedWithAReason)
{
    TempDir dir;
    const std::string path = dir.file("bad.png");
    writeFile(path, GetParam().bytes);
    std::string error;
    EXPECT_FALSE(ReadPng(path, &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    PngFiles, PngBadFileTest,
    ::testing::Values(BadFile{"zero_length", ""}, BadFile{"garbage", "this is not a picture at all"},
                      BadFile{"signature_only", EncodedPattern(4, 4).substr(0, 8)},
                      BadFile{"header_crc", Flipped(EncodedPattern(4, 4), 18)},
                      BadFile{"image_data", Flipped(EncodedPattern(16, 16), InsideImageData(EncodedPattern(16, 16)))},
                      BadFile{"zero_width", ForgedHeader(0, 4)},
                      BadFile{"huge", ForgedHeader(100000, 100000)},
                      // A 45-byte file whose text chunk declares 2 GiB: refused
                      // before anything is allocated for the chunk.
                      BadFile{"text_chunk_declares_2gib",
                              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01"
                                          "\x08\0\0\0\0\x3a\x7e\x9b\x55\x7f\xff\xff\xf0tEXta\0bc",
                                          45)}),
    [](const auto& info) { return std::string(info.param.name); });

// One chunk: length, type, payload and its CRC.
std::string Chunk(const char* type, const std::string& payload)
{
    std::string chunk;
    auto put32 = [&chunk](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            chunk.push_back(static_cast<char>(value >> (24 - 8 * i)));
        }
    };
    put32(static_cast<uint32_t>(payload.size()));
    const std::string body = std::string(type, 4) + payload;
    chunk += body;
    put32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return chunk;
}

// A file whose header declares `width` x `height` RGBA at `depth` bits and
// whose image data is `data` (not a whole zlib stream); `leading` chunks come
// before the header.
std::string DeclaredPicture(uint32_t width, uint32_t height, uint8_t depth, const std::string& data,
                            const std::string& leading = {})
{
    std::string header;
    for (uint32_t value : {width, height}) {
        for (int i = 0; i < 4; ++i) {
            header.push_back(static_cast<char>(value >> (24 - 8 * i)));
        }
    }
    header += std::string{static_cast<char>(depth), 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + leading + Chunk("IHDR", header) + Chunk("IDAT", data)
         + Chunk("IEND", "");
}

struct UnholdablePicture {
    const char* name;
    std::string leading; // chunks before the header
};

class PngUnholdablePictureTest : public ::testing::TestWithParam<UnholdablePicture> {};

// A file declaring 16384 x 16384 at 16 bits: the picture would need 2 GiB of
// samples that 12 bytes of image data cannot hold, so it is refused from its
// chunk list, before anything is allocated for the pixels; also when an
// unknown ancillary chunk that libpng passes over comes before the header
// (a fuzzed file took seconds and gigabytes that way).
TEST_P(PngUnholdablePictureTest, RefusesAPictureItsImageDataCannotHold)
{
    const std::string png = DeclaredPicture(16384, 16384, 16, std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x00\x00", 12),
                                            GetParam().leading);
    TempDir dir;
    const std::string path = dir.file("declares-16384.png");
    writeFile(path, png);
    std::string error;
    EXPECT_FALSE(ReadPng(path, &error));
    EXPECT_NE(error.find("16384x16384"), std::string::npos) << error;
    EXPECT_NE(error.find("12 bytes of image data"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(PngFiles, PngUnholdablePictureTest,
                         ::testing::Values(UnholdablePicture{"header_first", ""},
                                           UnholdablePicture{"after_unknown_chunk",
                                                             Chunk("iHDR", std::string(13, '\x01'))}),
                         [](const auto& info) { return std::string(info.param.name); });

// The most a deflate stream can inflate to is still read: a picture of one
// colour compresses about a thousand times, and reads back whole.
TEST(PngFileTest, ReadsAPictureAtTheLimitOfCompression)
{
    Image flat(2048, 2048);
    flat.pixels.assign(flat.pixels.size(), 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(flat, &bytes));
    ASSERT_LT(bytes.size() * 500, flat.pixels.size()); // compressed hard
    std::string error;
    const std::optional<Image> image = DecodePng(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(SamePixels(*image, flat));
}

// Every prefix of a valid file is refused: no truncation reads as a picture.
TEST(PngFileTest, RefusesEveryTruncation)
{
    const std::string png = EncodedPattern(6, 5);
    for (size_t length = 0; length < png.size(); ++length) {
        std::string error;
        EXPECT_FALSE(DecodePng(reinterpret_cast<const uint8_t*>(png.data()), length, &error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

TEST(PngFileTest, RefusesWhatIsNotAFile)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(ReadPng(dir.file("absent.png"), &error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(ReadPng(dir.path(), &error));
    EXPECT_FALSE(error.empty());
}

// A grey PNG written by another program reads as opaque RGBA.
TEST(PngFileTest, ReadsOtherFormatsAsRgba)
{
    const uint8_t grey[6] = {0, 40, 80, 120, 200, 255};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = 3;
    png.height = 2;
    png.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> bytes(1024);
    png_alloc_size_t size = bytes.size();
    ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, grey, 0, nullptr)) << png.message;
    std::string error;
    std::optional<Image> image = DecodePng(bytes.data(), size, &error);
    ASSERT_TRUE(image) << error;
    for (int i = 0; i < 6; ++i) {
        const uint8_t g = grey[i];
        EXPECT_EQ(image->PixelRGBA(i % 3, i / 3), (uint32_t{g} << 24) | (uint32_t{g} << 16) | (uint32_t{g} << 8) | 255u)
            << i;
    }
}

} // namespace
} // namespace orvia::test
