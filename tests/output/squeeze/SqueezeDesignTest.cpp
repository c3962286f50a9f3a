// The squeezeback designer's model and the dialog's slot edits.

#include "output/sdboard/squeeze/SqueezeDesign.h"
#include "output/sdboard/squeeze/SqueezeSlotEdits.h"

#include <gtest/gtest.h>

namespace {

using orvia::CSqueezeDesign;
using orvia::CSqueezeSlotEdits;
using orvia::SqueezeSettings;

TEST(SqueezeDesign, WideningWithoutAnAnchorCarriesTheHalfPixels)
{
    CSqueezeDesign design;
    CSqueezeDesign::Video& a = design.Of(CSqueezeDesign::kVideoA);
    a.width = 216, a.height = 145, a.x = 100;
    a.lockAspect = false;
    a.anchor = CSqueezeDesign::Anchor::Centre;
    design.SetWidth(0, 217);
    EXPECT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(design.HorizontalCarry(), 0.5f);
    design.SetWidth(0, 218);
    EXPECT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(design.HorizontalCarry(), 1.0f);
    design.SetWidth(0, 219);
    EXPECT_EQ(a.x, 99);
    EXPECT_FLOAT_EQ(design.HorizontalCarry(), 0.5f);
}

TEST(SqueezeDesign, AnchorsLockedAspectAndJustification)
{
    CSqueezeDesign design;
    CSqueezeDesign::Video& b = design.Of(CSqueezeDesign::kVideoB);
    b.width = 216, b.height = 145, b.x = 400, b.y = 100;
    b.anchor = CSqueezeDesign::Anchor::LowerRight;
    design.SetWidth(1, 360);
    EXPECT_EQ(b.height, 243);
    EXPECT_EQ(b.x, 400 - 144);
    EXPECT_EQ(b.y, 100 - 49);
    b.anchor = CSqueezeDesign::Anchor::UpperLeft;
    design.SetHeight(1, 486);
    EXPECT_EQ(b.width, 720);
    EXPECT_EQ(b.x, 256);
    b.width = 300, b.clipRight = 2;
    design.Justify(1, CSqueezeDesign::Edge::Right);
    EXPECT_EQ(b.x, 436);
    b.clipTop = 1, b.height = 200;
    design.Justify(1, CSqueezeDesign::Edge::Bottom);
    EXPECT_EQ(b.y, (486 - 8 - 200) / 2);
    design.singleVideo = 1;
    const std::string command = design.PreviewCommand(1);
    EXPECT_EQ(command.rfind("\\SQ\\T\\2\\", 0), 0u);
    EXPECT_EQ(command.substr(command.size() - 4), "\\1\\\\");
}

TEST(SqueezeDesign, EndDefaultsLeaveTheTimingAlone)
{
    SqueezeSettings record{};
    record.aFrames = 4;
    CSqueezeDesign design;
    design.Load(record, true, 720, 486);
    EXPECT_EQ(design.Of(1).width, 216);
    EXPECT_EQ(design.Of(1).height, 145);
    EXPECT_EQ(record.aFrames, 4);
    EXPECT_EQ(record.endInitialised, 1);
    EXPECT_EQ(record.startInitialised, 0);
}

TEST(SqueezeSlotEdits, MessageTextsClearEffectAndPasteAb)
{
    EXPECT_TRUE(CSqueezeSlotEdits::IsMessageName("123456789"));
    EXPECT_TRUE(CSqueezeSlotEdits::IsMessageName("News"));
    EXPECT_FALSE(CSqueezeSlotEdits::IsMessageName("12345678"));
    EXPECT_FALSE(CSqueezeSlotEdits::IsMessageName(""));

    SqueezeSettings record{};
    record.aStartX = 5, record.word160 = 3, record.gpiIn = 7, record.active = 1, record.dissolve = 1;
    record.startInitialised = 1;
    SqueezeSettings copy{};
    CSqueezeSlotEdits::PasteAb(copy, record);
    EXPECT_EQ(copy.aStartX, 5);
    EXPECT_EQ(copy.word160, 3);
    EXPECT_EQ(copy.gpiIn, 0) << "GPI numbers stay";
    EXPECT_EQ(copy.active, 1);
    EXPECT_EQ(copy.startInitialised, 0);
    CSqueezeSlotEdits::ClearEffect(record);
    EXPECT_EQ(record.aStartX, 0);
    EXPECT_EQ(record.word160, 0);
    EXPECT_EQ(record.cleared, -1);
    EXPECT_EQ(record.gpiIn, 7) << "the GPI numbers survive";
    EXPECT_EQ(record.active, 0);
    EXPECT_EQ(record.startInitialised, 0);
    record.aStartWidth = 1, record.aEndWidth = 2;
    CSqueezeSlotEdits::SwapStartEnd(record);
    EXPECT_EQ(record.aStartWidth, 2);
    EXPECT_EQ(record.aEndWidth, 1);
}

} // namespace
