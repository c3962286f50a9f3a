// A colour swatch list of the font bar looked up by colour: the first item
// at or after the start whose colour it is, never a gradient or the colour
// in use, and selected only when asked.

#include "ui/SwatchCbox.h"

#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/SwatchEdit.h"

#include <QImage>
#include <QPainter>

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(SwatchCbox, FindColorGivesTheFirstItemOfTheColourFromTheStart)
{
    orvia::test::WidgetApplication();
    ROVUColorGradient palettes;
    for (int32_t entry = 0; entry < orvia::ui::CSwatchCbox::kStoredItems; ++entry)
        palettes.SetPaletteEntryColor(0, entry, 0x000100u * static_cast<uint32_t>(entry + 1));
    palettes.SetPaletteEntryColor(0, 9, 0x000300u); // entry 9 repeats entry 2's colour
    orvia::ui::CSwatchCbox swatch(&palettes, 0, nullptr);
    swatch.setCurrentIndex(0);

    const struct
    {
        uint32_t color;
        int32_t first;
        int32_t found;
    } cases[] = {
        {0x000300u, 0, 3}, {0x000300u, 4, 10}, {0x000300u, 11, -1}, {0x001000u, 0, 16},
        {0x123456u, 0, -1}, {0x000100u, -5, 1}, {0x000100u, swatch.count(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " from " << std::dec << c.first);
        EXPECT_EQ(swatch.FindColor(c.color, false, c.first), c.found);
    }
    EXPECT_EQ(swatch.currentIndex(), 0) << "looking up selects nothing";
    EXPECT_EQ(swatch.FindColor(0x000300u, true, 0), 3);
    EXPECT_EQ(swatch.currentIndex(), 3);
}

// The closed box's swatch: an index above 17 changes nothing, a negative
// one stands for item 0; a bitmap shows only for an item that is no plain
// colour.
TEST(SwatchCbox, SetEditSwatchShowsTheItemsBitmapOnlyForAGradientItem)
{
    orvia::test::WidgetApplication();
    ROVUColorGradient palettes;
    orvia::ui::CSwatchCbox swatch(&palettes, 0, nullptr);
    ASSERT_EQ(swatch.count(), orvia::ui::CSwatchCbox::kItems);
    EXPECT_EQ(swatch.ItemData(17), orvia::ui::CSwatchCbox::kNoColour);
    QPixmap red(4, 4);
    red.fill(Qt::red);
    swatch.SetItemBitmap(0, red);
    swatch.SetItemBitmap(5, red);

    swatch.SetEditSwatch(0x0000FF, 5);
    EXPECT_FALSE(swatch.Edit()->HasBitmap()) << "item 5 is a plain colour";
    swatch.SetPlainColour(5, false);
    swatch.SetEditSwatch(0x0000FF, 5);
    EXPECT_TRUE(swatch.Edit()->HasBitmap());
    swatch.SetEditSwatch(0x00FF00, 18);
    EXPECT_EQ(swatch.Edit()->Color(), 0x0000FFu) << "index 18 changes nothing";
    EXPECT_TRUE(swatch.Edit()->HasBitmap());
    swatch.SetPlainColour(0, false);
    swatch.SetEditSwatch(0x00FF00, -5);
    EXPECT_EQ(swatch.Edit()->Color(), 0x00FF00u);
    EXPECT_TRUE(swatch.Edit()->HasBitmap()) << "-5 stands for item 0, which has a bitmap";

    // ClearItemBitmap forgets items 1 to 17 only.
    swatch.ClearItemBitmap(0);
    swatch.ClearItemBitmap(5);
    EXPECT_FALSE(swatch.ItemBitmap(0).isNull());
    EXPECT_TRUE(swatch.ItemBitmap(5).isNull());
}

// Drawing: -100 at item 0 is a colour; a gradient entry draws its ramp,
// cached at the last item's size; the last item shows the spectrum even
// over a plain colour.
TEST(SwatchCbox, ItemsDrawAsTheirDataSaysAndTheLastAsTheSpectrum)
{
    orvia::test::WidgetApplication();
    ROVUColorGradient palettes;
    palettes.SetPaletteEntryColor(0, 0, 0x0000FF);
    ASSERT_TRUE(palettes.SetPaletteEntryAnchors(0, 1, palettes.GetEntry(2, 0)->anchors.data()));
    orvia::ui::CSwatchCbox swatch(&palettes, 0, nullptr);
    EXPECT_EQ(swatch.ItemData(2), orvia::ui::CSwatchCbox::kGradientMarker);
    const QRect cell(0, 0, 20, 10);
    const auto draw = [&](int32_t item) {
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        swatch.DrawItem(painter, cell, item);
        return image;
    };

    swatch.setItemData(0, orvia::ui::CSwatchCbox::kGradientMarker);
    const QImage first = draw(0);
    EXPECT_EQ(first.pixel(5, 5) & 0xFFFFFFu, 0x9CFFFFu) << "-100 filled as a colour (red 0x9C)";
    EXPECT_TRUE(swatch.IsPlainColour(0));
    EXPECT_EQ(swatch.ItemBitmapSize(), QSize(19, 13));

    const QImage solid = draw(1);
    EXPECT_EQ(solid.pixel(5, 5) & 0xFFFFFFu, 0xFF0000u) << "0x0000FF is red";
    draw(2);
    EXPECT_FALSE(swatch.IsPlainColour(2));
    ASSERT_FALSE(swatch.ItemBitmap(2).isNull()) << "the ramp is rendered once and kept";
    EXPECT_EQ(swatch.ItemBitmap(2).size(), QSize(19, 13));

    swatch.setItemData(17, 0x00FF00);
    const QImage spectrum = draw(17);
    EXPECT_FALSE(swatch.IsPlainColour(17));
    EXPECT_NE(spectrum.pixel(1, 1) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_NE(spectrum.pixel(1, 1), spectrum.pixel(18, 1)) << "hues change across the spectrum";
    // An item of no colour draws nothing.
    swatch.setItemData(4, orvia::ui::CSwatchCbox::kNoColour);
    EXPECT_EQ(draw(4).pixel(5, 5) & 0xFFFFFFu, 0u);
}

} // namespace
