// The glow's own key frames as the timeline drives them: each parameter
// group interpolated between the keys that set it, held after the last and
// taken from the first that sets it before that; the key frames around the
// current frame; keys following their "AoE" keys when the timeline moved
// them; the AoE keys going with the glow.

#include "effects/glow/GLGlowShader.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GlowKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = orvia::test::MakeNode(0, QStringLiteral("Glowing"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(200.0f, 0, 0));
        auto made = std::make_unique<CGLGlowShader>(node->GetPrimitive());
        glow = made.get();
        node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    }
    void TearDown() override { node->Release(); }

    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }
    void KeyColour(int32_t frame, float red)
    {
        At(frame);
        glow->SetColour(red, 0.0f, 0.0f);
        glow->SetKey(CGLGlowShader::kColourGroup);
    }
    void KeyStrength(int32_t frame, float strength)
    {
        At(frame);
        glow->SetStrength(strength);
        glow->SetKey(CGLGlowShader::kStrengthGroup);
    }
    float RedAt(int32_t frame)
    {
        At(frame);
        glow->EvaluateKeys();
        return glow->GetColour()[0];
    }
    float StrengthAt(int32_t frame)
    {
        At(frame);
        glow->EvaluateKeys();
        return glow->GetStrength();
    }

    CNode* node = nullptr;
    CGLGlowShader* glow = nullptr;
};

TEST_F(GlowKeys, EachGroupFollowsOnlyTheKeysThatSetIt)
{
    KeyColour(0, 0.0f);
    KeyColour(100, 1.0f);
    KeyStrength(50, 3.0f);
    ASSERT_EQ(glow->GetKeys().size(), 3u);
    EXPECT_FLOAT_EQ(RedAt(25), 0.25f);
    EXPECT_FLOAT_EQ(RedAt(75), 0.75f); // the strength key between does not interrupt
    EXPECT_FLOAT_EQ(RedAt(150), 1.0f);
    // Held after the strength key, and the first key without a strength
    // takes the first one that has it.
    EXPECT_FLOAT_EQ(StrengthAt(120), 3.0f);
    EXPECT_FLOAT_EQ(StrengthAt(10), 3.0f);
}

TEST_F(GlowKeys, KeyFramesAroundTheCurrentFrame)
{
    KeyColour(10, 0.0f);
    KeyColour(60, 1.0f);
    struct Around
    {
        int32_t frame, next, previous;
    };
    const Around cases[] = {{0, 10, 10}, {10, 60, 10}, {30, 60, 10}, {60, -1, 10}, {90, -1, 60}};
    for (const Around& c : cases) {
        At(c.frame);
        EXPECT_EQ(glow->GetNextKeyFrame(), c.next) << c.frame;
        EXPECT_EQ(glow->GetPrevKeyFrame(), c.previous) << c.frame;
    }
    EXPECT_EQ(glow->GetStartFrame(), 10); // the first key: no halo before it
}

TEST_F(GlowKeys, KeysFollowTheirAoEKeysAndGoWithTheGlow)
{
    KeyColour(20, 0.0f);
    KeyColour(80, 1.0f);
    ASSERT_TRUE(node->MoveKey(orvia::attr::AoE, 80, 120));
    // A resized transformation tells the glow, which follows the timeline.
    ASSERT_TRUE(node->ResizeTransformation(220.0f, 0, 0));
    ASSERT_EQ(glow->GetKeys().size(), 2u);
    EXPECT_EQ(glow->GetKeys().count(120), 1u);
    EXPECT_EQ(glow->GetKeys().count(80), 0u);
    EXPECT_EQ(glow->GetStartFrame(), 20);
    node->GetPrimitive()->RemoveEffectAt(0);
    EXPECT_FALSE(node->GetActiveTransformation()->HasKeyTrack(orvia::attr::AoE));
}

} // namespace
