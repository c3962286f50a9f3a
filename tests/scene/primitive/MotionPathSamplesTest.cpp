// The motion path's samples: how each segment kind spaces its frames, the
// point numbers over the whole path, the positions read from it and the
// ease fraction an ease point gives.

#include "scene/primitive/3DMotionPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvia::test {
namespace {

using Segment = C3DMotionPath::Segment;
using Point = C3DMotionPath::Point;

// A segment along x from 0 to 1 over the frames, its handles a third of the
// way from each end (the cubic then runs straight, x equal to t).
Segment StraightSegment(int32_t kind, int32_t startFrame, int32_t endFrame, float ease1, float ease2)
{
    Segment segment;
    segment.kind = kind;
    segment.start = {0.0f, 0.0f, 0.0f};
    segment.end = {1.0f, 0.0f, 0.0f};
    segment.handle1 = {1.0f / 3.0f, 0.0f, 0.0f};
    segment.handle2 = {2.0f / 3.0f, 0.0f, 0.0f};
    segment.startFrame = startFrame;
    segment.endFrame = endFrame;
    segment.ease1 = ease1;
    segment.ease2 = ease2;
    C3DMotionPath::ComputeSamples(segment);
    return segment;
}

double Gap(const Segment& segment, std::size_t index)
{
    return segment.samples[index + 1][0] - segment.samples[index][0];
}

TEST(MotionPathSamples, TheStartEaseSpacesASplineSegment)
{
    struct SplineCase
    {
        float ease1;
        int order; // first gap against the last: -1 smaller, 0 equal, 1 larger
    };
    const SplineCase cases[] = {{0.25f, -1}, {0.5f, 0}, {0.75f, 1}};
    for (const SplineCase& c : cases) {
        SCOPED_TRACE(c.ease1);
        const Segment segment = StraightSegment(C3DMotionPath::kSpline, 0, 10, c.ease1, 0.5f);
        ASSERT_EQ(segment.samples.size(), 11u);
        EXPECT_FLOAT_EQ(segment.samples.front()[0], 0.0f);
        EXPECT_FLOAT_EQ(segment.samples.back()[0], 1.0f);
        for (std::size_t i = 0; i + 1 < segment.samples.size(); ++i) {
            EXPECT_GE(Gap(segment, i), 0.0) << "sample " << i;
        }
        const double first = Gap(segment, 0);
        const double last = Gap(segment, 9);
        if (c.order == 0) {
            EXPECT_NEAR(first, last, 1e-5);
            EXPECT_NEAR(first, 0.1, 1e-5);
        } else if (c.order < 0) {
            EXPECT_LT(first, last);
        } else {
            EXPECT_GT(first, last);
        }
    }
}

TEST(MotionPathSamples, LinearSegmentsRunAtConstantSpeedOrEaseWithinTheirLength)
{
    const Segment constant = StraightSegment(C3DMotionPath::kLinear, 0, 10, 1.0f, 1.0f);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(Gap(constant, i), 0.1, 1e-5) << "sample " << i;
    }
    // Ease lengths beyond the segment shrink to fit; the samples still run
    // from start to end without turning back or jumping.
    for (const float ease : {0.5f, 0.3f, 0.0f}) {
        SCOPED_TRACE(ease);
        const Segment eased = StraightSegment(C3DMotionPath::kLinear, 0, 10, ease, ease);
        EXPECT_LT(Gap(eased, 0), 0.1);
        EXPECT_LT(Gap(eased, 9), 0.1);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_GE(Gap(eased, i), -1e-6) << "sample " << i;
            EXPECT_LT(Gap(eased, i), 0.25) << "sample " << i;
        }
        EXPECT_FLOAT_EQ(eased.samples.back()[0], 1.0f);
    }
    // An odd ease length: the constant part meets the ramps where they end.
    const Segment odd = StraightSegment(C3DMotionPath::kLinear, 0, 10, 0.5f, 0.5f);
    EXPECT_NEAR(odd.samples[5][0], 0.5, 1e-4);
    EXPECT_NEAR(Gap(odd, 4), Gap(odd, 5), 1e-3);
}

TEST(MotionPathSamples, JumpsHoldTheStartAndShortSegmentsAreLinear)
{
    const Segment jump = StraightSegment(C3DMotionPath::kJump, 0, 5, 0.5f, 0.5f);
    ASSERT_EQ(jump.samples.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(jump.samples[i], jump.start) << "sample " << i;
    }
    EXPECT_EQ(jump.samples.back(), jump.end);
    for (const int32_t kind : {C3DMotionPath::kSpline, C3DMotionPath::kJump}) {
        const Segment shortOne = StraightSegment(kind, 4, 5, 0.5f, 0.5f);
        EXPECT_EQ(shortOne.kind, C3DMotionPath::kLinear) << kind;
        ASSERT_EQ(shortOne.samples.size(), 2u);
        EXPECT_EQ(shortOne.samples.back(), shortOne.end);
    }
}

// Keys at 0, 10 and 30: 11 and 21 samples; the first segment's handles are
// points 11 to 14, so frame 11 is point 15.
TEST(MotionPathSamples, PointNumbersRunOverTheWholePath)
{
    C3DMotionPath path(nullptr);
    path.SetSegments({StraightSegment(C3DMotionPath::kLinear, 0, 10, 1.0f, 1.0f),
                      StraightSegment(C3DMotionPath::kLinear, 10, 30, 1.0f, 1.0f)});
    EXPECT_EQ(path.SegmentPointBase(1), 14);
    for (int32_t handle = 11; handle <= 14; ++handle) {
        int32_t segment = -1;
        int32_t sample = -1;
        EXPECT_FALSE(path.SampleOfPoint(handle, &segment, &sample)) << handle;
    }
    struct FrameCase
    {
        int32_t frame;
        int32_t point;
    };
    for (const FrameCase& c : {FrameCase{0, 0}, {10, 10}, {11, 15}, {30, 34}, {31, -1}, {-1, -1}}) {
        EXPECT_EQ(path.PointIndexAtFrame(c.frame), c.point) << "frame " << c.frame;
    }
    ASSERT_TRUE(path.SelectHandle(C3DMotionPath::HandleKind::Sample, 15));
    EXPECT_EQ(path.GetSelectedFrame(), 11);
    EXPECT_EQ(path.GetSelectedSegment(), 1);
    EXPECT_FALSE(path.SelectHandle(C3DMotionPath::HandleKind::Sample, 12)) << "a handle is not a sample";
    // Positions are kept within the path's span.
    EXPECT_EQ(*path.PositionAtFrame(-5), path.GetSegments().front().start);
    EXPECT_EQ(*path.PositionAtFrame(99), path.GetSegments().back().end);
    EXPECT_FALSE(C3DMotionPath(nullptr).PositionAtFrame(0).has_value());
}

TEST(MotionPathSamples, AnEasePointGivesItsSideTheShareOfTheHandleLine)
{
    C3DMotionPath path(nullptr);
    path.SetSegments({StraightSegment(C3DMotionPath::kLinear, 0, 10, 1.0f, 1.0f)});
    // The start's handle is a third of a unit away: a point a ninth away is
    // a third of the way.
    path.UpdateEaseFromPoint(0, 0, {1.0f / 9.0f, 0.0f, 0.0f});
    EXPECT_NEAR(path.GetSegments()[0].ease1, 1.0f / 3.0f, 1e-5);
    EXPECT_LT(Gap(path.GetSegments()[0], 0), 0.1) << "sampled again with the new ease";
    path.UpdateEaseFromPoint(0, 1, {-5.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(path.GetSegments()[0].ease2, 1.0f) << "kept within the line";
}

} // namespace
} // namespace orvia::test
