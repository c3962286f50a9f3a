// The browser's thumbnail of a message: its size from the picture's, and
// the shrinking, in which keyed-out pixels add no colour.

#include "document/export/BrowserThumbnail.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

TEST(BrowserThumbnail, TheLargerSideBecomesNinetyPixels)
{
    const struct
    {
        int32_t width, height, thumbnailWidth, thumbnailHeight;
    } cases[] = {
        {720, 486, 90, 60}, {720, 576, 90, 72}, {1920, 1080, 90, 50}, {486, 720, 60, 90},
        {9000, 10, 90, 1}, // never a side of 0
        {0, 480, 0, 0},    {640, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const ThumbnailSize size = BrowserThumbnailSize(c.width, c.height);
        EXPECT_EQ(size.width, c.thumbnailWidth);
        EXPECT_EQ(size.height, c.thumbnailHeight);
    }
}

TEST(BrowserThumbnail, KeyedOutPixelsAddNoColourAndLowerTheKey)
{
    // Left half opaque white, right half keyed-out black; a red column in
    // the middle of the white.
    Image picture(720, 486);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            picture.SetPixelRGBA(x, y, x < 360 ? (x >= 160 && x < 176 ? 0xFF0000FFu : 0xFFFFFFFFu) : 0x00000000u);
    }
    const Image thumbnail = ShrinkToBrowserThumbnail(picture);
    ASSERT_EQ(thumbnail.width, 90);
    ASSERT_EQ(thumbnail.height, 60);
    EXPECT_EQ(thumbnail.PixelRGBA(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(thumbnail.PixelRGBA(20, 30), 0xFF0000FFu) << "the 8 picture columns of the red";
    EXPECT_EQ(thumbnail.PixelRGBA(89, 59) & 0xFFu, 0u);
}

TEST(BrowserThumbnail, ASmallPictureStaysAndAnEmptyOneGivesNone)
{
    Image small(40, 30);
    small.SetPixelRGBA(3, 4, 0x11223344u);
    const Image kept = ShrinkToBrowserThumbnail(small);
    ASSERT_EQ(kept.width, 40);
    EXPECT_EQ(kept.PixelRGBA(3, 4), 0x11223344u);
    EXPECT_TRUE(ShrinkToBrowserThumbnail(Image()).IsEmpty());
}

} // namespace
} // namespace orvia::test
