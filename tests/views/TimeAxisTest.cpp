// The timeline's time axis without its window: zoom limits and levels, the
// fit to the animation, the scrolling that keeps the current frame in view,
// the frame and pixel conversions, and the ruler's marks by density.

#include "views/timeline/TimeAxis.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::timeline::CTimeAxis;
using orvia::timeline::RulerMark;

constexpr int kAxisWidth = 660;

CTimeAxis MakeAxis(int width = kAxisWidth, float rate = 30.0f)
{
    CTimeAxis axis;
    axis.SetFrameRate(rate);
    axis.Resize(width);
    return axis;
}

TEST(TimeAxis, ZoomStaysWithinItsLevels)
{
    CTimeAxis axis = MakeAxis();
    EXPECT_FLOAT_EQ(axis.Zoom(), 2.0f);
    EXPECT_FALSE(axis.ZoomOut()) << "2x is the lowest normal zoom";
    EXPECT_FLOAT_EQ(axis.Zoom(), 2.0f);
    axis.SetZoomLevel(16.0f);
    EXPECT_FALSE(axis.ZoomIn()) << "16 is the highest";
    EXPECT_FLOAT_EQ(axis.Zoom(), 16.0f);
    EXPECT_TRUE(axis.ZoomOut());
    EXPECT_FLOAT_EQ(axis.Zoom(), 15.0f);
    EXPECT_EQ(axis.Max() - axis.Min(), kAxisWidth / 15) << "the span follows the zoom";
    axis.SetZoomLevel(1.0f);
    EXPECT_FLOAT_EQ(axis.Zoom(), 2.0f) << "a reset never goes below 2";
    EXPECT_EQ(axis.Max() - axis.Min(), kAxisWidth / 2);
}

TEST(TimeAxis, FittingTheAnimationShowsATenthMoreThanItsEnd)
{
    CTimeAxis axis = MakeAxis();
    axis.ZoomToAnimationLength(300, 120);
    EXPECT_TRUE(axis.IsZoomedToAnimationLength());
    EXPECT_FLOAT_EQ(axis.Zoom(), 2.0f);
    EXPECT_EQ(axis.Min(), 0);
    EXPECT_EQ(axis.Max(), 330);

    axis.ZoomToAnimationLength(300, 600);
    EXPECT_EQ(axis.Max(), 600) << "a current frame beyond the end is shown";

    axis.ZoomToAnimationLength(10'000'000, 0);
    EXPECT_FLOAT_EQ(axis.Zoom(), CTimeAxis::kLowestFitZoom) << "never below 0.03 pixels per frame";
    EXPECT_TRUE(axis.IsFineZoom());

    EXPECT_TRUE(axis.Resize(330)) << "a new width fits again while fitting";
    axis.SetZoomLevel(4.0f);
    EXPECT_FALSE(axis.IsZoomedToAnimationLength()) << "a zoom command ends the fit";
}

TEST(TimeAxis, TheRangeScrollsToKeepThePositionInView)
{
    CTimeAxis axis = MakeAxis();
    axis.SetRange(0, 330);
    const int page = axis.PageSize();
    ASSERT_EQ(page, 30);
    axis.SetPosition(327);
    EXPECT_EQ(axis.Min(), 327 - 330 + page) << "within 4 frames of the end: by frame - max + page";
    EXPECT_EQ(axis.Max() - axis.Min(), 330);
    EXPECT_EQ(axis.Position(), 327);

    axis.SetRange(0, 330);
    axis.SetPosition(320);
    EXPECT_EQ(axis.Min(), 0) << "5 frames from the end: no scroll";

    axis.SetRange(100, 430);
    axis.AutoScroll(428, 1, true);
    EXPECT_EQ(axis.Min(), 101) << "a forced step (the mouse) shifts by one frame";
    axis.SetRange(2, 332);
    axis.AutoScroll(0, 1, false);
    EXPECT_EQ(axis.Min(), 0) << "scrolling left never starts below 0";
    EXPECT_EQ(axis.Max(), 330);
}

TEST(TimeAxis, PixelsAndFramesConvertAtTheZoom)
{
    CTimeAxis axis = MakeAxis();
    axis.SetRange(10, 340);
    EXPECT_EQ(axis.FrameToPixel(10), 0);
    EXPECT_EQ(axis.FrameToPixel(20), 20);
    EXPECT_EQ(axis.FrameToPixel(9), -1) << "before the range";
    EXPECT_EQ(axis.PixelToFrame(20), 20);
    EXPECT_EQ(axis.PixelToFrame(21), 20) << "a tie keeps the earlier tick";
    EXPECT_EQ(axis.PixelToFrame(-1), -1);
    EXPECT_EQ(axis.PixelToFrame(axis.FrameToPixel(500)), 500) << "beyond the range too";
    EXPECT_DOUBLE_EQ(axis.PixelsPerFrame(), 2.0);
}

std::vector<int> MarkFrames(const std::vector<RulerMark>& marks, RulerMark::Kind kind)
{
    std::vector<int> frames;
    for (const RulerMark& mark : marks) {
        if (mark.kind == kind)
            frames.push_back(mark.frame);
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

TEST(TimeAxis, RulerMarksFollowTheDensity)
{
    CTimeAxis axis = MakeAxis(180);
    axis.ZoomToAnimationLength(0, 120); // 180 px over 120 frames: zoom 1.5
    ASSERT_FLOAT_EQ(axis.Zoom(), 1.5f);
    ASSERT_DOUBLE_EQ(axis.Density(), 1.5);
    const std::vector<RulerMark> marks = axis.RulerMarks();
    EXPECT_EQ(MarkFrames(marks, RulerMark::Kind::Frame), (std::vector<int>{15, 45, 75, 105}))
        << "frame marks every 15 frames, none on a second";
    EXPECT_EQ(MarkFrames(marks, RulerMark::Kind::Second), (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(MarkFrames(marks, RulerMark::Kind::Minute), (std::vector<int>{0}));
    for (const RulerMark& mark : marks) {
        EXPECT_EQ(mark.labelled, mark.kind != RulerMark::Kind::Frame) << "a label every second, frame " << mark.frame;
        EXPECT_EQ(mark.x, axis.FrameToPixel(mark.frame));
    }

    axis.ZoomToAnimationLength(1'000'000, 0);
    const std::vector<RulerMark> sparse = axis.RulerMarks();
    EXPECT_TRUE(MarkFrames(sparse, RulerMark::Kind::Frame).empty());
    EXPECT_TRUE(std::none_of(sparse.begin(), sparse.end(), [](const RulerMark& mark) {
        return mark.kind == RulerMark::Kind::Second && mark.labelled;
    })) << "no second labels at the lowest density";
}

TEST(TimeAxis, TheRulerAt2997CountsWholeSeconds)
{
    CTimeAxis axis = MakeAxis(kAxisWidth, 29.97f);
    EXPECT_EQ(axis.WholeRate(), 30);
    EXPECT_EQ(axis.TimeCodeText(0), "0:00");
    EXPECT_EQ(axis.TimeCodeText(45), "01:15");
}

} // namespace
