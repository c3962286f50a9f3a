// The path compiler and the motion path's timing and placing, through the
// motion path as the spline window uses it.

#include "PathStreamBytes.h"

#include "effects/paths/FxData.h"
#include "effects/paths/MotionPath.h"
#include "effects/paths/PathCodes.h"
#include "effects/paths/PathObject.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace orvia::paths;
using orvia::test::paths::StreamBytes;

std::vector<PathSample> Samples(const CMotionPath& path)
{
    std::vector<PathSample> out;
    PathSample s;
    int32_t plane = 0;
    for (int32_t i = 0; path.GetSample(i, &s, &plane); ++i) {
        out.push_back(s);
    }
    return out;
}

int32_t PlaneOf(const CMotionPath& path)
{
    PathSample s;
    int32_t plane = -1;
    path.GetSample(0, &s, &plane);
    return plane;
}

double Gap(const PathSample& a, const PathSample& b)
{
    return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

TEST(PathCompiler, FullCircleIsSampledEvenly)
{
    CFxData data;
    data.AddArc(0, 0, 100, 1, 0, 0, 360);
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.SetPathData(data), 0);
    const auto samples = Samples(path);
    // 2 pi 100 / 0.1 positions, give or take the last one.
    ASSERT_NEAR(static_cast<double>(samples.size()), 6283.0, 3.0);
    for (size_t i = 1; i < samples.size(); ++i) {
        ASSERT_NEAR(Gap(samples[i - 1], samples[i]), 0.1, 0.002) << i;
        ASSERT_NEAR(std::hypot(samples[i].x, samples[i].y), 100.0, 1e-3);
    }
    // The travel direction turns counter-clockwise with the angle.
    EXPECT_NEAR(samples[0].rotation, 90.0, 0.1);
    EXPECT_NEAR(samples[samples.size() / 4].rotation, 180.0, 1.0);
    EXPECT_NEAR(samples[samples.size() / 2].rotation, -90.0, 1.0);
}

TEST(PathCompiler, ArcFromNinetyToZeroRunsClockwise)
{
    CFxData data;
    data.AddArc(0, 0, 50, 1, 0, 90, 0);
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.SetPathData(data), 0);
    const auto samples = Samples(path);
    ASSERT_GT(samples.size(), 100u);
    EXPECT_NEAR(samples.front().x, 0.0, 1e-3);
    EXPECT_NEAR(samples.front().y, 50.0, 1e-3);
    double previous = 91.0;
    for (const PathSample& s : samples) {
        const double angle = std::atan2(s.y, s.x) * 180.0 / M_PI;
        ASSERT_LT(angle, previous);
        previous = angle;
    }
    EXPECT_GE(previous, -0.5);
}

TEST(PathCompiler, LonePointGivesOnePositionWithItsOwnDirection)
{
    struct Case
    {
        float direction;
        float expected;
    };
    for (const Case c : {Case{45, 45}, Case{270, -90}, Case{-180, 180}, Case{540, 180}}) {
        CFxData data;
        data.AddPoint(10, 20, 5, 6, c.direction);
        CMotionPath path(nullptr, 150);
        ASSERT_EQ(path.SetPathData(data), 0);
        const auto samples = Samples(path);
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_FLOAT_EQ(samples[0].x, 10.0f);
        EXPECT_FLOAT_EQ(samples[0].y, 20.0f);
        EXPECT_FLOAT_EQ(samples[0].direction, c.expected) << c.direction;
        EXPECT_FLOAT_EQ(samples[0].rotation, 0.0f);
        EXPECT_FLOAT_EQ(samples[0].axisZ, 1.0f);
    }
}

TEST(PathCompiler, CurveJoinBetweenPointsStartsOnTheFirstPoint)
{
    CFxData data;
    data.AddPoint(0, 0, 20, 20, 0);
    data.AddPoint(100, 0, 20, 20, 0);
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.SetPathData(data), 0);
    const auto samples = Samples(path);
    ASSERT_GT(samples.size(), 900u);
    // The first point, then the Bezier run whose first position repeats it.
    EXPECT_FLOAT_EQ(samples[1].x, samples[0].x);
    EXPECT_FLOAT_EQ(samples[1].y, samples[0].y);
    EXPECT_FLOAT_EQ(samples.back().x, 100.0f);
    for (size_t i = 2; i + 1 < samples.size(); ++i) {
        ASSERT_NEAR(Gap(samples[i - 1], samples[i]), 0.1, 0.01) << i;
    }
}

TEST(PathCompiler, StraightJoinFillsTheGap)
{
    CFxData data;
    data.AddPoint(0, 0, 0, 0, 0);
    data.SetJoin(5);
    data.AddPoint(10, 0, 0, 0, 0);
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.SetPathData(data), 0);
    const auto samples = Samples(path);
    // 0, then 0.1 .. 9.9 (99 positions), then the second point.
    ASSERT_EQ(samples.size(), 101u);
    EXPECT_NEAR(samples[50].x, 5.0, 1e-4);
    EXPECT_FLOAT_EQ(samples[50].rotation, 0.0f);
}

TEST(PathCompiler, DepthProfileDoesNotChooseThePlane)
{
    const auto stream = StreamBytes()
                            .Header()
                            .U32(0)
                            .U32(2)
                            .Segment(5, {7, 0, 0, 0, 0, 0, 0}, 3, 6)      // z = 7 from here on
                            .Segment(0, {0, 0, 1, 0, 0, 0, 1}, 1, 4)      // y = 1 on the plane 1
                            .bytes;
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.LoadFromBuffer(stream.data(), stream.size(), false), 0);
    EXPECT_EQ(PlaneOf(path), 1);
    const auto samples = Samples(path);
    // x = 0, 0.1, ... up to the last step within 1 (the steps add up a
    // little over 0.1 each).
    ASSERT_EQ(samples.size(), 10u);
    for (const PathSample& s : samples) {
        EXPECT_FLOAT_EQ(s.z, 7.0f);
        EXPECT_FLOAT_EQ(s.y, 1.0f);
    }
}

TEST(PathCompiler, InvalidRecordsAreSkippedAndReported)
{
    const auto stream = StreamBytes()
                            .Header()
                            .U32(0)
                            .U32(3)
                            .Segment(0, {0, 0, 0, 0, 0, 0, 1}, 9, 6)   // axis 9
                            .Segment(0, {0, 0, 0, 0, 0, 0, 1}, 0, 2)   // join 2
                            .Segment(0, {0, 0, 0, 0, 0, 0, 1}, 2, 4)
                            .bytes;
    CMotionPath path(nullptr, 150);
    EXPECT_EQ(path.LoadFromBuffer(stream.data(), stream.size(), false), kPathInvalidArg);
    EXPECT_EQ(PlaneOf(path), 2);
    EXPECT_EQ(path.GetSampleCount(), 10);
    // A stream error reaches the caller as it is.
    const std::vector<uint8_t> bad = {1, 2, 3};
    EXPECT_EQ(path.LoadFromBuffer(bad.data(), bad.size(), false), PATH_E_BADDATA);
}

TEST(PathCompiler, DegenerateSegmentsEnd)
{
    struct Case
    {
        const char* what;
        std::function<void(CFxData&)> add;
        int32_t result;
        int32_t most;
    };
    const std::vector<Case> cases = {
        {"arc with Start = End and a spiral", [](CFxData& d) { d.AddArc(0, 0, 10, 1, 5, 30, 30); }, 0, 1},
        {"arc of radius 0", [](CFxData& d) { d.AddArc(0, 0, 0, 0, 0, 0, 90); }, 0, 100},
        {"range without end", [](CFxData& d) { d.AddQuadratic(0, 0, 0, 0, INFINITY); }, PATH_E_TOOMANYSAMPLES,
         kMaxPathSamples},
        {"x too large for the spacing", [](CFxData& d) { d.AddQuadratic(0, 0, 0, 1e12f, 2e12f); },
         PATH_E_TOOMANYSAMPLES, kMaxPathSamples},
        {"NaN range", [](CFxData& d) { d.AddCubic(1, 1, 1, 1, NAN, 5); }, 0, 0},
        {"straight join to infinity",
         [](CFxData& d) {
             d.AddPoint(0, 0, 0, 0, 0);
             d.SetJoin(5);
             d.AddPoint(0, INFINITY, 0, 0, 0);
         },
         PATH_E_TOOMANYSAMPLES, kMaxPathSamples},
        {"curve join to a far point",
         [](CFxData& d) {
             d.AddPoint(0, 0, 1, 1, 0);
             d.AddPoint(1e30f, 0, 1, 1, 0);
         },
         PATH_E_TOOMANYSAMPLES, kMaxPathSamples},
    };
    for (const Case& c : cases) {
        CFxData data;
        c.add(data);
        CMotionPath path(nullptr, 150);
        EXPECT_EQ(path.SetPathData(data), c.result) << c.what;
        EXPECT_LE(path.GetSampleCount(), c.most) << c.what;
    }
}

TEST(MotionPath, FadesAtBothEnds)
{
    CFxData data;
    data.AddArc(0, 0, 100, 1, 0, 0, 360);
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.SetPathData(data), 0);
    path.SetFadeIn(2000);
    path.SetFadeOut(2000);
    const int32_t count = path.GetSampleCount();
    EXPECT_FLOAT_EQ(path.AlphaAt(1000), 0.5f);
    EXPECT_FLOAT_EQ(path.AlphaAt(0), 0.0f);
    EXPECT_FLOAT_EQ(path.AlphaAt(3000), 1.0f);
    EXPECT_FLOAT_EQ(path.AlphaAt(count - 1000), 1001.0f / 2000.0f);
    path.SetFadeIn(0);
    path.SetFadeOut(0);
    EXPECT_FLOAT_EQ(path.AlphaAt(0), 1.0f);
    EXPECT_FLOAT_EQ(path.AlphaAt(count - 1), 1.0f);
}

TEST(MotionPath, SpeedCarriesTheWholeTextAcross)
{
    CFxData data;
    data.AddQuadratic(0, 0, 0, 0, 100); // 1000 positions
    CMotionPath path(nullptr, 150);
    ASSERT_EQ(path.SetPathData(data), 0);
    ASSERT_EQ(path.GetSampleCount(), 1000);
    // An empty rectangle keeps length / rate.
    path.Setup(25.0f, false, {});
    EXPECT_FLOAT_EQ(path.GetSpeed(), 150.0f / 25.0f);
    path.Setup(25.0f, false, {0, 0, 200, 40});
    // (200 / 0.1 + 1000) positions, truncated (the float spacing is a hair
    // over 0.1: 2999), over 150 time units.
    EXPECT_NEAR(path.GetSpeed(), 0.1 * 2999 / 150.0, 1e-5);
    const CCompiler::TextRect first{0, 0, 10, 40};
    const CCompiler::TextRect last{190, 0, 200, 40};
    EXPECT_EQ(path.CharacterIndex(0, first), -1);
    EXPECT_GE(path.CharacterIndex(150, last), 1000);
    EXPECT_GE(path.CharacterIndex(150, first), path.GetSampleCount());
}

TEST(MotionPath, TimeIndexCountsFieldsOnlyInFieldMode)
{
    CMotionPath path(nullptr, 150);
    path.Setup(30.0f, true, {});
    EXPECT_EQ(path.TimeIndex(40, 0, false), 80);
    EXPECT_EQ(path.TimeIndex(40, 2, false), 81);
    EXPECT_EQ(path.TimeIndex(40, 1, false), 82);
    EXPECT_EQ(path.TimeIndex(40, 3, false), 83);
    EXPECT_EQ(path.TimeIndex(40, 1, true), 80);
    EXPECT_FLOAT_EQ(path.GetLength(), 300.0f);
    EXPECT_FLOAT_EQ(path.GetSpeed(), 150.0f / 30.0f / 2.0f);
    // Progressive output: the frame itself, so text crosses in the same
    // time as in field mode (half the speed per index, twice the indexes).
    path.Setup(30.0f, false, {});
    EXPECT_EQ(path.TimeIndex(40, 1, false), 40);
    EXPECT_EQ(path.TimeIndex(40, 0, true), 40);
}

TEST(MotionPath, LengthComesFromTheOwnerNode)
{
    struct Case
    {
        int32_t end;
        float length;
    };
    for (const Case c : {Case{106, 100.0f}, Case{6, 1.0f}, Case{3, 1.0f}}) {
        CNode* node = orvia::test::MakeNode(0, QStringLiteral("owner"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(static_cast<float>(c.end), 0, 0));
        CMotionPath path(node, 150);
        path.Setup(25.0f, false, {0, 0, 100, 20});
        EXPECT_FLOAT_EQ(path.GetLength(), c.length) << c.end;
        EXPECT_TRUE(std::isfinite(path.GetSpeed())) << c.end;
        node->Release();
    }
}

} // namespace
