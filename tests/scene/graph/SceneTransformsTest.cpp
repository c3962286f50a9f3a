// The scene's transforms outside the render pass: kinds of names, roles,
// the last-ending node, whether a scene has finished playing, and the
// stretching of the animation to a new length.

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

} // namespace
