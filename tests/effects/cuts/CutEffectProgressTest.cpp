// A cut effect's progress as the frame buffer keys it: the node
// "CutEffectOut" or "CutEffectIn" with two EffectPct keys over the
// effect's length, their codes from the record's interpolation, the last
// key holding past the end.

#include "effects/cuts/CutEffect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

namespace {

using orvia::CCutEffect;

std::unique_ptr<CCutEffect> Effect(const char* name, int32_t frames, int32_t interp = 0, int32_t ease = 0)
{
    auto effect = CCutEffect::CreateEffect(QString::fromLatin1(name), frames, true, nullptr);
    effect->Params().m_nInterp = interp;
    effect->Params().m_nEaseLength = ease;
    return effect;
}

TEST(CutEffectProgress, AnEffectOutRunsUpAndAnEffectInDown)
{
    auto out = Effect("Dissolve", 10);
    out->AnimatePercent(0, 100, 10);
    ASSERT_NE(out->GetNode(), nullptr);
    EXPECT_EQ(out->GetNode()->GetName(), "CutEffectOut");
    EXPECT_DOUBLE_EQ(out->GetProgress(0, 0), 0.0);
    EXPECT_NEAR(out->GetProgress(5, 0), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(out->GetProgress(10, 0), 1.0);
    EXPECT_DOUBLE_EQ(out->GetProgress(25, 0), 1.0) << "past the end the last key holds";

    auto in = Effect("Push", 4);
    in->AnimatePercent(100, 0, 4);
    EXPECT_EQ(in->GetNode()->GetName(), "CutEffectIn");
    EXPECT_DOUBLE_EQ(in->GetProgress(0, 0), 1.0);
    EXPECT_NEAR(in->GetProgress(1, 0), 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(in->GetProgress(9, 0), 0.0);
}

TEST(CutEffectProgress, TheInterpolationGivesTheKeysTheirCodes)
{
    struct Case
    {
        int32_t interp;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {{0, 0, 0}, {3, 0, 3}, {4, 4, 0}, {5, 6, 0}, {6, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interp);
        auto effect = Effect("Wipe", 12, c.interp, 5);
        effect->AnimatePercent(0, 100, 12);
        CNode* node = effect->GetNode();
        double value = -1.0;
        int32_t code = -1;
        ASSERT_TRUE(node->GetKey(orvia::attr::EffectPct, 0, &value, &code, nullptr));
        EXPECT_DOUBLE_EQ(value, 0.0);
        EXPECT_EQ(code, c.first);
        ASSERT_TRUE(node->GetKey(orvia::attr::EffectPct, 12, &value, &code, nullptr));
        EXPECT_DOUBLE_EQ(value, 100.0);
        EXPECT_EQ(code, c.last);
        EXPECT_EQ(node->GetEndFrame(), 12);
    }
}

TEST(CutEffectProgress, KeyingAgainReplacesTheKeys)
{
    auto effect = Effect("Hinge", 8);
    effect->AnimatePercent(0, 100, 8);
    effect->SetLength(4);
    EXPECT_FALSE(effect->IsArmed()) << "a new length is keyed again before the next cut";
    effect->AnimatePercent(0, 100, 4);
    EXPECT_NEAR(effect->GetProgress(2, 0), 0.5, 1e-9);
    double value = 0.0;
    int32_t code = 0;
    EXPECT_FALSE(effect->GetNode()->GetKey(orvia::attr::EffectPct, 8, &value, &code, nullptr));
}

TEST(CutEffectProgress, ThePlayItemsThatHoldAnEffectAreCountedOnce)
{
    auto effect = Effect("Static", 10);
    auto* a = reinterpret_cast<CSceneElements*>(0x10);
    auto* b = reinterpret_cast<CSceneElements*>(0x20);
    effect->AddUser(a);
    effect->AddUser(a);
    effect->AddUser(b);
    effect->RemoveUser(a);
    EXPECT_TRUE(effect->HasUsers());
    effect->RemoveUser(b);
    effect->RemoveUser(b);
    EXPECT_FALSE(effect->HasUsers());
}

} // namespace
