// How a frame-buffer view fits a canvas standard on the screen: the square-
// pixel width, the view limits of the work area, the scale and the view size,
// computed alone and reached through the canvas view's standard.

#include "views/MfcglView.h"
#include "views/ViewScale.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

struct FitCase
{
    const char* name;
    CS standard;
    int workWidth;
    int workHeight;
    bool automation;
    int squareWidth;
    double scale;
    int viewWidth;
    int viewHeight;
};

class ViewScaleCases : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ViewScaleCases, FitsTheWorkArea)
{
    const FitCase& c = GetParam();
    const orvia::ViewScale fit = orvia::ComputeViewScale(c.standard, c.workWidth, c.workHeight, c.automation);
    EXPECT_EQ(fit.squareWidth, c.squareWidth);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.viewWidth, c.viewWidth);
    EXPECT_EQ(fit.viewHeight, c.viewHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Standards, ViewScaleCases,
    ::testing::Values(
        // The width limit is 5/8 of 1280 = 800: 1920 / 800 = 2.4.
        FitCase{"hd_on_sxga", CS(1920, 1080, 1, 1, 0, 0, 29.97f), 1280, 1024, false, 1920, 2.4, 800, 450},
        // 720 x 9 / 10 = 648 square pixels; fits at scale 1.
        FitCase{"ntsc_square", CS(720, 486, 9, 10, 0, 0, 29.97f), 1280, 1024, false, 648, 1.0, 648, 486},
        // Taller than 3/4 of 1024 = 768 (and narrow enough): the height decides.
        FitCase{"tall", CS(600, 1536, 1, 1, 0, 0, 25.0f), 1280, 1024, false, 600, 2.0, 300, 768},
        // For an automation client the limits are at least 800 x 600 (5/8 of
        // 1024 is 640, 3/4 of 768 is 576): 1600 / 800.
        FitCase{"automation_limits", CS(1600, 900, 1, 1, 0, 0, 25.0f), 1024, 768, true, 1600, 2.0, 800, 450},
        FitCase{"no_automation", CS(1600, 900, 1, 1, 0, 0, 25.0f), 1024, 768, false, 1600, 2.5, 640, 360},
        // A scale that does not divide evenly rounds the view size up.
        FitCase{"rounds_up", CS(1000, 333, 1, 1, 0, 0, 25.0f), 1280, 1024, false, 1000, 1.25, 800, 267}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(ViewScale, AutomationLimitsAreRaisedToAtLeast800By600)
{
    const orvia::ViewScale fit = orvia::ComputeViewScale(CS(10, 10, 1, 1, 0, 0, 25.0f), 1024, 768, true);
    EXPECT_EQ(fit.widthLimit, 800);
    EXPECT_EQ(fit.heightLimit, 600);
    EXPECT_EQ(orvia::ComputeViewScale(CS(10, 10, 1, 1, 0, 0, 25.0f), 1024, 768, false).widthLimit, 640);
}

TEST(ViewScale, ZeroHeightGivesNoDisplayAspectAndNoCrash)
{
    const orvia::ViewScale fit = orvia::ComputeViewScale(CS(720, 0, 1, 1, 0, 0, 25.0f), 1280, 1024, false);
    EXPECT_EQ(fit.viewHeight, 0);
    EXPECT_EQ(orvia::SquarePixelWidth(CS(720, 486, 9, 0, 0, 0, 25.0f)), 720);
}

// The canvas view applies a standard through its base: scale, view size and
// the square-pixel record it keeps.
TEST(ViewScale, TheCanvasViewTakesTheStandardThroughItsBase)
{
    orvia::test::WidgetApplication();
    CMfcglView view(nullptr);
    view.SetWorkArea(QSize(1280, 1024));
    CFBView& base = view;
    base.SetCanvasCS(CS(1920, 1080, 1, 1, 0, 0, 29.97f), false, true);
    EXPECT_DOUBLE_EQ(view.GetScale(), 2.4);
    EXPECT_EQ(view.GetViewSize(), QSize(800, 450));
    EXPECT_NEAR(view.GetDisplayAspect(), 1920.0 / 1080.0, 1e-9);

    base.SetCanvasCS(CS(720, 486, 9, 10, 0, 0, 29.97f), false, true);
    EXPECT_EQ(view.GetAppliedCS().width, 648);
    EXPECT_EQ(view.GetAppliedCS().aspectNumerator, 1);
    EXPECT_EQ(view.GetAppliedCS().aspectDenominator, 1);
    EXPECT_DOUBLE_EQ(view.GetScale(), 1.0);
}

} // namespace
