// Values of a key track between, before and after its keys, for every
// interpolation kind, at frame and field resolution.

#include "AnimationTestSupport.h"

#include "gl/math/Spline.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Attribute.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/ports/ExternalAnimationSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <limits>

namespace {

namespace attr = orvia::attr;
using orvia::test::DefaultsGuard;

// A track with two keys: (10, 0.0) with `kind` and `easeTime`, (30, 100.0).
CKeyTrack TwoKeys(int32_t kind, int32_t easeTime = 0)
{
    CKeyTrack track(attr::XPosition, "XPosition");
    KeyFrame first;
    first.value = 0.0;
    first.interpolation = kind;
    first.easeTime = easeTime;
    track.SetKey(10, first);
    KeyFrame second;
    second.value = 100.0;
    second.interpolation = orvia::interp::Linear;
    track.SetKey(30, second);
    return track;
}

double ValueAt(const CKeyTrack& track, int32_t frame)
{
    CAttribute value(track.GetAttributeId());
    track.GetValueAt(value, frame, false);
    return value.GetValue();
}

TEST(AnimationEvaluation, EveryKindBetweenTwoKeys)
{
    // Segment from frame 10 (0.0) to frame 30 (100.0), 20 frames long.
    // Whole-segment ease in is the cubic ramp y = t^3 with x = 20 (1.5t -
    // 1.5t^2 + t^3): t = 0.5 at its middle, 12.5 percent of the way.
    // A 4-frame ease in runs at speed 1/18 after its ramp.
    const CSpline handles({10, 0}, {30, 100}, {15, 0}, {25, 100});
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t easeTime;
        int32_t frame;
        double expected;
    };
    const Case cases[] = {
        {"linear start", 0, 0, 10, 0.0},
        {"linear quarter", 0, 0, 15, 25.0},
        {"linear middle", 0, 0, 20, 50.0},
        {"linear end", 0, 0, 30, 100.0},
        {"spline without handles is straight between two keys", 1, 0, 15, 25.0},
        {"spline end", 1, 0, 30, 100.0},
        {"jump start", 2, 0, 10, 0.0},
        {"jump holds to the last frame before the key", 2, 0, 29, 0.0},
        {"jump end", 2, 0, 30, 100.0},
        {"ease in start", 3, 0, 10, 0.0},
        {"ease in middle", 3, 0, 20, 12.5},
        {"ease in end", 3, 0, 30, 100.0},
        {"ease in over 4 frames, in the ramp", 3, 4, 12, 100.0 * 0.25 / 18.0},
        {"ease in over 4 frames, after the ramp", 3, 4, 20, 100.0 * 8.0 / 18.0},
        {"ease out middle", 4, 0, 20, 87.5},
        {"ease out end", 4, 0, 30, 100.0},
        {"ease in/out quarter", 5, 0, 15, 6.25},
        {"ease in/out middle", 5, 0, 20, 50.0},
        {"ease in/out three quarters", 5, 0, 25, 93.75},
        {"ease out/in quarter", 6, 0, 15, 43.75},
        {"ease out/in middle", 6, 0, 20, 50.0},
        {"ease out/in end", 6, 0, 30, 100.0},
        {"unknown kind reads as linear", 9, 0, 15, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ValueAt(TwoKeys(c.kind, c.easeTime), c.frame), c.expected, 1e-9);
    }

    CKeyTrack withHandles = TwoKeys(orvia::interp::Spline);
    withHandles.FindKey(10)->outHandle = {15, 0};
    withHandles.FindKey(30)->inHandle = {25, 100};
    EXPECT_NEAR(ValueAt(withHandles, 15), handles.YForX(15), 1e-9);
    EXPECT_LT(ValueAt(withHandles, 15), 25.0);
    EXPECT_NEAR(ValueAt(withHandles, 20), 50.0, 1e-9);
}

TEST(AnimationEvaluation, SmoothSplineTangentsFollowTheNeighbours)
{
    // Keys (0, 0), (10, 10), (20, 0): the middle key's tangent is flat, the
    // first key's follows its segment (Catmull-Rom), so at frame 5 the curve
    // is 0.375 * 10/3 + 0.375 * 10 + 0.125 * 10.
    CKeyTrack track(attr::YPosition, "YPosition");
    for (auto [frame, value] : {std::pair{0, 0.0}, {10, 10.0}, {20, 0.0}}) {
        KeyFrame key;
        key.value = value;
        key.interpolation = orvia::interp::Spline;
        track.SetKey(frame, key);
    }
    EXPECT_NEAR(ValueAt(track, 5), 6.25, 1e-9);
    EXPECT_NEAR(ValueAt(track, 15), 6.25, 1e-9);
    EXPECT_DOUBLE_EQ(ValueAt(track, 10), 10.0);
}

TEST(AnimationEvaluation, BeforeTheFirstAndAfterTheLastKey)
{
    DefaultsGuard guard;
    CKeyTrack empty(attr::XPosition, "XPosition");
    EXPECT_EQ(ValueAt(empty, 7), 0.0);

    CKeyTrack track(attr::XPosition, "XPosition");
    KeyFrame a;
    a.value = 40.0;
    a.interpolation = orvia::interp::Linear;
    track.SetKey(10, a);
    KeyFrame b = a;
    b.value = 100.0;
    track.SetKey(30, b);
    // From (0, 0.0) with the default interpolation up to the first key.
    EXPECT_EQ(ValueAt(track, 0), 0.0);
    EXPECT_DOUBLE_EQ(ValueAt(track, 5), 20.0);
    EXPECT_EQ(ValueAt(track, 40), 100.0);
    ASSERT_TRUE(CKeyTrack::SetDefaultInterpolation(orvia::interp::Jump));
    EXPECT_EQ(ValueAt(track, 5), 0.0);

    CKeyTrack fromZero(attr::XScale, "XScale");
    KeyFrame one;
    one.value = 2.0;
    fromZero.SetKey(0, one);
    EXPECT_EQ(ValueAt(fromZero, 0), 2.0);
    EXPECT_EQ(ValueAt(fromZero, 99), 2.0);
}

TEST(AnimationEvaluation, PackedColoursBlendChannelByChannel)
{
    CKeyTrack colour(attr::RGBADiffuse, "RGBADiffuse");
    KeyFrame black;
    black.value = 0.0;
    black.interpolation = orvia::interp::Linear;
    colour.SetKey(0, black);
    KeyFrame white = black;
    white.value = 16777215.0;
    colour.SetKey(10, white);
    EXPECT_EQ(ValueAt(colour, 5), double(0x808080));

    KeyFrame red = black;
    red.value = double(0x0000FF);
    colour.SetKey(0, red);
    KeyFrame green = black;
    green.value = double(0x00FF00);
    colour.SetKey(10, green);
    // Halfway: no carry from one channel into the next.
    EXPECT_EQ(ValueAt(colour, 5), double(0x008080));
}

class TransformationEvaluation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.SetStart(100);
        ASSERT_TRUE(t.Resize(10.0f, false, true));   // relative frames 0..10
        ASSERT_TRUE(t.SetKey(attr::XPosition, 0, 0.0, orvia::interp::Linear));
        ASSERT_TRUE(t.SetKey(attr::XPosition, 10, 100.0, orvia::interp::Linear));
    }

    // XPosition of an evaluation, NaN when there is none.
    double Evaluate(int32_t frame, int32_t field, bool fieldOneFirst = true)
    {
        CAnimationState state;
        CTransformation::EvaluationOptions options;
        options.fieldOneFirst = fieldOneFirst;
        if (!t.Evaluate(state, frame, field, options)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        EXPECT_EQ(state.GetTransformation(), &t);
        return state.GetAttribute(attr::XPosition, false);
    }

    CTransformation t{"Default", nullptr};
};

TEST_F(TransformationEvaluation, HoldFirstHoldLastAndFields)
{
    struct Case
    {
        const char* name;
        bool holdFirst, holdLast, fieldOneFirst;
        int32_t frame, field;
        double expected;   // NaN: no state
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"inside, frame", false, false, true, 4, 0, 40.0},
        {"before the start without hold", false, false, true, -3, 0, none},
        {"before the start with hold", true, false, true, -3, 0, 0.0},
        {"before the start with hold, a field becomes the earlier field", true, false, true, -3, 2, 0.0},
        {"after the end without hold", false, false, true, 11, 0, none},
        {"after the end with hold", false, true, true, 15, 0, 100.0},
        {"field 1 first: field 1 is the frame itself", false, false, true, 4, 1, 40.0},
        {"field 1 first: field 2 is half a frame on", false, false, true, 4, 2, 45.0},
        {"field 2 first: field 2 is the frame itself", false, false, false, 4, 2, 40.0},
        {"field 2 first: field 1 is half a frame on", false, false, false, 4, 1, 45.0},
        {"an invalid field", false, false, true, 4, 3, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetHoldFirst(c.holdFirst);
        t.SetHoldLast(c.holdLast);
        const double value = Evaluate(c.frame, c.field, c.fieldOneFirst);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_DOUBLE_EQ(value, c.expected);
        }
    }
}

TEST_F(TransformationEvaluation, FieldModeGivesTheSameValues)
{
    const double frame4 = Evaluate(4, 0), field1 = Evaluate(4, 1), field2 = Evaluate(4, 2);
    t.SetFieldMode(true);
    EXPECT_DOUBLE_EQ(Evaluate(4, 0), frame4);
    EXPECT_DOUBLE_EQ(Evaluate(4, 1), field1);
    EXPECT_DOUBLE_EQ(Evaluate(4, 2), field2);
    CAnimationState state;
    t.EvaluateTracks(state, 4, 2, CTransformation::FieldPosition(4, 2, true), true, false);
    EXPECT_DOUBLE_EQ(state.GetAttribute(attr::XPosition, false), 45.0);
}

TEST_F(TransformationEvaluation, StateHoldsOnlyThisEvaluation)
{
    CAnimationState state;
    state.SetAttribute(attr::Transparency, 70.0);
    ASSERT_TRUE(t.Evaluate(state, 4, 0, {}));
    EXPECT_FALSE(state.HasAttribute(attr::Transparency));
    EXPECT_EQ(state.GetFrame(), 104);
    EXPECT_EQ(state.GetRelativeFrame(), 4);

    // A state being written back as keys is left alone.
    state.SetApplying(true);
    ASSERT_TRUE(t.Evaluate(state, 8, 0, {}));
    EXPECT_EQ(state.GetRelativeFrame(), 4);
}

TEST_F(TransformationEvaluation, ExternalSourcesComeFirst)
{
    auto binding = std::make_shared<orvia::test::FakeBinding>();
    binding->values[attr::XPosition] = 1000.0;
    t.SetImportedAnimation(binding);
    EXPECT_DOUBLE_EQ(Evaluate(4, 0), 1004.0);
}

// A source outside the key tracks (a motion recording) gives the position
// while it has one for the frame; switched off, the keys do again.
class RecordedPosition : public IExternalAnimationSource
{
public:
    bool GetPosition(int32_t position, bool, double xyz[3]) const override
    {
        if (!on)
            return false;
        xyz[0] = 500.0 + position;
        xyz[1] = -1.0;
        xyz[2] = -2.0;
        return true;
    }
    bool on = true;
};

TEST_F(TransformationEvaluation, AnExternalSourceGivesThePositionWhileItHasOne)
{
    auto source = std::make_shared<RecordedPosition>();
    t.SetExternalSource(source);
    EXPECT_EQ(t.GetExternalSource(), source);
    EXPECT_DOUBLE_EQ(Evaluate(4, 0), 504.0);
    source->on = false;
    EXPECT_DOUBLE_EQ(Evaluate(4, 0), 40.0) << "the key track's value";
    t.SetExternalSource(nullptr);
    EXPECT_DOUBLE_EQ(Evaluate(4, 0), 40.0);
}

TEST(AnimationEvaluation, SmoothLoopLooksAcrossTheLoop)
{
    CTransformation t("Default", nullptr);
    ASSERT_TRUE(t.Resize(19.0f, false, true));
    for (auto [frame, value] : {std::pair{0, 0.0}, {10, 10.0}, {19, 1.0}}) {
        ASSERT_TRUE(t.SetKey(attr::YPosition, frame, value, orvia::interp::Spline));
    }
    auto at = [&t](int32_t frame) {
        CAnimationState state;
        EXPECT_TRUE(t.Evaluate(state, frame, 0, {}));
        return state.GetAttribute(attr::YPosition, false);
    };
    const double open = at(3);
    t.SetLoop(true);
    EXPECT_EQ(at(3), open) << "looping alone keeps the open tangents";
    t.SetAllowSmoothLoop(true);
    ASSERT_TRUE(t.IsSmoothLoop());
    // The first key's tangent now comes from the last key one loop earlier.
    EXPECT_NE(at(3), open);
    EXPECT_EQ(at(0), 0.0);
    EXPECT_EQ(at(10), 10.0);
}

TEST(AnimationEvaluation, NeverNaNFromFiniteKeys)
{
    const double big = std::numeric_limits<double>::max();
    for (int32_t kind = -1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        CKeyTrack track(attr::ZPosition, "ZPosition");
        const double values[] = {-big, big, -big, 0.0, big};
        for (int32_t i = 0; i < 5; ++i) {
            KeyFrame key;
            key.value = values[i];
            key.interpolation = kind;
            key.easeTime = i;
            if (kind == orvia::interp::Spline && i == 1) {
                key.outHandle = {i * 10 + 400.0, -big};   // overhangs the next key
                key.inHandle = {-999.0, big};             // before the previous key
            }
            track.SetKey(i * 10, key);
        }
        for (double t = -5.0; t <= 45.0; t += 0.25) {
            EXPECT_TRUE(std::isfinite(track.ValueAt(t))) << t;
        }
    }
}

} // namespace
