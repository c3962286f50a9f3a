// Key edits of a transformation: what is refused, what moves with timing
// changes, and what the navigation reports.

#include "AnimationTestSupport.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"
#include "scene/ports/ModifierKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

namespace attr = orvia::attr;
using orvia::test::DefaultsGuard;
using orvia::test::FakeBinding;
using orvia::test::FakeNode;

// Relative key frames of one attribute, ascending.
std::vector<int32_t> KeyFrames(const CTransformation& t, int32_t attributeId)
{
    std::vector<int32_t> frames;
    for (int32_t f = t.GetFirstKeyFrame(attributeId); f != -1; f = t.GetNextKeyFrame(attributeId, f)) {
        frames.push_back(f);
    }
    return frames;
}

class TransformationKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.Resize(20.0f, false, true));   // relative frames 0..20
        for (int32_t id : {attr::XPosition, attr::Transparency, attr::AoE, attr::PlaybackEvent}) {
            for (int32_t frame : {0, 10, 20}) {
                ASSERT_TRUE(t.SetKey(id, frame, frame * 2.0));
            }
        }
    }

    DefaultsGuard guard;
    FakeNode node;
    CTransformation t{"Default", &node};
};

TEST_F(TransformationKeys, DeleteKeyRefusals)
{
    struct Case
    {
        const char* name;
        int32_t attributeId, frame;
        bool deleted;
    };
    const Case cases[] = {
        {"an ordinary attribute at the first frame", attr::XPosition, 0, false},
        {"Transparency at the first frame", attr::Transparency, 0, true},
        {"AoE at the first frame", attr::AoE, 0, true},
        {"PlaybackEvent at the first frame", attr::PlaybackEvent, 0, true},
        {"an ordinary attribute inside", attr::XPosition, 10, true},
        {"at the last frame", attr::XPosition, 20, true},
        {"past the end", attr::AoE, 21, false},
        {"before the start", attr::AoE, -1, false},
        {"where there is no key", attr::XPosition, 5, false},
        {"an attribute without a track", attr::YPosition, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.DeleteKey(c.attributeId, c.frame, false), c.deleted);
    }
    EXPECT_EQ(KeyFrames(t, attr::XPosition), std::vector<int32_t>{0});
    EXPECT_EQ(node.refreshes, 0);
}

TEST_F(TransformationKeys, DeleteKeyReachesTheBindingTheOwnerAndEmptyTracks)
{
    auto binding = std::make_shared<FakeBinding>();
    t.SetImportedAnimation(binding);
    ASSERT_TRUE(t.DeleteKey(attr::AoE, 10, true));
    EXPECT_EQ(node.refreshes, 1);
    ASSERT_EQ(binding->deleted.size(), 1u);
    EXPECT_EQ(binding->deleted[0], (std::pair<int32_t, int32_t>{attr::AoE, 10}));
    ASSERT_TRUE(t.DeleteKey(attr::AoE, 0, false));
    ASSERT_TRUE(t.DeleteKey(attr::AoE, 20, false));
    // A track without keys would write 0.0 into every state: it goes.
    EXPECT_FALSE(t.HasKeyTrack(attr::AoE));
}

TEST_F(TransformationKeys, SetKeyRefusesBadInput)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int32_t attributeId, frame;
        double value;
        int32_t kind;
    };
    const Case cases[] = {
        {"NaN", attr::YPosition, 5, std::numeric_limits<double>::quiet_NaN(), -1},
        {"infinity", attr::YPosition, 5, inf, -1},
        {"minus infinity", attr::YPosition, 5, -inf, -1},
        {"unknown kind 7", attr::YPosition, 5, 1.0, 7},
        {"unknown kind -2", attr::YPosition, 5, 1.0, -2},
        {"negative attribute", -1, 5, 1.0, -1},
        {"before the start", attr::YPosition, -1, 1.0, -1},
        {"past the end", attr::YPosition, 21, 1.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(t.SetKey(c.attributeId, c.frame, c.value, c.kind));
    }
    EXPECT_FALSE(t.HasKeyTrack(attr::YPosition));
    EXPECT_FALSE(t.HasKeyTrack(-1));
}

TEST_F(TransformationKeys, SetKeyKeepsParametersUnlessAFirstKey)
{
    ASSERT_TRUE(CKeyTrack::SetDefaultInterpolation(orvia::interp::Spline));
    ASSERT_TRUE(t.SetKey(attr::YPosition, 5, 1.0));
    int32_t ease = -1, kind = -1, previous = -2;
    ASSERT_TRUE(t.GetKeyParams(5, attr::YPosition, &ease, &kind, &previous));
    EXPECT_EQ(kind, orvia::interp::Spline);   // the default, taken when the key is made

    ASSERT_TRUE(t.SetKeyParams(5, attr::YPosition, 6, orvia::interp::EaseIn, true));
    ASSERT_TRUE(t.SetKey(attr::YPosition, 5, 2.0));
    ASSERT_TRUE(t.GetKeyParams(5, attr::YPosition, &ease, &kind, &previous));
    EXPECT_EQ(ease, 6);
    EXPECT_EQ(kind, orvia::interp::EaseIn);
    EXPECT_EQ(previous, orvia::interp::Spline);

    ASSERT_TRUE(t.SetKey(attr::YPosition, 5, 3.0, -1, CTransformation::kKeepKeyParams, true));
    ASSERT_TRUE(t.GetKeyParams(5, attr::YPosition, &ease, &kind, nullptr));
    EXPECT_EQ(ease, 0);
    EXPECT_EQ(kind, orvia::interp::Spline);
}

TEST_F(TransformationKeys, KeyParameters)
{
    int32_t ease = 0, kind = 0;
    EXPECT_FALSE(t.SetKeyParams(10, attr::XPosition, -1, 3, false)) << "negative ease time";
    EXPECT_FALSE(t.SetKeyParams(10, attr::XPosition, 2, 8, false)) << "unknown kind";
    EXPECT_FALSE(t.SetKeyParams(5, attr::XPosition, 2, 3, false)) << "no key";
    EXPECT_FALSE(t.GetKeyParams(25, attr::XPosition, &ease, &kind, nullptr)) << "outside";
    // Kind -1 writes only the ease time.
    ASSERT_TRUE(t.SetKeyParams(10, attr::XPosition, 4, -1, false));
    ASSERT_TRUE(t.GetKeyParams(10, attr::XPosition, &ease, &kind, nullptr));
    EXPECT_EQ(ease, 4);
    EXPECT_EQ(kind, orvia::interp::Linear);
}

TEST_F(TransformationKeys, SetStartKeepsRelativeFrames)
{
    ASSERT_TRUE(t.SetStart(50));
    EXPECT_EQ(t.GetStart(), 50);
    EXPECT_EQ(t.GetEnd(), 70);
    EXPECT_EQ(KeyFrames(t, attr::XPosition), (std::vector<int32_t>{0, 10, 20}));
    EXPECT_FALSE(t.SetStart(-1));
    EXPECT_EQ(t.GetStart(), 50);
}

TEST_F(TransformationKeys, ResizeScalesKeysOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        float last;
        bool scale, force, ctrlHeld;
        std::vector<int32_t> frames;
        int32_t length;
    };
    const Case cases[] = {
        {"longer, scaled", 40.0f, true, false, false, {0, 20, 40}, 41},
        {"longer, not scaled", 40.0f, false, false, false, {0, 10, 20}, 41},
        {"Ctrl held keeps keys", 40.0f, true, false, true, {0, 10, 20}, 41},
        {"forced scaling ignores Ctrl", 40.0f, true, true, true, {0, 20, 40}, 41},
        {"shorter, scaled", 10.0f, true, false, false, {0, 5, 10}, 11},
        {"shorter, not scaled, loses the keys after the end", 15.4f, false, false, false, {0, 10}, 16},
    };
    // The operator's Ctrl key as the user interface would report it.
    struct Keys : orvia::IModifierKeys {
        bool IsCtrlHeld() const override { return held; }
        bool held = false;
    } keys;
    orvia::ScopedService<orvia::IModifierKeys> installed(&keys);
    bool& ctrlHeld = keys.held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransformation copy(t);
        ctrlHeld = c.ctrlHeld;
        ASSERT_TRUE(copy.Resize(c.last, c.scale, c.force));
        EXPECT_EQ(KeyFrames(copy, attr::XPosition), c.frames);
        EXPECT_EQ(copy.GetLength(), c.length);
    }
    EXPECT_FALSE(t.Resize(-1.0f, true, true));
    EXPECT_FALSE(t.Resize(std::numeric_limits<float>::quiet_NaN(), true, true));
    EXPECT_EQ(t.GetLength(), 21);
}

// Keys played backwards over the length (frames 0..20): frames mirrored,
// the handles of a key trade sides, each segment keeps its kind (an ease
// in runs backwards as an ease out), and a second reversal gives the keys
// back exactly, in field mode as well.
TEST_F(TransformationKeys, ReversedKeysMirrorAndReverseBack)
{
    KeyFrame spline;
    ASSERT_TRUE(t.GetKeyData(attr::XPosition, 10, spline));
    spline.interpolation = 3; // ease in towards the key at 20
    spline.inHandle = {7.0, 18.0};
    spline.outHandle = {12.0, 22.0};
    ASSERT_TRUE(t.SetKeyData(attr::XPosition, 10, spline));
    ASSERT_TRUE(t.SetKey(attr::YPosition, 4, 8.0, 1));
    const CTransformation before(t);

    t.ReverseKeyFrames();
    EXPECT_EQ(KeyFrames(t, attr::XPosition), (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(KeyFrames(t, attr::YPosition), std::vector<int32_t>{16});
    KeyFrame turned;
    ASSERT_TRUE(t.GetKeyData(attr::XPosition, 0, turned));
    EXPECT_EQ(turned.value, 40.0) << "the last key comes first";
    ASSERT_TRUE(t.GetKeyData(attr::XPosition, 10, turned));
    EXPECT_EQ(turned.outHandle, (KeyPoint{13.0, 18.0})) << "the in handle, mirrored, leads out";
    EXPECT_EQ(turned.inHandle, (KeyPoint{8.0, 22.0}));
    ASSERT_TRUE(t.GetKeyData(attr::XPosition, 0, turned));
    EXPECT_EQ(turned.interpolation, 4) << "the segment 20 -> 10 ran as an ease in, backwards an ease out";

    t.ReverseKeyFrames();
    for (int32_t id : {attr::XPosition, attr::YPosition, attr::Transparency}) {
        for (int32_t frame = 0; frame <= 20; ++frame) {
            KeyFrame was;
            KeyFrame is;
            const bool had = before.GetKeyData(id, frame, was);
            ASSERT_EQ(t.GetKeyData(id, frame, is), had) << id << " at " << frame;
            if (had) {
                EXPECT_EQ(is, was) << id << " at " << frame;
            }
        }
    }

    t.SetFieldMode(true);
    t.ReverseKeyFrames();
    t.SetFieldMode(false);
    EXPECT_EQ(KeyFrames(t, attr::YPosition), std::vector<int32_t>{16}) << "field units mirror over the same frames";
}

TEST_F(TransformationKeys, FieldModeDoublesAndHalvesWithoutLoss)
{
    KeyFrame shaped;
    ASSERT_TRUE(t.GetKeyData(attr::XPosition, 10, shaped));
    shaped.interpolation = orvia::interp::Spline;
    shaped.outHandle = {13.25, 40.0};
    shaped.inHandle = {7.5, 10.0};
    shaped.easeTime = 3;
    shaped.tangentLock = 1;
    ASSERT_TRUE(t.SetKeyData(attr::XPosition, 10, shaped));
    ASSERT_TRUE(t.SetKeyParams(20, attr::XPosition, 7, orvia::interp::EaseOut, false));
    const CTransformation before(t);

    t.SetFieldMode(true);
    EXPECT_TRUE(t.GetFieldMode());
    const KeyFrame* doubled = t.FindKey(attr::XPosition, 10);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->frame, 20);
    EXPECT_EQ(doubled->outHandle.frame, 26.5);
    EXPECT_EQ(doubled->easeTime, 6);
    // Frames stay frames at the interface.
    EXPECT_EQ(KeyFrames(t, attr::XPosition), (std::vector<int32_t>{0, 10, 20}));
    int32_t ease = 0;
    ASSERT_TRUE(t.GetKeyParams(20, attr::XPosition, &ease, nullptr, nullptr));
    EXPECT_EQ(ease, 7);
    ASSERT_TRUE(t.SetKey(attr::YPosition, 3, 1.0));
    ASSERT_TRUE(t.DeleteKey(attr::YPosition, 3, false));

    t.SetFieldMode(false);
    for (int32_t id : before.GetTrackIds()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(t.GetKeyTrack(id)->GetKeys(), before.GetKeyTrack(id)->GetKeys());
    }
}

TEST_F(TransformationKeys, Navigation)
{
    ASSERT_TRUE(t.SetKey(attr::YPosition, 5, 9.0));
    ASSERT_TRUE(t.SetKey(attr::YPosition, 15, -3.0));
    double value = 0.0;
    EXPECT_EQ(t.GetNextKeyFrame(attr::XPosition, -1, &value), 0);
    EXPECT_EQ(t.GetNextKeyFrame(attr::XPosition, 10, &value), 20);
    EXPECT_EQ(value, 40.0);
    EXPECT_EQ(t.GetNextKeyFrame(attr::XPosition, 20), -1);
    EXPECT_EQ(t.GetPrevKeyFrame(attr::XPosition, 10, &value), 0);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(t.GetPrevKeyFrame(attr::XPosition, 0), -1);
    EXPECT_EQ(t.GetFirstKeyFrame(attr::ZPosition), -1);
    EXPECT_EQ(t.GetNextKeyFrameAny(0), 5);
    EXPECT_EQ(t.GetNextKeyFrameAny(10), 15);
    EXPECT_EQ(t.GetPrevKeyFrameAny(10), 5);
    EXPECT_EQ(t.GetPrevKeyFrameAny(0), -1);
    EXPECT_EQ(t.CountKeysAtFrame(10), 4);
    EXPECT_EQ(t.CountKeysAtFrame(5), 1);
    EXPECT_EQ(t.GetNextKeyedAttribute(-1, 5), attr::YPosition);
    EXPECT_EQ(t.GetNextKeyedAttribute(attr::YPosition, 5), -1);
    EXPECT_EQ(t.GetLastAttributeId(), attr::PlaybackEvent);
    EXPECT_EQ(t.GetMaxValueFrame(attr::YPosition), 5);
    EXPECT_EQ(CTransformation().GetLastAttributeId(), 54);
    t.GetKeyDBLink(attr::YPosition, 5, true)->number1 = 12;
    EXPECT_TRUE(t.MoveKey(attr::YPosition, 5, 7));
    EXPECT_EQ(KeyFrames(t, attr::YPosition), (std::vector<int32_t>{7, 15}));
    EXPECT_EQ(t.GetKeyDBLink(attr::YPosition, 5, false), nullptr);
    ASSERT_NE(t.GetKeyDBLink(attr::YPosition, 7, false), nullptr) << "the link moves with its key";
    EXPECT_EQ(t.GetKeyDBLink(attr::YPosition, 7, false)->number1, 12);
    EXPECT_FALSE(t.MoveKey(attr::YPosition, 5, 8));
}

TEST(TransformationOwner, SetNodeGivesTextureScaleKeys)
{
    struct Case
    {
        const char* name;
        bool keep, hasDefault;
        std::vector<int32_t> tracks;
    };
    const Case cases[] = {
        {"no default for TexXScale", false, false, {38, 39, 40, 41, 42, 43, 45}},
        {"keep", true, false, {}},
        {"the primitive has a default", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNode node;
        if (c.hasDefault) {
            node.defaults[attr::TexXScale] = 1.0;
        }
        CTransformation t("Default", nullptr);
        t.SetNode(&node, c.keep);
        EXPECT_EQ(t.GetNode(), &node);
        EXPECT_EQ(t.GetTrackIds(), c.tracks);
        for (int32_t id : c.tracks) {
            double value = 0.0;
            EXPECT_EQ(t.GetNextKeyFrame(id, -1, &value), 0);
            EXPECT_EQ(value, 1.0);
        }
    }
}

TEST(TransformationOwner, InheritStartsFromTheSourceUntilReset)
{
    CTransformation t("Update In", nullptr);
    ASSERT_TRUE(t.Resize(10.0f, false, true));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 0, 0.0, 0));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 10, 10.0, 0));
    ASSERT_TRUE(t.SetKey(attr::YPosition, 5, 8.0, 0));
    CAnimationState source;
    source.SetAttribute(attr::XPosition, 5.0);
    source.SetAttribute(attr::YPosition, 4.0);
    source.SetAttribute(attr::ZPosition, -2.0);
    source.SetAttribute(attr::AoE, 3.0);
    t.Inherit(nullptr, &source);

    CAnimationState state;
    ASSERT_TRUE(t.Evaluate(state, 0, 0, {}));
    EXPECT_EQ(state.GetAttribute(attr::XPosition, false), 5.0);
    EXPECT_EQ(state.GetAttribute(attr::YPosition, false), 4.0);
    EXPECT_EQ(state.GetAttribute(attr::ZPosition, false), -2.0);
    EXPECT_FALSE(state.HasAttribute(attr::AoE));
    ASSERT_TRUE(t.Evaluate(state, 5, 0, {}));
    EXPECT_DOUBLE_EQ(state.GetAttribute(attr::XPosition, false), 7.5);
    double key = -1.0;
    EXPECT_EQ(t.GetNextKeyFrame(attr::XPosition, -1, &key), 0);
    EXPECT_EQ(key, 0.0) << "the keys themselves are not changed";

    t.ResetPlayState();
    ASSERT_TRUE(t.Evaluate(state, 0, 0, {}));
    EXPECT_EQ(state.GetAttribute(attr::XPosition, false), 0.0);
    EXPECT_FALSE(state.HasAttribute(attr::ZPosition));
}

TEST(TransformationOwner, CopyFromTakesKeysAndTiming)
{
    CTransformation source("Effect In", nullptr);
    source.SetStart(30);
    ASSERT_TRUE(source.Resize(50.0f, false, true));
    source.SetHoldLast(true);
    ASSERT_TRUE(source.SetKey(attr::XScale, 25, 2.0));
    source.GetKeyDBLink(attr::XScale, 25, true)->text1 = "field";

    CTransformation copy("Default", nullptr);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), "Default");
    EXPECT_EQ(copy.GetStart(), 30);
    EXPECT_EQ(copy.GetLength(), 51);
    EXPECT_TRUE(copy.GetHoldLast());
    EXPECT_EQ(copy.GetFirstKeyFrame(attr::XScale), 25);
    ASSERT_NE(copy.GetKeyDBLink(attr::XScale, 25, false), nullptr);
    EXPECT_EQ(copy.GetKeyDBLink(attr::XScale, 25, false)->text1, "field");
    // A deep copy: editing one leaves the other.
    ASSERT_TRUE(copy.SetKey(attr::XScale, 25, 3.0));
    double value = 0.0;
    source.GetNextKeyFrame(attr::XScale, 0, &value);
    EXPECT_EQ(value, 2.0);
}

TEST(TransformationOwner, StaticAndConstantTracks)
{
    CTransformation t("Default", nullptr);
    EXPECT_TRUE(t.IsStatic());
    ASSERT_TRUE(t.SetKey(attr::XPosition, 0, 1.0));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 10, 1.0));
    EXPECT_TRUE(t.IsStatic());
    ASSERT_TRUE(t.SetKey(attr::XPosition, 20, 2.0));
    EXPECT_FALSE(t.IsStatic());

    struct Case
    {
        const char* name;
        int32_t attributeId;
        std::vector<std::pair<int32_t, double>> keys;
        bool constant;
    };
    const Case cases[] = {
        {"no keys", attr::XPosition, {}, true},
        {"one key at 0", attr::XPosition, {{0, 4.0}}, true},
        {"one key later", attr::XPosition, {{5, 4.0}}, false},
        {"two equal keys from 0", attr::XPosition, {{0, 4.0}, {9, 4.0}}, true},
        {"two equal keys later", attr::XPosition, {{3, 4.0}, {9, 4.0}}, false},
        {"three equal keys", attr::XPosition, {{3, 4.0}, {9, 4.0}, {12, 4.0}}, true},
        {"three keys, one differs", attr::XPosition, {{0, 4.0}, {9, 4.0}, {12, 5.0}}, false},
        {"PauseEnabled never", attr::PauseEnabled, {{0, 1.0}}, false},
        {"AoE never", attr::AoE, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyTrack track(c.attributeId, "");
        for (auto [frame, value] : c.keys) {
            KeyFrame key;
            key.value = value;
            track.SetKey(frame, key);
        }
        EXPECT_EQ(track.IsConstant(), c.constant);
    }
}

} // namespace
