// The scene's transforms outside the render pass: kinds of names, roles,
// the last-ending node, whether a scene has finished playing, and the
// stretching of the animation to a new length.

#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include "scene/animation/Transformation.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace ptype = orvia::ptype;

TEST(SceneTransformKinds, NamesAreComparedWithTheirCase)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"Default", 0},    {"Update In", 1},  {"Update Out", 2}, {"Effect In", 3},
        {"Effect Out", 4}, {"update in", 5},  {"Effect in", 5},  {"Wipe", 5},
        {"", 5},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(CSceneGraph::GetTransformKind(QString::fromLatin1(name)), kind) << name;
    }
}

class SceneTransforms : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_events = m_scope.Last();
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }
    // A node whose "Default" transformation runs from `start` to `end`.
    CNode* Add(const char* name, int32_t start, int32_t end, CNode* parent = nullptr)
    {
        CNode* node = orvia::test::MakeNode(ptype::Image2D, QString::fromLatin1(name), m_scene.get());
        CTransformation* t = node->FindTransformation(QStringLiteral("Default"));
        t->SetStart(start);
        t->Resize(static_cast<float>(end - start), false, true);
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        return node;
    }
    void AddTransformTo(CNode* node, const QString& name, int32_t start, int32_t end)
    {
        ASSERT_TRUE(node->AddTransformation(name, true, nullptr, start));
        CTransformation* t = node->FindTransformation(name);
        t->SetStart(start);
        t->Resize(static_cast<float>(end - start), false, true);
        m_events->AddNode(name, node);
    }

    orvia::test::ListTransformEventsScope m_scope;
    std::unique_ptr<CSceneGraph> m_scene;
    orvia::test::ListTransformEvents* m_events = nullptr;
};

TEST_F(SceneTransforms, RolesFallBackToTheirDefaultNames)
{
    EXPECT_EQ(m_scene->GetRoleTransformName(3, QStringLiteral("Effect In")), QStringLiteral("Effect In"));
    m_scene->AssignTransformRole(3, QStringLiteral("Fly In"));
    m_scene->AssignTransformRole(7, QStringLiteral("Nothing"));
    EXPECT_EQ(m_scene->GetRoleTransformName(3, QStringLiteral("Effect In")), QStringLiteral("Fly In"));
    EXPECT_EQ(m_scene->GetRoleName(3), QStringLiteral("Fly In"));
    EXPECT_EQ(m_scene->GetRoleName(4), QStringLiteral("Effect Out"));
    EXPECT_EQ(m_scene->GetRoleTransformName(0, QStringLiteral("Mine")), QStringLiteral("Mine"));
    EXPECT_EQ(m_scene->GetRoleTransformName(5, QStringLiteral("Mine")), QStringLiteral("Mine"));
    EXPECT_EQ(m_scene->GetRoleTransformName(6, QStringLiteral("Mine")), QString());
    EXPECT_FALSE(m_scene->HasRoleTransform(3, QStringLiteral("Effect In")));
    m_events->lists[QStringLiteral("Fly In")];
    EXPECT_TRUE(m_scene->HasRoleTransform(3, QStringLiteral("Effect In")));
}

TEST_F(SceneTransforms, LastEndingNodeKeepsTheFirstOfEqualEnds)
{
    CNode* a = Add("a", 0, 40);
    CNode* b = Add("b", 10, 40);
    Add("c", 0, 20);
    EXPECT_EQ(m_scene->FindLastEndingNode(QStringLiteral("Default"), false), a);
    a->GetPrimitive()->SetVisibleFlag(false);
    EXPECT_EQ(m_scene->FindLastEndingNode(QStringLiteral("Default"), true), b);
    EXPECT_EQ(m_scene->FindLastEndingNode(QStringLiteral("Missing"), false), nullptr);
    EXPECT_EQ(m_scene->GetMaxEndFrameAllTransforms(), 40);
}

TEST_F(SceneTransforms, FinishedRules)
{
    EXPECT_TRUE(m_scene->IsFinished(false, false)) << "no nodes: static";

    CNode* a = Add("a", 0, 29);
    AddTransformTo(a, QStringLiteral("Update Out"), 0, 9); // two transformations: not static
    CTransformation* def = a->FindTransformation(QStringLiteral("Default"));
    def->SetHoldLast(true);
    ASSERT_FALSE(m_scene->IsStatic(true));

    def->SetCurrentFrame(10);
    EXPECT_FALSE(m_scene->IsFinished(false, false));
    def->SetCurrentFrame(29);
    EXPECT_TRUE(m_scene->IsFinished(false, false)) << "a held last frame still ends (mode 2)";
    EXPECT_TRUE(m_scene->IsTransformAtEnd(QStringLiteral("Default"), a, 2));
    EXPECT_FALSE(m_scene->IsTransformAtEnd(QStringLiteral("Default"), a, 0));

    def->SetCurrentFrame(10);
    m_scene->SetActiveTransformName(QStringLiteral("Update Out"));
    EXPECT_TRUE(m_scene->IsFinished(false, false)) << "other transforms are finished at once";
    m_scene->SetActiveTransformName(QStringLiteral("Default"));
    EXPECT_FALSE(m_scene->IsFinished(false, false));
}

TEST_F(SceneTransforms, FinishedFollowsAnIdlePlayItem)
{
    CNode* a = Add("a", 0, 29);
    AddTransformTo(a, QStringLiteral("Update Out"), 0, 9);
    a->FindTransformation(QStringLiteral("Default"))->SetCurrentFrame(3);
    auto item = std::make_unique<CSceneElements>(std::move(m_scene), CS(), CS(), nullptr);
    CSceneGraph& scene = *item->GetScene();
    EXPECT_FALSE(scene.IsFinished(false, false));
    item->CommitRequest(0x8000);
    EXPECT_TRUE(scene.IsFinished(false, false));
    item->CommitRequest(0);
    EXPECT_TRUE(scene.IsFinished(false, false));
}

TEST_F(SceneTransforms, DoublingTheLengthMovesStartsAndScalesEnds)
{
    CNode* a = Add("a", 10, 29);
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_EQ(a->GetStartFrame(), 20);
    EXPECT_EQ(a->GetEndFrame(), 58);
    EXPECT_FALSE(m_scene->IsResizing());
    EXPECT_FLOAT_EQ(m_scene->GetTimeScale(), 1.0f);
}

TEST_F(SceneTransforms, RefusedLengthsChangeNothing)
{
    CNode* a = Add("a", 10, 29);
    EXPECT_FALSE(m_scene->SetAnimationLength(0.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_FALSE(m_scene->SetAnimationLength(-5.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_FALSE(m_scene->ResizeAnimationFrom(10, 10, false));
    EXPECT_EQ(a->GetStartFrame(), 10);
    EXPECT_EQ(a->GetEndFrame(), 29);
    CSceneGraph empty(false);
    EXPECT_FALSE(empty.SetAnimationLength(30.0f, 0, 0, false));
}

TEST_F(SceneTransforms, EndsAloneOrExtendedToTheNewLength)
{
    CNode* a = Add("a", 10, 29);
    CNode* b = Add("b", 0, 9);
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, 0, false));
    EXPECT_EQ(a->GetStartFrame(), 10) << "starts stay without the move flags";
    EXPECT_EQ(a->GetEndFrame(), 58);
    EXPECT_EQ(b->GetEndFrame(), 18);
    EXPECT_TRUE(m_scene->SetAnimationLength(70.0f, 0, CSceneGraph::kLengthExtendEnd, false));
    EXPECT_EQ(a->GetEndFrame(), 70);
    EXPECT_EQ(b->GetEndFrame(), 70);
}

TEST_F(SceneTransforms, ChildrenMoveWithTheirParent)
{
    CNode* parent = Add("parent", 10, 29);
    CNode* child = Add("child", 10, 19, parent);
    EXPECT_TRUE(m_scene->SetAnimationLength(58.0f, 0, CSceneGraph::kLengthMoveStarts, false));
    EXPECT_EQ(parent->GetStartFrame(), 20);
    EXPECT_EQ(child->GetStartFrame(), 20) << "carried by the parent";
    EXPECT_EQ(child->GetEndFrame(), 29) << "not resized on its own";
}

TEST_F(SceneTransforms, ATimelineTransformationStepsFromNodeToNode)
{
    CNode* nodes[] = {Add("a", 5, 14), Add("b", 5, 14), Add("c", 7, 14)};
    for (CNode* node : nodes) {
        ASSERT_TRUE(m_scene->AddTimelineNode(node));
    }
    CTransformation source;
    source.SetStart(0);
    source.Resize(29.0f, false, true);
    m_scene->ApplyTransformationToTimelineNodes(source, 10);
    EXPECT_EQ(nodes[0]->GetStartFrame(), 0);
    EXPECT_EQ(nodes[1]->GetStartFrame(), 10);
    EXPECT_EQ(nodes[2]->GetStartFrame(), 20);
    EXPECT_EQ(nodes[2]->GetEndFrame(), 49);

    m_scene->ApplyTransformationToTimelineNodes(source, 10 | CSceneGraph::kApplyKeepStarts | CSceneGraph::kApplyExtendEnds);
    EXPECT_EQ(nodes[1]->GetStartFrame(), 10) << "each keeps its own start";
    EXPECT_EQ(nodes[0]->GetEndFrame(), 49) << "every node ends with the last";
    EXPECT_FALSE(m_scene->AddTimelineNodeIfHeld(nodes[0])) << "already entered";
}

// A manager whose activation throws.
class ThrowingEvents : public orvia::test::ListTransformEvents
{
public:
    bool ActivateEvent(const QString& name) override
    {
        if (name == QStringLiteral("Broken")) {
            throw std::runtime_error("broken transform");
        }
        return HasEvent(name);
    }
};

class ThrowingEventsFactory : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph&) override
    {
        auto events = std::make_unique<ThrowingEvents>();
        events->lists[QStringLiteral("Default")];
        events->lists[QStringLiteral("Effect In")];
        return events;
    }
};

TEST(SceneTransformFailures, AThrowingActivationIsLoggedAndReleasesTheSceneLock)
{
    ThrowingEventsFactory factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> service(&factory);
    CSceneGraph scene(false);
    orvia::test::LogCapture log;
    EXPECT_TRUE(scene.SetActiveTransform({QStringLiteral("Effect In"), QStringLiteral("Broken"),
                                          QStringLiteral("Default")}));
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Effect In")) << "the walk stops at the throw";
    const auto lines = log.LevelLines("OSG");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, 15);
    EXPECT_NE(lines[0].second.find("CSceneGraph::SetActiveTransform caught exception"), std::string::npos);
    // The lock was left: the next activation takes it again.
    EXPECT_TRUE(scene.SetActiveTransform({QStringLiteral("Default")}));
    EXPECT_EQ(scene.GetActiveTransformName(), QStringLiteral("Default"));
}

} // namespace
