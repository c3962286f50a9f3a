// Reading picture files: pixels and layout, layered files, and every way a
// file can be bad.

#include "RenderTestSupport.h"

#include "render/Dib.h"
#include "render/ImageFileReader.h"
#include "render/Thumbnails.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace orvia::test {
namespace {

uint32_t PixelOf(const PooledImage& image, int x, int y)
{
    const uint8_t* p = image.Block()->pBits + (static_cast<size_t>(y) * image.width + x) * 4;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A small PNG file whose header claims width x height pixels (its CRC
// mended, so that only the size is wrong).
std::vector<uint8_t> PngClaiming(const TempDir& dir, uint32_t width, uint32_t height)
{
    std::ifstream in(WriteTestPng(dir, "small.png", QuadrantPicture(4, 4)), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, width);   // IHDR data starts after the signature, length and type
    put32(20, height);
    put32(29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

class ImageFileReaderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ImageFileReader::SetLimits(ImageFileReader::kDefaultMaxSide, ImageFileReader::kDefaultMaxPixels);
    }
    TempDir dir;
};

TEST_F(ImageFileReaderTest, ReadsRGBAPixelsTopRowFirst)
{
    const std::string path = WriteTestPng(dir, "quad.png", QuadrantPicture(8, 6));
    ImageReadResult result;
    const auto image = ImageFileReader::Read(path, false, &result);
    ASSERT_NE(image, nullptr) << result.error;
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 6);
    EXPECT_EQ(image->Block()->nTexWidth, 8);
    EXPECT_TRUE(image->rgbOrder);
    EXPECT_TRUE(image->topDown);
    EXPECT_EQ(PixelOf(*image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(*image, 7, 0), 0x00FF00FFu);
    EXPECT_EQ(PixelOf(*image, 0, 5), 0x0000FFFFu);
    EXPECT_EQ(PixelOf(*image, 7, 5), 0xFFFFFFFFu);
    EXPECT_EQ(ImageFileReader::LayerCount(path), 1);
    EXPECT_TRUE(ImageFileReader::LastError().empty());
}

// A picture without an alpha channel comes out opaque: a 24-bit Targa's
// pixels carry no alpha, and its key must not be whatever memory held.
TEST_F(ImageFileReaderTest, PicturesWithoutAlphaAreOpaque)
{
    constexpr int kSide = 64;
    std::vector<uint8_t> targa(18, 0);
    targa[2] = 2; // uncompressed true colour
    targa[12] = kSide;
    targa[14] = kSide;
    targa[16] = 24;
    for (int i = 0; i < kSide * kSide; ++i) {
        targa.push_back(static_cast<uint8_t>(i));      // blue
        targa.push_back(static_cast<uint8_t>(i >> 4)); // green
        targa.push_back(0x80);                         // red
    }
    const std::string path = dir.path() + "/opaque.tga";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(targa.data()),
                                                static_cast<std::streamsize>(targa.size()));
    ImageReadResult result;
    const auto image = ImageFileReader::Read(path, false, &result);
    ASSERT_NE(image, nullptr) << result.error;
    EXPECT_FALSE(image->hasAlpha);
    int transparent = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            transparent += (PixelOf(*image, x, y) & 0xFFu) != 0xFFu ? 1 : 0;
    }
    EXPECT_EQ(transparent, 0);
}

TEST_F(ImageFileReaderTest, BadFilesGiveTheirStatusAndAText)
{
    const struct {
        const char* what;
        std::string path;
        ImageReadStatus status;
    } cases[] = {
        {"missing", dir.file("none.png"), ImageReadStatus::NotFound},
        {"folder", dir.path(), ImageReadStatus::Unreadable},
        {"garbage", WriteCorruptFile(dir, "garbage.png"), ImageReadStatus::Corrupt},
        {"truncated", WriteTruncatedPng(dir, "cut.png", QuadrantPicture(64, 64), 60), ImageReadStatus::Corrupt},
        {"empty", (writeFile(dir.file("empty.jpg"), ""), dir.file("empty.jpg")), ImageReadStatus::Corrupt},
        // A damaged PNG that ImageMagick reads without a complaint and without a picture.
        {"no picture", testDataDir() + "/render/no_picture.png", ImageReadStatus::Corrupt},
    };
    for (const auto& c : cases) {
        // Read as one picture, and with the layers merged (every picture of the file).
        for (const bool merged : {false, true}) {
            SCOPED_TRACE(merged ? "merged" : "one picture");
            ImageReadResult result;
            EXPECT_EQ(ImageFileReader::Read(c.path, merged, &result), nullptr) << c.what;
            EXPECT_EQ(result.status, c.status) << c.what;
            EXPECT_FALSE(result.error.empty()) << c.what;
            EXPECT_EQ(ImageFileReader::LastError(), result.error) << c.what;
            EXPECT_EQ(CDib::M_sLastImageMagickErr().toStdString(), result.error) << c.what;
            EXPECT_EQ(ImageFileReader::LayerCount(c.path), 0) << c.what;
        }
    }
}

TEST_F(ImageFileReaderTest, OversizedPicturesAreRefusedFromTheirHeader)
{
    const std::string path = WriteTestPng(dir, "big.png", QuadrantPicture(300, 200));
    ImageFileReader::SetLimits(256, int64_t{1} << 30);
    ImageReadResult result;
    EXPECT_EQ(ImageFileReader::Read(path, false, &result), nullptr);
    EXPECT_EQ(result.status, ImageReadStatus::TooLarge);
    ImageFileReader::SetLimits(1024, 300 * 200 - 1);
    EXPECT_EQ(ImageFileReader::Read(path, false, &result), nullptr);
    EXPECT_EQ(result.status, ImageReadStatus::TooLarge);
    int32_t width = 0, height = 0;
    EXPECT_FALSE(ImageFileReader::Ping(path, &width, &height, &result));
    ImageFileReader::SetLimits(1024, 300 * 200);
    EXPECT_TRUE(ImageFileReader::Ping(path, &width, &height, &result));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
}

TEST_F(ImageFileReaderTest, SmallFilesCannotClaimLargePictures)
{
    // 8192 x 8192 is within the size limits, but a file of a hundred bytes
    // cannot hold its pixels: refused before any pixel is allocated.
    const std::vector<uint8_t> forged = PngClaiming(dir, 8192, 8192);
    ASSERT_LT(forged.size(), 8192u * 8192 / ImageFileReader::kMaxPixelsPerByte);
    const std::string path = dir.file("forged.png");
    writeFile(path, std::string(forged.begin(), forged.end()));
    ImageReadResult result;
    EXPECT_EQ(ImageFileReader::Read(path, false, &result), nullptr);
    EXPECT_EQ(result.status, ImageReadStatus::Corrupt);
    EXPECT_NE(result.error.find("more than a file of"), std::string::npos) << result.error;
    EXPECT_EQ(ImageFileReader::Read(path, true, &result), nullptr);
    EXPECT_EQ(ImageFileReader::LayerCount(path), 0);
    EXPECT_EQ(ImageFileReader::Decode(forged.data(), forged.size(), &result), nullptr);
    EXPECT_EQ(result.status, ImageReadStatus::Corrupt);
    CDib dib;
    EXPECT_FALSE(dib.Read(QString::fromStdString(path)));
    EXPECT_NE(CDib::M_sLastImageMagickErr().toStdString().find("more than a file of"), std::string::npos);
    // A header within the free size is read as far as the file goes.
    EXPECT_EQ(ImageFileReader::Decode(PngClaiming(dir, 64, 64).data(), forged.size(), &result), nullptr);
    EXPECT_EQ(result.error.find("more than a file of"), std::string::npos) << result.error;
}

TEST_F(ImageFileReaderTest, PngChunksLongerThanTheFileAreRefused)
{
    // A text chunk after the pixels that claims 2 GB: libpng would allocate
    // it before finding the file ends.
    std::vector<uint8_t> bytes = PngClaiming(dir, 4, 4);
    const uint8_t chunk[] = {0x7A, 0x65, 0x00, 0x00, 't', 'E', 'X', 't', 'd', 'a', 't', 'e'};
    bytes.insert(bytes.end() - 12, std::begin(chunk), std::end(chunk));
    const std::string path = dir.file("long-chunk.png");
    writeFile(path, std::string(bytes.begin(), bytes.end()));
    ImageReadResult result;
    EXPECT_EQ(ImageFileReader::Decode(bytes.data(), bytes.size(), &result), nullptr);
    EXPECT_EQ(result.status, ImageReadStatus::Corrupt);
    EXPECT_NE(result.error.find("chunk claims more bytes"), std::string::npos) << result.error;
    CDib dib;
    EXPECT_FALSE(dib.Read(QString::fromStdString(path)));
    EXPECT_NE(CDib::M_sLastImageMagickErr().toStdString().find("chunk claims more bytes"), std::string::npos);
    EXPECT_EQ(ImageFileReader::LayerCount(path), 0);
    // The same file without the chunk reads.
    const std::vector<uint8_t> plain = PngClaiming(dir, 4, 4);
    EXPECT_NE(ImageFileReader::Decode(plain.data(), plain.size(), &result), nullptr) << result.error;
}

TEST_F(ImageFileReaderTest, LayeredFilesGiveTheirLayers)
{
    const std::string path = WriteLayeredPsd(dir, "layers.psd", 64, 32,
                                             {{20, 10, 5, 7, "red", "Red box"}, {8, 8, 30, 3, "blue", "Blue"}});
    EXPECT_EQ(ImageFileReader::LayerCount(path), 2);
    std::vector<std::shared_ptr<PooledImage>> layers;
    ImageReadResult result;
    ASSERT_TRUE(ImageFileReader::ReadLayers(path, &layers, &result)) << result.error;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->width, 20);
    EXPECT_EQ(layers[0]->height, 10);
    EXPECT_EQ(layers[0]->left, 5);
    EXPECT_EQ(layers[0]->top, 7);
    EXPECT_EQ(layers[0]->layerName, QStringLiteral("Red box"));
    EXPECT_TRUE(layers[0]->isLayer);
    EXPECT_EQ(PixelOf(*layers[0], 0, 0) & 0xFFFFFF00u, 0xFF000000u);
    EXPECT_EQ(layers[1]->left, 30);
    EXPECT_EQ(layers[1]->layerName, QStringLiteral("Blue"));

    const auto composite = ImageFileReader::Read(path, false, &result);
    ASSERT_NE(composite, nullptr) << result.error;
    EXPECT_EQ(composite->width, 64);
    EXPECT_FALSE(composite->isLayer);
    const auto merged = ImageFileReader::Read(path, true, &result);
    ASSERT_NE(merged, nullptr) << result.error;
    EXPECT_EQ(merged->width, 64);
    EXPECT_EQ(PixelOf(*merged, 6, 8) & 0xFFFFFF00u, 0xFF000000u) << "the red layer at its place";
    EXPECT_EQ(PixelOf(*merged, 31, 4) & 0xFFFFFF00u, 0x0000FF00u) << "the blue layer at its place";
    EXPECT_EQ(PixelOf(*merged, 60, 30) & 0xFFu, 0u) << "outside the layers the merged picture is clear";
}

TEST_F(ImageFileReaderTest, DecodesBytes)
{
    const std::string path = WriteTestPng(dir, "bytes.png", QuadrantPicture(4, 4));
    const std::string bytes = readFile(path);
    ImageReadResult result;
    const auto image = ImageFileReader::Decode(bytes.data(), bytes.size(), &result);
    ASSERT_NE(image, nullptr) << result.error;
    EXPECT_EQ(PixelOf(*image, 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(ImageFileReader::Decode("nonsense", 8, &result), nullptr);
    EXPECT_EQ(result.status, ImageReadStatus::Corrupt);
    EXPECT_EQ(ImageFileReader::Decode(nullptr, 0, &result), nullptr);
}

TEST_F(ImageFileReaderTest, DibsHoldBottomUpBGRA)
{
    const std::string path = WriteTestPng(dir, "dib.png", QuadrantPicture(6, 4));
    CDib dib;
    ASSERT_TRUE(dib.Read(QString::fromStdString(path)));
    EXPECT_EQ(dib.Width(), 6);
    EXPECT_EQ(dib.Height(), 4);
    EXPECT_EQ(dib.BitCount(), 32);
    EXPECT_EQ(dib.Planes(), 1);
    EXPECT_EQ(dib.PixelARGB(0, 0), 0xFFFF0000u) << "top left red";
    EXPECT_EQ(dib.PixelARGB(0, 3), 0xFF0000FFu) << "bottom left blue";
    EXPECT_EQ(dib.Row(0)[0], 0xFF) << "the first stored row is the bottom one, blue first";

    CDib small;
    const uint8_t bgr[2 * 3 + 2 + 2 * 3 + 2] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    ASSERT_TRUE(small.CreateDibFromPixels(2, 2, bgr, 24, nullptr, false));
    EXPECT_EQ(small.RowBytes(), 8);
    EXPECT_EQ(small.PixelARGB(0, 1), 0xFF030201u) << "bottom-up: the first row is the bottom one";
    ASSERT_TRUE(small.CreateDibFromPixels(2, 2, bgr, 24, nullptr, true));
    EXPECT_EQ(small.PixelARGB(0, 0), 0xFF030201u) << "top-down input is turned over";

    EXPECT_FALSE(small.Create(4, 4, 16));
    EXPECT_TRUE(small.IsEmpty());
    EXPECT_FALSE(dib.Read(QString::fromStdString(dir.file("none.png"))));
}

TEST_F(ImageFileReaderTest, Thumbnails)
{
    const std::string path = WriteTestPng(dir, "thumb.png", QuadrantPicture(40, 20));
    float width = 0, height = 0, depth = 0;
    const auto fitted = LoadFileThumbnailBitmap(QString::fromStdString(path), 10, &width, &height, &depth);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->Width(), 10);
    EXPECT_EQ(fitted->Height(), 10);
    EXPECT_EQ(width, 40.0f);
    EXPECT_EQ(height, 20.0f);
    EXPECT_EQ(fitted->PixelARGB(5, 0) >> 24, 0u) << "letterboxed: clear above the picture";
    EXPECT_EQ(fitted->PixelARGB(1, 3), 0xFFFF0000u) << "the red quadrant";

    EXPECT_EQ(MakeImageFileThumbnail(QString::fromStdString(dir.file("none.png")), 78, 78), nullptr);
    EXPECT_EQ(MakeImageFileThumbnail(QString::fromStdString(WriteCorruptFile(dir, "bad.png")), 78, 78), nullptr);

    // Two pixels, red then blue, in RGBA order; stretched to 4 x 2.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    const auto stretched = CreateThumbnailBitmap(rgba, 2, 1, 4, -2, "RGBA");
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->Width(), 4);
    EXPECT_EQ(stretched->Height(), 2);
    EXPECT_EQ(stretched->PixelARGB(0, 0) & 0x00FF0000u, 0x00FF0000u);
    EXPECT_EQ(stretched->PixelARGB(3, 1) & 0x000000FFu, 0x000000FFu);
    EXPECT_EQ(CreateThumbnailBitmap(rgba, 2, 1, 4, 2, "CMYK"), nullptr);
    EXPECT_EQ(CreateThumbnailBitmap(nullptr, 2, 1, 4, 2), nullptr);
}

} // namespace
} // namespace orvia::test
