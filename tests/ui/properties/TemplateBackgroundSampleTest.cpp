// The 2D template bar's background sample: a ramp shaded across each of its
// cells from the colours of the cell's corners (red on the left, blue on the
// right: red at the left edge, blue at the right, a mix between), a solid
// background in its colour, light grey without one.

#include "objects2d/background/Background.h"
#include "ui/properties/TemplateBackgroundSample.h"

#include "platform/egl/EglContext.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

using orvia::ui::CTemplateBackgroundSample;

TEST(TemplateBackgroundSample, ARampIsShadedFromItsCornersAcrossTheSample)
{
    orvia::test::WidgetApplication();
    CTemplateBackgroundSample sample;
    sample.resize(48, 32);

    AnchorRamp anchors{};
    // The corners: 0 top left, 3 bottom left, 6 bottom right, 9 top right.
    for (int corner : {0, 3})
        anchors[static_cast<size_t>(corner)].SetColor(0x0000FF);
    for (int corner : {6, 9})
        anchors[static_cast<size_t>(corner)].SetColor(0xFF0000);
    for (int corner : {0, 3, 6, 9}) {
        anchors[static_cast<size_t>(corner)].alpha = 255;
        anchors[static_cast<size_t>(corner)].inUse = 1;
    }
    CBackground ramp(CBackground::kRamp);
    ramp.SetRamp(anchors, 0);
    ASSERT_EQ(ramp.GetBackgroundKind(), CBackground::kKindRamp);
    sample.SetBackground(&ramp);
    const QImage& picture = sample.Picture();
    const QColor left = picture.pixelColor(0, 16);
    const QColor middle = picture.pixelColor(24, 16);
    const QColor right = picture.pixelColor(47, 16);
    EXPECT_GT(left.red(), 240);
    EXPECT_LT(left.blue(), 15);
    EXPECT_GT(right.blue(), 240);
    EXPECT_LT(right.red(), 15);
    EXPECT_NEAR(middle.red(), 128, 8) << "half way across, half of each";
    EXPECT_NEAR(middle.blue(), 128, 8);
    EXPECT_EQ(picture.pixelColor(0, 0), picture.pixelColor(0, 31)) << "no change from top to bottom";

    CBackground solid(CBackground::kSolid, 0x00FF00);
    sample.SetBackground(&solid);
    EXPECT_EQ(sample.Picture().pixelColor(24, 16), QColor(0, 255, 0));
    sample.SetBackground(nullptr);
    EXPECT_EQ(sample.Picture().pixel(24, 16), CTemplateBackgroundSample::kNoBackground);
}

// The sample is the background's own preview, painted through the sample's
// OpenGL window: on black, a solid at its alpha.
TEST(TemplateBackgroundSample, ASolidPaintsItselfAtItsAlphaOnBlack)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CTemplateBackgroundSample sample;
    sample.resize(48, 32);
    CBackground half(CBackground::kSolid, 0x0000FF, 0.5f);
    sample.SetBackground(&half);
    const QColor shown = sample.Picture().pixelColor(24, 16);
    EXPECT_NEAR(shown.red(), 128, 3);
    EXPECT_EQ(shown.green(), 0);
    EXPECT_EQ(shown.blue(), 0);
    EXPECT_EQ(sample.Picture().pixelColor(0, 0), sample.Picture().pixelColor(47, 31)) << "over the whole sample";
}

} // namespace
