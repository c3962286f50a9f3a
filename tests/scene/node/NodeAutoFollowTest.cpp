// Auto-follow of a node: placement on the reference's box, scaling to it,
// one-time keys, refusal of cycles and the scale animation's timing.

#include "support/scene/RecordingGLSceneTest.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

namespace {

namespace attr = orvia::attr;
using orvia::test::MakeNode;

class NodeAutoFollow : public orvia::test::CurrentGLSceneTest
{
protected:
    void SetUp() override
    {
        CurrentGLSceneTest::SetUp();
        CNode::ClearAutoFollowRefused();
    }
    // A node of the scene whose box is (x0, x1, y0, y1, z0, z1).
    CNode* Add(const QString& name, const std::array<float, 6>& box, CNode* parent = nullptr)
    {
        CNode* node = MakeNode(orvia::ptype::Image2D, name, &m_scene);
        node->GetPrimitive()->SetExtents(box.data());
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        return node;
    }
    static CAutoFollowSettings ByName(const QString& reference)
    {
        CAutoFollowSettings settings;
        settings.referenceName = reference;
        settings.referenceKind = CAutoFollowSettings::kKindName;
        return settings;
    }
    double Live(CNode* node, int32_t attribute)
    {
        node->InvalidateStateCaches();
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        return state ? state->GetAttribute(attribute, true) : -999.0;
    }

    CSceneGraph m_scene{false};
};

TEST_F(NodeAutoFollow, PlacesTheConnectPointOnTheReferenceAnchor)
{
    // Reference x 0..100, y 0..50, z 0..30; follower x 0..20, y 0..10, z 0..4.
    struct Case
    {
        int32_t anchor;
        int32_t connect;
        double offset;
        double x;
        double y;
        double z;
    };
    const Case cases[] = {
        {0, 0, 0.0, 0.0, 40.0, 26.0},    // X left on left; Y top on top; Z front on front
        {1, 1, 0.0, 40.0, 20.0, 13.0},   // centres
        {2, 0, 5.0, 105.0, -5.0, 1.0},   // X right + 5 on own left; Y, Z minimum + 5 on own maximum
        {2, 2, 0.0, 80.0, 0.0, 0.0},     // maxima on maxima (Y, Z: minima)
    };
    Add("Reference", {0, 100, 0, 50, 0, 30});
    CNode* follower = Add("Follower", {0, 20, 0, 10, 0, 4});
    for (const Case& c : cases) {
        CAutoFollowSettings settings = ByName("reference"); // names match ignoring case
        settings.anchor = {c.anchor, c.anchor, c.anchor};
        settings.connect = {c.connect, c.connect, c.connect};
        settings.offset = {c.offset, c.offset, c.offset};
        ASSERT_TRUE(follower->SetAutoFollow(&settings));
        EXPECT_DOUBLE_EQ(Live(follower, attr::XPosition), c.x) << "anchor " << c.anchor;
        EXPECT_DOUBLE_EQ(Live(follower, attr::YPosition), c.y) << "anchor " << c.anchor;
        EXPECT_DOUBLE_EQ(Live(follower, attr::ZPosition), c.z) << "anchor " << c.anchor;
    }
}

TEST_F(NodeAutoFollow, ScalesToTheReferencePlusPadding)
{
    // The reference has no height: no padding on Y. The follower has no depth: Z ratio 1.
    Add("Reference", {0, 100, 5, 5, 0, 8});
    CNode* follower = Add("Follower", {0, 20, 0, 10, 0, 0});
    CAutoFollowSettings settings = ByName("Reference");
    settings.scale = {true, true, true};
    settings.scalePadding = {10.0, 7.0, 1.0};
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    EXPECT_DOUBLE_EQ(Live(follower, attr::XScale), 5.5);
    EXPECT_DOUBLE_EQ(Live(follower, attr::YScale), 0.0);
    EXPECT_DOUBLE_EQ(Live(follower, attr::ZScale), 1.0);
    // Scale only: the position stays the node's own.
    EXPECT_DOUBLE_EQ(Live(follower, attr::XPosition), 0.0);
}

TEST_F(NodeAutoFollow, OneTimeRelationWritesKeysOfDefault)
{
    Add("Reference", {0, 100, 0, 50, 0, 0});
    CNode* follower = Add("Follower", {0, 20, 0, 10, 0, 0});
    CTransformation* t = follower->FindTransformation("Default");
    ASSERT_NE(t, nullptr);
    CAutoFollowSettings settings = ByName("Reference");
    settings.anchor = {2, -1, -1};
    settings.connect = {0, -1, -1};
    settings.flags = CNode::kSettingsAsKeys;
    {
        orvia::test::LogCapture log;
        CNode::SetDiagnostics(true);
        ASSERT_TRUE(follower->SetAutoFollow(&settings));
        CNode::SetDiagnostics(false);
        EXPECT_EQ(log.Count("AutoFollow", "AutoFollow complete on \"Follower\" (reference \"Reference\")"), 1u);
    }
    KeyFrame* key = t->FindKey(attr::XPosition, 0);
    ASSERT_NE(key, nullptr);
    EXPECT_DOUBLE_EQ(key->value, 100.0);
    EXPECT_EQ(t->FindKey(attr::YPosition, 0), nullptr) << "axes without an anchor are not keyed";

    // Suspended: the settings are kept, nothing is written.
    settings.offset = {50.0, 0.0, 0.0};
    settings.flags = CNode::kSettingsAsKeys | CNode::kSettingsSuspended;
    EXPECT_TRUE(follower->SetAutoFollow(&settings));
    EXPECT_DOUBLE_EQ(t->FindKey(attr::XPosition, 0)->value, 100.0);
    // The list's re-application writes the key again.
    settings.flags = CNode::kSettingsAsKeys;
    *follower->GetAutoFollowSettings() = settings;
    EXPECT_TRUE(follower->ReapplyAutoFollow(0));
    EXPECT_DOUBLE_EQ(t->FindKey(attr::XPosition, 0)->value, 150.0);
}

TEST_F(NodeAutoFollow, RefusesMissingSelfAndCyclicReferences)
{
    CNode* first = Add("First", {0, 10, 0, 10, 0, 0});
    CNode* second = Add("Second", {0, 10, 0, 10, 0, 0});
    CAutoFollowSettings toSelf = ByName("First");
    toSelf.anchor = {0, -1, -1};
    ASSERT_TRUE(first->SetAutoFollow(&toSelf));
    EXPECT_EQ(first->GetAutoFollowTargetChecked(), nullptr) << "a node never follows itself";
    CAnimationState state(first);
    EXPECT_FALSE(first->AutoFollow(0, 0, &state, 0));

    CAutoFollowSettings missing = ByName("Nobody");
    missing.anchor = {0, -1, -1};
    ASSERT_TRUE(first->SetAutoFollow(&missing));
    EXPECT_FALSE(first->AutoFollow(0, 0, first->GetAnimationState(0, 0, true), 0));

    // Siblings: the second follows the first (its previous sibling); the
    // first may then not follow the second.
    CNode* parent = Add("Parent", {0, 1, 0, 1, 0, 0});
    CNode* a = Add("A", {0, 10, 0, 10, 0, 0}, parent);
    CNode* b = Add("B", {0, 10, 0, 10, 0, 0}, parent);
    ASSERT_EQ(b->GetPrevSibling(), a);
    CAutoFollowSettings previous;
    previous.referenceName = "sibling";
    previous.referenceKind = CAutoFollowSettings::kKindPrevious;
    previous.anchor = {2, -1, -1};
    previous.connect = {0, -1, -1};
    ASSERT_TRUE(b->SetAutoFollow(&previous));
    EXPECT_EQ(b->GetAutoFollowTargetChecked(), a);
    EXPECT_EQ(a->GetFollower(), b);
    CAutoFollowSettings next = previous;
    next.referenceKind = CAutoFollowSettings::kKindNext;
    EXPECT_FALSE(a->SetAutoFollow(&next));
    EXPECT_TRUE(CNode::GetAutoFollowRefused());
    EXPECT_EQ(a->GetAutoFollowSettings(), nullptr) << "a refused relation is not stored";

    // A child may not follow its parent.
    CAutoFollowSettings toParent = ByName("Parent");
    EXPECT_FALSE(parent->CanAutoFollow(a, &toParent));
    EXPECT_FALSE(second->CanAutoFollow(second, nullptr));
    // The follower chain holds the followers of the node and its ancestors.
    EXPECT_TRUE(a->CanAutoFollow(b, nullptr));
    ASSERT_TRUE(parent->CanAutoFollow(second, nullptr));
    EXPECT_EQ(a->GetFollowerChain(), (std::vector<CNode*>{b, second}));
}

TEST_F(NodeAutoFollow, MutualLiveRelationsEvaluateWithoutLooping)
{
    CNode* a = Add("A", {0, 10, 0, 10, 0, 0});
    CNode* b = Add("B", {0, 30, 0, 10, 0, 0});
    CNode* c = Add("C", {0, 10, 0, 10, 0, 0});
    CAutoFollowSettings toB = ByName("B");
    toB.anchor = {2, -1, -1};
    toB.connect = {0, -1, -1};
    CAutoFollowSettings toA = toB;
    toA.referenceName = "A";
    CAutoFollowSettings toC = toB;
    toC.referenceName = "C";
    ASSERT_TRUE(a->SetAutoFollow(&toB));
    EXPECT_FALSE(b->SetAutoFollow(&toA)) << "the reference follows the follower";
    EXPECT_TRUE(CNode::GetAutoFollowRefused());

    // Stored records can still hold a cycle: B follows A, then a ring A -> B -> C -> A.
    ASSERT_TRUE(b->SetAutoFollow(&toC));
    *b->GetAutoFollowSettings() = toA;
    EXPECT_DOUBLE_EQ(Live(a, attr::XPosition), 30.0);
    EXPECT_DOUBLE_EQ(Live(b, attr::XPosition), 10.0);
    a->UpdateStaticFlag();

    *b->GetAutoFollowSettings() = toC;
    const CAutoFollowSettings nobody = ByName("Nobody");
    ASSERT_TRUE(c->SetAutoFollow(&nobody));
    *c->GetAutoFollowSettings() = toA;
    a->UpdateStaticFlag();
    b->UpdateStaticFlag();
    EXPECT_DOUBLE_EQ(Live(c, attr::XPosition), 10.0);
}

TEST_F(NodeAutoFollow, ScaleAnimationTimingAndKeyDeletion)
{
    Add("Reference", {0, 100, 0, 50, 0, 0});
    CNode* follower = Add("Follower", {0, 20, 0, 10, 0, 0});
    CTransformation* t = follower->GetActiveTransformation();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Resize(4.0f, false, true));
    ASSERT_LT(t->GetLength(), 11);

    CAutoFollowSettings settings = ByName("Reference");
    settings.scale = {true, false, false};
    settings.anchor = {2, -1, -1};
    settings.connect = {0, -1, -1};
    settings.updateTimingMode = 0;
    settings.updateTiming = 10.0;
    settings.flags = CNode::kSettingsAsKeys; // stored first, then made live below
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    follower->GetAutoFollowSettings()->flags = 8;
    follower->DeleteAutoFollowKeys(t);
    EXPECT_EQ(follower->InheritAndAutoScale(t), t->GetStart() + 10 + 10);
    EXPECT_GE(t->GetLength() - 1, 20) << "a shorter transformation is extended";
    KeyFrame* key = t->FindKey(attr::XScale, 20);
    ASSERT_NE(key, nullptr);
    EXPECT_DOUBLE_EQ(key->value, 5.0);
    EXPECT_EQ(t->FindKey(attr::XPosition, 20), nullptr) << "an animated scale writes no position";

    follower->DeleteAutoFollowKeys(t);
    EXPECT_EQ(t->FindKey(attr::XScale, 20), nullptr);

    // A one-time relation does not animate.
    follower->GetAutoFollowSettings()->flags = CNode::kSettingsAsKeys;
    EXPECT_EQ(follower->InheritAndAutoScale(t), -1);
}

// A transformation stored with its auto-follow keys pending (saved after a
// play) loses the keys auto-follow wrote at its frame at the first evaluation
// while editing, and the flag with them; the other keys stay.
TEST_F(NodeAutoFollow, PendingAutoFollowKeysGoAtTheFirstEditingEvaluation)
{
    Add("Reference", {0, 100, 0, 50, 0, 0});
    CNode* follower = Add("Follower", {0, 20, 0, 10, 0, 0});
    CTransformation* t = follower->GetActiveTransformation();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Resize(4.0f, false, true));
    CAutoFollowSettings settings = ByName("Reference");
    settings.scale = {true, false, false};
    settings.anchor = {2, -1, -1};
    settings.connect = {0, -1, -1};
    settings.updateTimingMode = 0;
    settings.updateTiming = 10.0;
    settings.flags = CNode::kSettingsAsKeys;
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    follower->GetAutoFollowSettings()->flags = 8;
    ASSERT_EQ(follower->InheritAndAutoScale(t), t->GetStart() + 10 + 10);
    ASSERT_NE(t->FindKey(attr::XScale, 20), nullptr);
    ASSERT_TRUE(follower->SetKeyFrame(attr::YPosition, 20, 7.0, -1, 1, t, false));

    // Not pending: an evaluation keeps the keys.
    Live(follower, attr::XScale);
    EXPECT_NE(t->FindKey(attr::XScale, 20), nullptr);

    t->SetAutoFollowKeysPending(true);
    Live(follower, attr::XScale);
    EXPECT_FALSE(t->GetAutoFollowKeysPending());
    EXPECT_EQ(t->FindKey(attr::XScale, 20), nullptr);
    EXPECT_NE(t->FindKey(attr::YPosition, 20), nullptr) << "an axis without an anchor keeps its key";
}

} // namespace
