#include "render/Dib.h"
#include "render/MyVPB.h"

#include "support/TempDir.h"

#include <Magick++.h>
// ImageMagick defines pixel helpers as macros; the picture type of the other
// render tests built with this file has a member of the same name.
#undef SetPixelRGBA

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A width x height picture, opaque red with one half-transparent blue pixel
// at the top left, written as `name` (its extension gives the format).
std::string WriteDibFixture(const orvia::test::TempDir& dir, const std::string& name, size_t width, size_t height,
                            bool alpha)
{
    Magick::Image image(Magick::Geometry(width, height), Magick::Color("red"));
    image.matte(alpha);
    if (alpha)
        image.pixelColor(0, 0, Magick::Color("rgba(0,0,255,0.5)"));
    const std::string path = dir.file(name);
    image.write(path);
    return path;
}

std::vector<uint8_t> ReadDibTestBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DibFileTest, DibSizeGivesTheSideAndTheBitsPerPixel)
{
    orvia::test::TempDir dir;
    struct Case
    {
        std::string path;
        int32_t width, height, depth;
        bool read;
    };
    const std::string garbage = dir.file("garbage.png");
    std::ofstream(garbage) << "not a picture at all";
    const Case cases[] = {
        {WriteDibFixture(dir, "rgba.png", 64, 48, true), 64, 48, 32, true},
        {WriteDibFixture(dir, "rgb.tga", 20, 10, false), 20, 10, 24, true},
        {garbage, 0, 0, 0, false},
        {dir.file("missing.png"), 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        int32_t width = -1, height = -1, depth = -1;
        EXPECT_EQ(CDib::DibSize(QString::fromStdString(c.path), &width, &height, &depth), c.read) << c.path;
        EXPECT_EQ(width, c.width) << c.path;
        EXPECT_EQ(height, c.height) << c.path;
        EXPECT_EQ(depth, c.depth) << c.path;
    }
}

TEST(DibFileTest, ImagesBecomeBottomUpBitmapsThatKeepTheirAlpha)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(WriteDibFixture(dir, "rgba.png", 64, 48, true));
    Magick::Image image;
    ASSERT_TRUE(CDib::ReadImageFile(path, &image));
    EXPECT_EQ(image.columns(), 64u);

    CDib dib;
    ASSERT_TRUE(dib.CreateDibFromMagick(image));
    EXPECT_EQ(dib.Width(), 64);
    EXPECT_EQ(dib.Height(), 48);
    EXPECT_EQ(dib.BitCount(), 32);
    EXPECT_EQ(dib.PixelARGB(0, 0) & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_NEAR(static_cast<int>(dib.PixelARGB(0, 0) >> 24), 127, 1);
    EXPECT_EQ(dib.PixelARGB(1, 0), 0xFFFF0000u);
    // Row 0 of the bits is the bottom of the picture.
    EXPECT_EQ(dib.Row(0)[2], 0xFF);
    EXPECT_EQ(dib.Row(47)[0], 0xFF);

    CDib scaled;
    ASSERT_TRUE(scaled.CreateDibFromFile(path, 16, 12));
    EXPECT_EQ(scaled.Width(), 16);
    EXPECT_EQ(scaled.Height(), 12);
    CDib whole;
    ASSERT_TRUE(whole.CreateDibFromFile(path, 0, 0));
    EXPECT_EQ(whole.Width(), 64);

    CDib missing;
    EXPECT_FALSE(missing.CreateDibFromFile(QString::fromStdString(dir.file("none.png")), 16, 12));
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_FALSE(CDib::M_sLastImageMagickErr().isEmpty());
    EXPECT_FALSE(missing.CreateDibFromMagick(Magick::Image()));
}

TEST(MyVpbTest, StillsAreWrittenByteForByte)
{
    orvia::test::TempDir dir;
    // Two pixels, bottom row first: (1, 2, 3, 4) and (5, 6, 7, 8).
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMyVPB vpb;
    const std::string withAlpha = dir.file("a.vpb");
    ASSERT_EQ(vpb.SaveToDisk(withAlpha, pixels, true, 2, 1), CMyVPB::kSaved);
    const std::vector<uint8_t> expectedAlpha = {'O', 'V', 'P', 'B', 1, 0, 4, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                                1,   2,   3,   4,   5, 6, 7, 8};
    EXPECT_EQ(ReadDibTestBytes(withAlpha), expectedAlpha);

    const std::string opaque = dir.file("b.vpb");
    ASSERT_EQ(vpb.SaveToDisk(opaque, pixels, false, 1, 2), CMyVPB::kSaved);
    const std::vector<uint8_t> expectedOpaque = {'O', 'V', 'P', 'B', 1, 0, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0,
                                                 1,   2,   3,   5,   6, 7};
    EXPECT_EQ(ReadDibTestBytes(opaque), expectedOpaque);

    EXPECT_EQ(vpb.SaveToDisk(opaque, nullptr, false, 1, 1), CMyVPB::kBadImage);
    EXPECT_EQ(vpb.SaveToDisk(opaque, pixels, false, 0, 1), CMyVPB::kBadImage);
    EXPECT_EQ(vpb.SaveToDisk(dir.file("no/such/folder.vpb"), pixels, false, 1, 1), CMyVPB::kWriteFailed);
    EXPECT_FALSE(vpb.LastError().empty());
    // A failed write leaves the earlier still as it was.
    EXPECT_EQ(ReadDibTestBytes(opaque), expectedOpaque);
}

} // namespace
