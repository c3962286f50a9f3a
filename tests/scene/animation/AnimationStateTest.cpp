// Evaluated states: attribute ids and names, the fallbacks of GetAttribute,
// the attribute walk, blending, the two-state cache and quaternion rotation.

#include "AnimationTestSupport.h"

#include "gl/math/Quaternion.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AnimationStateCache.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

namespace attr = orvia::attr;
using orvia::test::FakeBinding;
using orvia::test::FakeNode;

TEST(AttributeIds, NamesAndSurfaceIds)
{
    EXPECT_STREQ(attr::SharedName(attr::XPosition), "XPosition");
    EXPECT_STREQ(attr::SharedName(attr::RGBADiffuse), "RGBADiffuse");
    EXPECT_STREQ(attr::SharedName(attr::TexY4Scale), "TexY4Scale");
    EXPECT_STREQ(attr::SharedName(attr::QuaternionSpins), "QuaternionSpins");
    EXPECT_EQ(attr::SharedName(54), nullptr);
    EXPECT_EQ(attr::SharedName(-1), nullptr);
    EXPECT_EQ(attr::UnnamedName(77), "Unnamed Attribute: 77");

    EXPECT_EQ(attr::MakeSurfaceTextureId(3, 2), 2330);
    EXPECT_EQ(attr::MakeSurfaceTextureId(0, 0), 2010);
    struct Case
    {
        int32_t id;
        int32_t surface, channel, kind;
        bool valid;
        const char* name;
        double neutral;
    };
    const Case cases[] = {
        {2010, 0, 0, 0, true, "TexScaleX - Tex0 Surface 0", 1.0},
        {2117, 1, 0, 7, true, "TexCenterY - Tex0 Surface 1", 0.0},
        {2333, 3, 2, 3, true, "TexOffsetY - Tex2 Surface 3", 0.0},
        {2000, 0, -1, 0, true, "TexScaleX - Tex-1 Surface 0", 1.0},
        {2005, 0, 0, -5, false, "", 0.0},
        {2018, 0, 0, 8, false, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const attr::SurfaceTextureParts parts = attr::DecodeSurfaceTextureId(c.id);
        EXPECT_EQ(parts.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(parts.surface, c.surface);
            EXPECT_EQ(parts.channel, c.channel);
            EXPECT_EQ(parts.kind, c.kind);
        }
        EXPECT_EQ(attr::SurfaceTextureName(c.id), c.name);
        EXPECT_EQ(attr::SurfaceTextureDefault(c.id), c.neutral);
    }
    EXPECT_TRUE(IsTangentInterpolation(3) && IsTangentInterpolation(6));
    EXPECT_FALSE(IsTangentInterpolation(-1) || IsTangentInterpolation(1) || IsTangentInterpolation(7));
}

TEST(AnimationState, GetAttributeFallbacks)
{
    FakeNode node;
    node.defaults[attr::RGBADiffuse] = 16777215.0;
    CAnimationState state(&node);
    EXPECT_EQ(state.GetRelativeFrame(), -1);
    EXPECT_EQ(state.GetFrame(), -1);
    EXPECT_EQ(state.GetField(), 0);
    EXPECT_EQ(state.GetTransformation(), nullptr);

    struct Case
    {
        const char* name;
        int32_t id;
        double expected;
    };
    const Case cases[] = {
        {"held value", attr::XPosition, 7.0},
        {"the primitive's default", attr::RGBADiffuse, 16777215.0},
        {"a scale", attr::YScale, 1.0},
        {"a texture scale", attr::TexY4Scale, 1.0},
        {"quaternion w", attr::QuaternionRotationW, 1.0},
        {"anything else", attr::Transparency, 0.0},
        {"an effect attribute", 20003, 0.0},
    };
    state.SetAttribute(attr::XPosition, 7.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(state.GetAttribute(c.id, true), c.expected);
    }

    // Imported animation overrides positions, scales and focus when allowed.
    CTransformation t("Default", nullptr);
    auto binding = std::make_shared<FakeBinding>();
    binding->values[attr::XPosition] = 100.0;
    binding->values[attr::Transparency] = 50.0;
    t.SetImportedAnimation(binding);
    state.SetTransformation(&t);
    state.SetFrames(2, 2, 0);
    EXPECT_EQ(state.GetAttribute(attr::XPosition, true), 102.0);
    EXPECT_EQ(state.GetAttribute(attr::XPosition, false), 7.0);
    EXPECT_EQ(state.GetAttribute(attr::Transparency, true), 0.0) << "not an importable attribute";
}

TEST(AnimationState, WalkBlendAndEquals)
{
    CAnimationState a;
    for (int32_t id : {2010, 16, 0, 53, 1000}) {
        EXPECT_TRUE(a.SetAttribute(id, id * 0.5));
    }
    EXPECT_FALSE(a.SetAttribute(-3, 1.0)) << "not an attribute";
    std::vector<int32_t> ids;
    for (int32_t id = a.GetNextAttribute(-1); id != -1; id = a.GetNextAttribute(id)) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 16, 53, 1000, 2010}));
    EXPECT_EQ(a.GetLastAttribute(), 2010);
    EXPECT_EQ(CAnimationState().GetLastAttribute(), -1);
    EXPECT_EQ(CAnimationState().GetNextAttribute(-1), -1);

    CAnimationState empty;
    a.SetFrames(3, 13, 2);
    empty.Blend(a);
    EXPECT_TRUE(empty.Equals(a));
    EXPECT_EQ(empty.GetFrame(), 13);
    EXPECT_EQ(empty.GetField(), 2);

    CAnimationState b;
    b.SetAttribute(attr::XScale, 3.0);
    b.SetAttribute(attr::XPosition, 9.0);
    b.Blend(a);
    // Ids held only here take the other state's fallback.
    EXPECT_EQ(b.GetAttribute(attr::XScale, false), 1.0);
    EXPECT_EQ(b.GetAttribute(attr::XPosition, false), 0.0);
    EXPECT_EQ(b.GetAttribute(2010, false), 1005.0);
    EXPECT_FALSE(b.Equals(a));
}

TEST(AnimationStateCache, HitsMissesAndInvalidation)
{
    CTransformation t("Default", nullptr);
    ASSERT_TRUE(t.SetKey(attr::XPosition, 0, 0.0, 0));
    ASSERT_TRUE(t.SetKey(attr::XPosition, 10, 10.0, 0));
    CAnimationStateCache cache;
    int evaluations = 0;
    auto at = [&](int32_t frame, int32_t field, bool force = false) {
        return cache.Get(&t, frame, field, force, [&](CAnimationState& state) {
            ++evaluations;
            return t.Evaluate(state, frame, field, {});
        });
    };
    CAnimationState* first = at(4, 0);
    ASSERT_EQ(first, &cache.Primary());
    EXPECT_EQ(at(4, 0), first);
    EXPECT_EQ(evaluations, 1);
    CAnimationState* other = at(6, 0);
    ASSERT_EQ(other, &cache.Secondary()) << "other frames go to the secondary state";
    EXPECT_EQ(at(4, 0), first);
    EXPECT_EQ(at(6, 0), other);
    EXPECT_EQ(at(6, 1)->GetAttribute(attr::XPosition, false), 6.0);
    EXPECT_EQ(evaluations, 3);
    EXPECT_EQ(cache.Find(&t, 4, 0), first);
    EXPECT_EQ(cache.Find(&t, 5, 0), nullptr);

    cache.Invalidate();
    EXPECT_EQ(at(4, 0), &cache.Secondary()) << "the primary keeps its values, so it is refilled only when forced";
    EXPECT_EQ(at(8, 0, true), &cache.Primary());
    EXPECT_EQ(evaluations, 5);
    EXPECT_EQ(at(-1, 0), nullptr) << "no state before the start without hold";
    cache.Clear();
    EXPECT_EQ(cache.Primary().GetRelativeFrame(), -1);
}

TEST(QuaternionKeys, RotationBetweenKeys)
{
    // Identity at 0, a quarter turn about Z at 10.
    const double half = std::sin(std::numbers::pi / 4);
    struct Case
    {
        const char* name;
        int32_t kind;
        double spins;
        int32_t frame;
        double angleDegrees;   // about Z
    };
    const Case cases[] = {
        {"linear start", 0, 0, 0, 0.0},
        {"linear middle", 0, 0, 5, 45.0},
        {"linear end", 0, 0, 10, 90.0},
        {"jump holds", 2, 0, 9, 0.0},
        {"spline middle of two keys", 1, 0, 5, 45.0},
        {"ease in/out middle", 5, 0, 5, 45.0},
        {"ease in starts slowly", 3, 0, 5, 90.0 * 0.125},
        {"after the last key", 0, 0, 15, 90.0},
        // QuaternionSpins at the later key: one extra whole turn, 450 degrees in all.
        {"one extra turn, middle", 0, 1, 5, 225.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransformation t("Default", nullptr);
        for (auto [frame, z, w] : {std::tuple{0, 0.0, 1.0}, {10, half, half}}) {
            ASSERT_TRUE(t.SetKey(attr::QuaternionRotation, frame, 1.0, c.kind));
            ASSERT_TRUE(t.SetKey(attr::QuaternionRotationX, frame, 0.0, c.kind));
            ASSERT_TRUE(t.SetKey(attr::QuaternionRotationY, frame, 0.0, c.kind));
            ASSERT_TRUE(t.SetKey(attr::QuaternionRotationZ, frame, z, c.kind));
            ASSERT_TRUE(t.SetKey(attr::QuaternionRotationW, frame, w, c.kind));
            ASSERT_TRUE(t.SetKey(attr::QuaternionSpins, frame, c.spins, c.kind));
        }
        CAnimationState state;
        CTransformation::EvaluationOptions quaternions;
        quaternions.useQuaternions = true;
        ASSERT_TRUE(t.Evaluate(state, std::min(c.frame, 10), 0, quaternions));
        const double z = state.GetAttribute(attr::QuaternionRotationZ, false);
        const double w = state.GetAttribute(attr::QuaternionRotationW, false);
        EXPECT_NEAR(z * z + w * w, 1.0, 1e-6);
        EXPECT_NEAR(2.0 * std::atan2(z, w) * 180.0 / std::numbers::pi, c.angleDegrees, 1e-3);
        EXPECT_EQ(state.GetAttribute(attr::QuaternionRotationX, false), 0.0);
    }
}

TEST(QuaternionKeys, SplineThroughThreeKeys)
{
    // Quarter turns about Z at 0, 10 and 20 (0, 90 and 180 degrees).
    CTransformation t("Default", nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        const double half = i * std::numbers::pi / 4;
        ASSERT_TRUE(t.SetKey(attr::QuaternionRotation, i * 10, 1.0, orvia::interp::Spline));
        ASSERT_TRUE(t.SetKey(attr::QuaternionRotationZ, i * 10, std::sin(half), orvia::interp::Spline));
        ASSERT_TRUE(t.SetKey(attr::QuaternionRotationW, i * 10, std::cos(half), orvia::interp::Spline));
    }
    CTransformation::EvaluationOptions quaternions;
    quaternions.useQuaternions = true;
    CAnimationState state;
    // The squad curve (with the math library's controls) meets every key.
    for (int32_t frame = 0; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(t.Evaluate(state, frame, 0, quaternions));
        const double z = state.GetAttribute(attr::QuaternionRotationZ, false);
        const double w = state.GetAttribute(attr::QuaternionRotationW, false);
        EXPECT_NEAR(z * z + w * w, 1.0, 1e-6);
        if (frame % 10 == 0) {
            EXPECT_NEAR(2.0 * std::atan2(z, w) * 180.0 / std::numbers::pi, frame * 9.0, 1e-3);
        }
    }
    // Without the scene's quaternion flag the components are plain curves.
    ASSERT_TRUE(t.Evaluate(state, 5, 0, {}));
    EXPECT_NEAR(state.GetAttribute(attr::QuaternionRotationW, false), (1.0 + std::cos(std::numbers::pi / 4)) / 2,
                0.05);
}

} // namespace
