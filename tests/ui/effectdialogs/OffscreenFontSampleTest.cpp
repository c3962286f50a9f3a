// The font sample drawn off screen for the browser's font-style pictures:
// the letters in ink over transparency, and the stored picture of a style
// with the sample in its top left over the button face colour.

#include "assetdb/Thumbnails.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "ui/effectdialogs/OffscreenFontSample.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool DrawerTestHasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

TEST(OffscreenFontSample, DrawsTheStylesSampleForItsPicture)
{
    orvia::test::WidgetApplication();
    orvia::assetdb::FontStyleRecord style;
    orvia::engine2d::InitDefaultTextStyle(&style.font, &style.effects, 0);
    std::memset(style.font.lfFaceName, 0, sizeof style.font.lfFaceName);
    std::strncpy(style.font.lfFaceName, "DejaVu Sans", sizeof style.font.lfFaceName - 1);
    style.font.lfHeight = 40;
    COffscreenFontSample drawer;
    const QImage sample = drawer.DrawFontSample(style.font, style.effects, QSize(94, 86));
    ASSERT_EQ(sample.size(), QSize(94, 86));
    EXPECT_TRUE(DrawerTestHasInk(sample));
    EXPECT_TRUE(drawer.DrawFontSample(style.font, style.effects, QSize()).isNull());

    EXPECT_TRUE(orvia::assetdb::MakeFontSampleBitmap(style).isNull()) << "no drawer installed";
    orvia::ScopedService<orvia::assetdb::IFontSampleDrawer> installed(&drawer);
    const QImage picture = orvia::assetdb::MakeFontSampleBitmap(style);
    ASSERT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(picture.pixelColor(99, 99), QGuiApplication::palette().color(QPalette::Button));
    QByteArray stored;
    ASSERT_TRUE(orvia::assetdb::ThumbnailBytesFromImage(picture, &stored));
    EXPECT_TRUE(stored.startsWith("BM"));

    // A legacy machine font's picture is the background alone.
    style.font.lfCharSet = orvia::kLegacyMachineFontCharSet;
    style.font.lfOutPrecision = orvia::kLegacyMachineFontPrecision;
    const QImage legacy = drawer.DrawFontSample(style.font, style.effects, QSize(94, 86));
    ASSERT_EQ(legacy.size(), QSize(94, 86));
    bool plain = true;
    for (int y = 0; y < legacy.height(); ++y)
        for (int x = 0; x < legacy.width(); ++x)
            plain = plain && legacy.pixel(x, y) == legacy.pixel(0, 0);
    EXPECT_TRUE(plain) << "no letters drawn";
}

namespace {

// The rows of the picture that hold ink: how many, top to bottom.
int DrawerTestInkedHeight(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// A thumbnail draws every font at the same height: a small and a large font
// fill it alike, a thumbnail lower than 70 pixels is filled by both.
TEST(OffscreenFontSample, ThumbnailsDrawEveryFontAtOneHeight)
{
    orvia::test::WidgetApplication();
    orvia::assetdb::FontStyleRecord style;
    orvia::engine2d::InitDefaultTextStyle(&style.font, &style.effects, 0);
    std::memset(style.font.lfFaceName, 0, sizeof style.font.lfFaceName);
    std::strncpy(style.font.lfFaceName, "DejaVu Sans", sizeof style.font.lfFaceName - 1);
    COffscreenFontSample drawer;
    style.font.lfHeight = -20;
    const int small = DrawerTestInkedHeight(drawer.DrawFontSample(style.font, style.effects, QSize(160, 86)));
    style.font.lfHeight = -60;
    const int large = DrawerTestInkedHeight(drawer.DrawFontSample(style.font, style.effects, QSize(160, 86)));
    ASSERT_GT(small, 30) << "a 20-pixel font drawn at 70";
    EXPECT_EQ(small, large);
    style.font.lfHeight = -20;
    const int lowSmall = DrawerTestInkedHeight(drawer.DrawFontSample(style.font, style.effects, QSize(160, 40)));
    style.font.lfHeight = -60;
    const int lowLarge = DrawerTestInkedHeight(drawer.DrawFontSample(style.font, style.effects, QSize(160, 40)));
    EXPECT_EQ(lowSmall, lowLarge);
    EXPECT_LT(lowSmall, small);
}
