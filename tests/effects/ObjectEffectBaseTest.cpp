// The object effect base as primitives drive it: attribute blocks from
// 20000 kept dense as effects come and go (their key tracks move with
// them), insertion and moves at the ends of the list, the "AoE" key that
// names an effect, the live-effect counter and the value comparison.

#include "EffectTestSupport.h"

#include "effects/EffectValues.h"
#include "effects/ObjectEffect.h"
#include "effects/glow/GLGlowShader.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::test::MakeNode;

// An effect of a fixed number of attribute ids, noting the AoE notices.
class BlockEffect : public CObjectEffect
{
public:
    BlockEffect(CPrimitive* owner, int32_t count) : CObjectEffect(owner)
    {
        m_nType = orvia::effects::kToon;
        m_nAttributeCount = count;
    }
    void OnKeyFramesChanged(int32_t prune) override { notices.push_back(prune); }
    std::vector<int32_t> notices;
};

class ObjectEffectBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = MakeNode(0, QStringLiteral("Holder"));
        node->AddRef();
        primitive = node->GetPrimitive();
    }
    void TearDown() override { node->Release(); }

    BlockEffect* Add(int32_t count, int32_t position = -1)
    {
        auto effect = std::make_unique<BlockEffect>(primitive, count);
        BlockEffect* added = effect.get();
        primitive->InsertObjectEffect(std::move(effect), position);
        return added;
    }
    void Key(int32_t id, int32_t frame, double value)
    {
        ASSERT_TRUE(node->SetKeyFrame(id, frame, value, 0, 0, nullptr, true)) << id << " at " << frame;
    }
    CTransformation& Active() { return *node->GetActiveTransformation(); }

    CNode* node = nullptr;
    CPrimitive* primitive = nullptr;
};

TEST_F(ObjectEffectBase, BlocksFollowEachOtherFrom20000AndEmptyBlocksTakeNoIds)
{
    BlockEffect* first = Add(3);
    BlockEffect* empty = Add(0);
    BlockEffect* third = Add(2);
    EXPECT_EQ(first->GetFirstAttribute(), 20000);
    EXPECT_EQ(first->GetEndAttribute(), 20003);
    EXPECT_EQ(empty->GetFirstAttribute(), 20003);
    EXPECT_EQ(third->GetFirstAttribute(), 20003);
    EXPECT_TRUE(third->OwnsAttribute(20004));
    EXPECT_FALSE(third->OwnsAttribute(20005));
    EXPECT_FALSE(empty->OwnsAttribute(20003));
}

TEST_F(ObjectEffectBase, RemovingAnEffectBelowMovesTheOthersKeysDownWithFrameValueAndKind)
{
    Add(2);                     // 20000..20001
    BlockEffect* upper = Add(3); // 20002..20004
    Key(20000, 0, 1.0);         // the removed effect's own track
    Key(20002, 0, 5.0);
    Key(20002, 10, 7.5);
    ASSERT_TRUE(node->SetKeyFrame(20004, 20, 9.0, 3, 0, nullptr, true));

    EXPECT_EQ(primitive->RemoveEffectAt(0), -1);
    EXPECT_EQ(upper->GetFirstAttribute(), 20000);
    EXPECT_EQ(upper->GetIndex(), 1);
    const CKeyTrack* moved = Active().GetKeyTrack(20000);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetKeyCount(), 2u);
    KeyFrame key;
    ASSERT_TRUE(Active().GetKeyData(20000, 10, key));
    EXPECT_DOUBLE_EQ(key.value, 7.5);
    ASSERT_TRUE(Active().GetKeyData(20002, 20, key));
    EXPECT_DOUBLE_EQ(key.value, 9.0);
    EXPECT_EQ(key.interpolation, 3);
    EXPECT_FALSE(Active().HasKeyTrack(20003));
    EXPECT_FALSE(Active().HasKeyTrack(20004));
}

// Which removals leave the other effect's block and keys where they are.
struct StillCase
{
    const char* name;
    int32_t lowerCount;
    int32_t removeAt;
};

class ObjectEffectRemovals : public ObjectEffectBase, public ::testing::WithParamInterface<StillCase>
{
};

TEST_P(ObjectEffectRemovals, MoveNothing)
{
    BlockEffect* lower = Add(GetParam().lowerCount);
    BlockEffect* upper = Add(2);
    BlockEffect* kept = GetParam().removeAt == 0 ? upper : lower;
    const int32_t first = kept->GetFirstAttribute();
    Key(first, 0, 4.0);
    primitive->RemoveEffectAt(GetParam().removeAt);
    EXPECT_EQ(kept->GetFirstAttribute(), first);
    EXPECT_TRUE(Active().HasKeyTrack(first));
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectEffectRemovals,
                         ::testing::Values(StillCase{"EmptyBelow", 0, 0}, StillCase{"TheLast", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectEffectBase, InsertAndMoveAtTheEndsOfTheList)
{
    BlockEffect* a = Add(0);
    BlockEffect* b = Add(0);
    BlockEffect* c = Add(0, 0);
    EXPECT_EQ(c->GetIndex(), 2);
    BlockEffect* d = Add(0, -1);
    EXPECT_EQ(d->GetIndex(), 4);
    BlockEffect* e = Add(0, 99);
    EXPECT_EQ(e->GetIndex(), 5);
    EXPECT_EQ(primitive->RemoveEffectAt(4), 3);
    EXPECT_EQ(primitive->MoveEffect(0, true), 0);
    EXPECT_EQ(primitive->MoveEffect(3, false), 3);
    EXPECT_EQ(a->GetIndex(), 1);
    EXPECT_EQ(b->GetIndex(), 3);
    EXPECT_EQ(primitive->MoveEffect(1, false), 2);
    EXPECT_EQ(c->GetIndex(), 3);
}

TEST_F(ObjectEffectBase, AnAoEKeyTellsTheEffectItNamesAndNoneBeyondTheList)
{
    BlockEffect* first = Add(0);
    BlockEffect* second = Add(0);
    Key(orvia::attr::AoE, 5, 2.0);
    Key(orvia::attr::AoE, 6, 3.0);
    EXPECT_TRUE(first->notices.empty());
    EXPECT_EQ(second->notices, std::vector<int32_t>{1});
    // The value is rounded: 1.6 names the second effect, 1.4 the first.
    Key(orvia::attr::AoE, 7, 1.6);
    EXPECT_EQ(second->notices, (std::vector<int32_t>{1, 1}));
    Key(orvia::attr::AoE, 8, 1.4);
    EXPECT_EQ(first->notices, std::vector<int32_t>{1});
    // A resized transformation tells every effect, with 0.
    ASSERT_TRUE(node->ResizeTransformation(40.0f, 0, 0));
    EXPECT_EQ(first->notices, (std::vector<int32_t>{1, 0}));
}

TEST_F(ObjectEffectBase, RemovingAnEffectDeletesItsOwnTracks)
{
    BlockEffect* only = Add(2);
    Key(20001, 0, 3.0);
    Key(20001, 8, 4.0);
    only->UpdateAttributeKeys(false);
    ASSERT_TRUE(Active().HasKeyTrack(20001));
    EXPECT_EQ(Active().GetKeyTrack(20001)->GetKeyCount(), 1u);
    primitive->RemoveEffectAt(0);
    EXPECT_FALSE(Active().HasKeyTrack(20001));
}

TEST(ObjectEffectCounter, CountsLiveEffectsAndGivesEachTheCountBeforeIt)
{
    const int32_t before = CObjectEffect::LiveCount();
    {
        CGLGlowShader one(nullptr);
        CGLGlowShader two(nullptr);
        EXPECT_EQ(one.GetSerial(), before);
        EXPECT_EQ(two.GetSerial(), before + 1);
        EXPECT_EQ(CObjectEffect::LiveCount(), before + 2);
        EXPECT_EQ(one.GetIndex(), -1);
    }
    EXPECT_EQ(CObjectEffect::LiveCount(), before);
}

struct DifferCase
{
    float a;
    float b;
    int decimals;
    float tolerance;
    bool differ;
};

TEST(EffectValuesDiffer, RoundsBeforeComparingAndTheToleranceItselfCountsAsUnchanged)
{
    const DifferCase cases[] = {
        {1.004f, 1.0f, 2, 0.0f, false},  // equal once rounded
        {1.006f, 1.0f, 2, 0.0f, true},   // 1.01 against 1.00
        {1.5f, 1.0f, 0, 0.0f, true},     // halves away from zero: 2 against 1
        {-1.5f, -1.0f, 0, 0.0f, true},   // -2 against -1
        {1.25f, 1.0f, 2, 0.25f, false},  // exactly the tolerance
        {1.26f, 1.0f, 2, 0.25f, true},
    };
    for (const DifferCase& c : cases) {
        EXPECT_EQ(orvia::effects::EffectValuesDiffer(c.a, c.b, c.decimals, c.tolerance), c.differ)
            << c.a << " vs " << c.b << " at " << c.decimals << " decimals, tolerance " << c.tolerance;
    }
}

} // namespace
