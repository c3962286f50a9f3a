// A node's transformations and its cached animation states: clamping and
// holds, the stencil field, the caches, activation, and the chaining of
// "Effect In" and "Effect Out".

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/TransformationSet.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;

class NodeAnimation : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_node = MakeNode(ptype::Image2D, "Anim");
        m_node->AddRef();
        m_t = m_node->GetActiveTransformation();
        // Frames 10..29; XPosition runs from 0 at frame 10 to 19 at frame 29.
        ASSERT_TRUE(m_t->SetStart(10));
        ASSERT_TRUE(m_t->Resize(19.0f, false, true));
        ASSERT_TRUE(m_t->SetKey(attr::XPosition, 0, 0.0, 0));
        ASSERT_TRUE(m_t->SetKey(attr::XPosition, 19, 19.0, 0));
    }
    void TearDown() override
    {
        m_node->Release();
        SceneTest::TearDown();
    }

    double XAt(int32_t frame, int32_t field = 0)
    {
        CAnimationState* state = m_node->GetAnimationState(frame, field);
        return state ? state->GetAttribute(attr::XPosition, true) : -1000.0;
    }

    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
};

TEST_F(NodeAnimation, ClampingAndHolds)
{
    EXPECT_EQ(XAt(10), 0.0);
    EXPECT_EQ(XAt(15), 5.0);
    EXPECT_EQ(XAt(29), 19.0);
    EXPECT_EQ(m_node->GetAnimationState(9, 0), nullptr);
    EXPECT_EQ(m_node->GetAnimationState(30, 0), nullptr);

    m_t->SetHoldFirst(true);
    m_t->SetHoldLast(true);
    CAnimationState* before = m_node->GetAnimationState(2, 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetFrame(), 10);
    EXPECT_EQ(before->GetField(), 2); // the earlier field without an output
    CAnimationState* after = m_node->GetAnimationState(300, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetFrame(), 29);
    EXPECT_EQ(after->GetAttribute(attr::XPosition, true), 19.0);
    EXPECT_EQ(after->GetRelativeFrame(), 19);
}

TEST_F(NodeAnimation, StencilFieldAndInvalidFieldsAreLogged)
{
    orvia::test::LogCapture log;
    ASSERT_NE(m_node->GetAnimationState(12, 0), nullptr); // the primary now holds field 0
    CAnimationState* stencil = m_node->GetAnimationState(12, 3);
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->GetField(), 0);
    EXPECT_EQ(log.Count("Scene", "GetAnimationState for \"Anim\" @f12 adjusting stencil-interlaced fld to 0"), 1u);

    EXPECT_EQ(m_node->GetAnimationState(12, 5), nullptr);
    EXPECT_EQ(log.Count("Main", "GetAnimationState for \"Anim\" @f12 exiting on invalid field 5"), 1u);

    // After a re-activation the primary holds no valid field: field 3 is refused.
    ASSERT_TRUE(m_node->SetActiveTransformation("Default"));
    EXPECT_EQ(m_node->GetAnimationState(14, 3), nullptr);
    EXPECT_EQ(log.Count("Scene", "GetAnimationState for \"Anim\" @f14 adjusting stencil-interlaced fld to -1"), 1u);
    EXPECT_EQ(log.Count("Main", "GetAnimationState for \"Anim\" @f14 exiting on invalid field -1"), 1u);
}

TEST_F(NodeAnimation, PrimaryStaysWhileOtherFramesUseTheSecondary)
{
    CAnimationState* primary = m_node->GetAnimationState(12, 0);
    ASSERT_EQ(primary, &m_node->GetPrimaryState());
    CAnimationState* other = m_node->GetAnimationState(20, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, primary);
    EXPECT_EQ(other->GetAttribute(attr::XPosition, true), 10.0);
    EXPECT_EQ(m_node->GetAnimationState(12, 0), primary);
    EXPECT_EQ(primary->GetAttribute(attr::XPosition, true), 2.0);
    // A forced request refills the primary.
    EXPECT_EQ(m_node->GetAnimationState(20, 0, true), primary);
    EXPECT_EQ(primary->GetAttribute(attr::XPosition, true), 10.0);
}

TEST_F(NodeAnimation, CacheEvaluatesAgainAfterReactivation)
{
    EXPECT_EQ(XAt(15), 5.0);
    // A key changed behind the node's back: the cache still answers.
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 19, 38.0, 0));
    EXPECT_EQ(XAt(15), 5.0);
    ASSERT_TRUE(m_node->SetActiveTransformation("Default"));
    EXPECT_EQ(XAt(15), 10.0);
}

TEST_F(NodeAnimation, KeysSetThroughTheNodeRefreshTheCaches)
{
    EXPECT_EQ(XAt(15), 5.0);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 29, 38.0, 0, 1, nullptr, false));
    EXPECT_EQ(XAt(15), 10.0);
    EXPECT_FALSE(m_node->SetKeyFrame(attr::XPosition, 9, 1.0, 0, 1, nullptr, false));   // before the start
    EXPECT_FALSE(m_node->SetKeyFrame(attr::XPosition, 40, 1.0, 0, 1, nullptr, false));  // past the end
    EXPECT_TRUE(m_node->SetKeyFrame(attr::XPosition, 40, 1.0, 0, 1, nullptr, true));    // extended
    EXPECT_EQ(m_node->GetEndFrame(), 40);
    EXPECT_FALSE(m_node->SetKeyFrame(attr::LoopEnabled, 12, 1.0, 0, 1, nullptr, false)); // not available
    EXPECT_FALSE(m_node->GetStaticFlag());
}

TEST_F(NodeAnimation, NegativeFrameMeansTheCurrentFrame)
{
    m_t->SetCurrentFrame(25);
    EXPECT_EQ(XAt(-1), 15.0);
}

class NodeTransformations : public orvia::test::SceneTest
{
};

TEST_F(NodeTransformations, EffectInAndEffectOutChainToTheTransformSet)
{
    CSceneGraph scene(false);
    CNode* node = MakeNode(ptype::Image2D, "N", &scene);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);

    ASSERT_TRUE(node->AddTransformation("Effect In", false, nullptr, -1));
    EXPECT_EQ(node->GetTransformationName(), "Effect In");
    EXPECT_EQ(node->FindTransformation("Effect In")->GetNextTransformationName(), "Default");
    EXPECT_TRUE(node->FindTransformation("Default")->GetNextTransformationName().isEmpty());

    ASSERT_TRUE(node->AddTransformation("Update In", false, nullptr, -1));
    EXPECT_EQ(node->FindTransformation("Default")->GetNextTransformationName(), "Effect Out");
    EXPECT_TRUE(node->FindTransformation("Update In")->GetNextTransformationName().isEmpty());

    ASSERT_TRUE(node->AddTransformation("Effect Out", true, nullptr, 20));
    EXPECT_EQ(node->GetTransformationName(), "Update In"); // the previous one stays active
    CTransformation* out = node->FindTransformation("Effect Out");
    KeyFrame key;
    ASSERT_TRUE(out->GetKeyData(attr::Transparency, 0, key));
    EXPECT_EQ(key.value, 100.0);
    EXPECT_TRUE(out->HasKeyTrack(attr::XPosition)); // default keys
    EXPECT_EQ(node->GetTransformationCount(), 4);

    CNode* loose = MakeNode(ptype::Image2D, "Loose");
    loose->AddRef();
    EXPECT_FALSE(loose->AddTransformation("Effect In", false, nullptr, -1)); // no scene
    loose->Release();
}

// A transformation made from the node's present look keys every attribute
// of that look, also when the look is the node's own cached state (which the
// first new key would evaluate again from the new, still empty, transformation).
TEST_F(NodeTransformations, AnInitialStateIsKeyedWholeEvenWhenItIsTheNodesOwnCache)
{
    CSceneGraph scene(false);
    CNode* node = MakeNode(ptype::Image2D, "N", &scene);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    const int32_t start = node->GetStartFrame();
    ASSERT_TRUE(node->SetKeyFrame(attr::XPosition, start, 12.0, -1, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, start, 34.0, -1, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::ZRotation, start, 56.0, -1, 1, nullptr, false));
    const CAnimationState* look = node->GetAnimationState(start, 0, false);
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look, node->GetAnimationState(start, 0, false)) << "the node's cached state";

    ASSERT_TRUE(node->AddTransformation("Update In", false, look, start));
    CTransformation* made = node->FindTransformation("Update In");
    ASSERT_NE(made, nullptr);
    const struct
    {
        int32_t attribute;
        double value;
    } keys[] = {{attr::XPosition, 12.0}, {attr::YPosition, 34.0}, {attr::ZRotation, 56.0}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.attribute);
        KeyFrame stored;
        ASSERT_TRUE(made->GetKeyData(key.attribute, 0, stored));
        EXPECT_EQ(stored.value, key.value);
    }
}

TEST_F(NodeTransformations, DeletingTheActiveOneActivatesTheTransformSet)
{
    CSceneGraph scene(false);
    CNode* node = MakeNode(ptype::Image2D, "N", &scene);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->AddTransformation("Update In", false, nullptr, -1));
    ASSERT_TRUE(node->DeleteTransformation("Update In"));
    EXPECT_EQ(node->GetTransformationName(), "Default");
    EXPECT_FALSE(node->DeleteTransformation("Update In"));
    EXPECT_TRUE(node->DeleteTransformation("Default"));
    EXPECT_EQ(node->GetActiveTransformation(), nullptr);
    EXPECT_EQ(node->GetAnimationState(0, 0), nullptr);
}

TEST_F(NodeTransformations, RepairActivatesDefaultOnlyWhenItExists)
{
    orvia::test::LogCapture log;
    auto* node = new CNode(new orvia::test::TestPrimitive(), nullptr, false);
    node->AddRef();
    node->SetName("Bare");
    EXPECT_EQ(node->GetTransformation(), nullptr);
    EXPECT_EQ(log.Count("Noderefs", "No Default Transformation found for node Bare"), 1u);
    auto* t = new CTransformation(QStringLiteral("Default"), nullptr);
    ASSERT_TRUE(node->AddTransformationObject("Default", t));
    node->SetActiveTransformation("Default");
    ASSERT_TRUE(node->RemoveTransformation("Default") == t);
    EXPECT_EQ(node->GetActiveTransformation(), nullptr);
    ASSERT_TRUE(node->AddTransformationObject(t));
    EXPECT_EQ(node->GetTransformation(), t);
    node->Release();
}

TEST_F(NodeTransformations, RenameAndReplace)
{
    CNode* node = MakeNode(ptype::Image2D, "N");
    node->AddRef();
    CTransformation* original = node->GetActiveTransformation();
    ASSERT_TRUE(node->RenameTransformation("Default", "Main"));
    EXPECT_EQ(node->GetActiveTransformation(), original);
    EXPECT_EQ(node->GetTransformationName(), "Main");
    EXPECT_FALSE(node->RenameTransformation("Missing", "Other"));

    auto* replacement = new CTransformation(QStringLiteral("Anything"), nullptr);
    CTransformation* previous = node->ReplaceActiveTransformation(replacement, false);
    EXPECT_EQ(previous, original);
    EXPECT_EQ(node->GetTransformationName(), "Main");
    EXPECT_EQ(node->FindTransformation("Main"), replacement);
    EXPECT_EQ(node->GetTransformationCount(), 1);
    delete previous;
    node->Release();
}

TEST_F(NodeTransformations, CopyingAnotherNodesAnimation)
{
    CNode* source = MakeNode(ptype::Image2D, "S");
    CNode* target = MakeNode(ptype::Image2D, "T");
    source->AddRef();
    target->AddRef();
    ASSERT_TRUE(source->GetActiveTransformation()->SetKey(attr::YPosition, 4, 8.0, 0));
    EXPECT_TRUE(target->CopyAnimationFrom(source));
    EXPECT_EQ(target->GetArmState(), 0);
    double value = 0.0;
    ASSERT_TRUE(target->GetAttributeAt(attr::YPosition, &value, 4, 0));
    EXPECT_EQ(value, 8.0);
    EXPECT_FALSE(target->CopyAnimationFrom(nullptr));
    source->Release();
    target->Release();
}

TEST_F(NodeTransformations, AttributeNamesOfTheNode)
{
    CNode* node = MakeNode(ptype::Image2D, "N");
    node->AddRef();
    QString name;
    EXPECT_TRUE(node->GetAttributeName(attr::Focus, &name));
    EXPECT_EQ(name, "Focus");
    EXPECT_TRUE(node->GetAttributeName(-4, &name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(node->GetAttributeName(2010, &name));
    EXPECT_EQ(name, "TexScaleX - Tex0 Surface 0");
    EXPECT_FALSE(node->GetAttributeName(1234, &name));
    EXPECT_EQ(name, "Attribute:1234");
    node->Release();
}

} // namespace

namespace {

// Walking a node's transformations by name ends even when one of them is
// stored under the empty name, which is also the walk's start mark.
TEST(NodeTransformationWalk, AnEmptyNameDoesNotRestartTheWalk)
{
    orvia::TransformationSet set;
    CTransformation empty;
    CTransformation named;
    set.Put(QString(), &empty);
    set.Put(QStringLiteral("Default"), &named);

    QString name;
    std::vector<QString> seen;
    while (set.NextName(name) && seen.size() < 10) {
        seen.push_back(name);
    }
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Default")});
    set.TakeAll();
}

} // namespace
