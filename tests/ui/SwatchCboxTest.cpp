// A colour swatch list of the font bar looked up by colour: the first item
// at or after the start whose colour it is, never a gradient or the colour
// in use, and selected only when asked.

#include "ui/SwatchCbox.h"

#include "text/engine2d/effectparams/ROVUColorGradient.h"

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

} // namespace
