// Null nodes, nodes of another scene and nodes of no scene handed to the
// scene's and the node's operations: each answers its failure result
// (false, null, -1, nothing), changes nothing, and never throws.

#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::MakeNode;

class SceneBadInput : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_held = MakeNode(ptype::Image2D, QStringLiteral("Held"));
        ASSERT_EQ(m_scene.AddLink(m_held, nullptr, 0, false), 0);
        m_scene.AddTimelineNode(m_held);
        // A node of another scene under the same id.
        m_foreign = MakeNode(ptype::Image2D, QStringLiteral("Held"));
        ASSERT_EQ(m_other.AddLink(m_foreign, nullptr, 0, false), 0);
        m_other.AddTimelineNode(m_foreign);
        // A node of no scene with the same id.
        m_loose = MakeNode(ptype::Image2D, QStringLiteral("Loose"));
        m_loose->AddRef();
        m_loose->SetId(0);
    }
    void TearDown() override
    {
        m_loose->Release();
        SceneTest::TearDown();
    }

    CSceneGraph m_scene{false};
    CSceneGraph m_other{false};
    CNode* m_held = nullptr;
    CNode* m_foreign = nullptr;
    CNode* m_loose = nullptr;
};

TEST_F(SceneBadInput, QueriesAnswerFalseOrNull)
{
    for (CNode* bad : {static_cast<CNode*>(nullptr), m_foreign, m_loose}) {
        SCOPED_TRACE(bad ? bad->GetName() : std::string("null"));
        bool answer = true;
        CNode* node = m_held;
        EXPECT_NO_THROW(answer = m_scene.ContainsNode(bad));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(answer = m_scene.IsNodeInTimeline(bad));
        EXPECT_FALSE(answer) << "an id shared with a timeline node is not membership";
        EXPECT_NO_THROW(answer = m_scene.HasTimelineAncestor(bad));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(answer = m_scene.IsInRenderSet(bad));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(answer = m_scene.IsOrphan(bad));
        EXPECT_FALSE(answer);
        if (bad) {
            EXPECT_NO_THROW(node = m_scene.GetNextTimelineNode(bad));
            EXPECT_EQ(node, nullptr);
            EXPECT_NO_THROW(node = m_scene.GetPreviousTimelineNode(bad));
            EXPECT_EQ(node, nullptr);
            EXPECT_NO_THROW(node = m_scene.FindNodeW(QStringLiteral("Held"), bad));
            EXPECT_EQ(node, nullptr);
            EXPECT_NO_THROW(node = m_scene.FindNodeByTag("", bad));
            EXPECT_EQ(node, nullptr);
            EXPECT_NO_THROW(node = m_scene.FindNodeByPrimitiveId(ptype::Image2D, bad, nullptr));
            EXPECT_EQ(node, nullptr);
            EXPECT_NO_THROW(node = m_scene.GetNextNode(bad));
            EXPECT_EQ(node, nullptr);
        }
    }
    EXPECT_EQ(m_scene.GetNodeById(-1), nullptr);
    EXPECT_EQ(m_scene.GetNodeBySecondId(0), nullptr);
    EXPECT_EQ(m_scene.FindNodeByLabel(""), nullptr);
    EXPECT_EQ(m_scene.RenderNodeImage(nullptr, nullptr), 0);
}

TEST_F(SceneBadInput, ChangesAreRefusedAndTouchNothing)
{
    for (CNode* bad : {static_cast<CNode*>(nullptr), m_foreign, m_loose}) {
        SCOPED_TRACE(bad ? bad->GetName() : std::string("null"));
        const int32_t refs = bad ? bad->GetRefCount() : 0;
        bool answer = true;
        CNode* node = m_held;
        EXPECT_NO_THROW(node = m_scene.RemoveNode(bad, true, false));
        EXPECT_EQ(node, nullptr);
        EXPECT_NO_THROW(answer = m_scene.RemoveTimelineNode(bad));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(answer = m_scene.RemoveTimelineNodeById(bad));
        EXPECT_FALSE(answer) << "the held node's entry under the same id stays";
        EXPECT_NO_THROW(answer = m_scene.AddToLabelMap(bad));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(answer = m_scene.SetSecondId(5, bad));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(m_scene.QueueNodeName(bad));
        EXPECT_NO_THROW(m_scene.SetChildrenInRenderSet(bad, true));
        std::set<CPrimitive*> inside;
        EXPECT_NO_THROW(m_scene.CullNode(bad, inside));
        EXPECT_TRUE(inside.empty());
        if (bad) {
            EXPECT_EQ(bad->GetPrimitive()->GetCullingState(), 3) << "left untested";
        }
        EXPECT_NO_THROW(answer = m_held->RemoveChild(bad));
        EXPECT_FALSE(answer);
        if (bad) {
            EXPECT_EQ(bad->GetRefCount(), refs);
        }
    }
    EXPECT_EQ(m_scene.RemoveNodeChecked(nullptr, false, false), m_held) << "the first node";
    EXPECT_EQ(m_scene.AddLink(nullptr, nullptr, -1, false), -1);
    EXPECT_FALSE(m_held->AddChild(nullptr));
    EXPECT_FALSE(m_held->AddChild(m_held));
    EXPECT_EQ(m_scene.AddLink(m_held, m_held, -1, false), -1) << "a node is not its own parent";
    CNode* empty = new CNode(nullptr, nullptr, false);
    empty->AddRef();
    EXPECT_EQ(m_scene.AddLink(empty, nullptr, -1, false), -1) << "no primitive";
    empty->Release();
    m_scene.AddOrphan(nullptr);
    m_scene.UpdateObjectTextureNode(nullptr, false);

    // Nothing of it reached the scenes.
    EXPECT_EQ(m_scene.NodeCount(), 1);
    EXPECT_EQ(m_scene.GetTimelineNodeCount(), 1);
    EXPECT_TRUE(m_scene.IsNodeInTimeline(m_held));
    EXPECT_FALSE(m_scene.IsNameQueued(QString::fromStdString(m_foreign->GetLabel())));
    EXPECT_EQ(m_other.NodeCount(), 1);
    EXPECT_TRUE(m_other.IsNodeInTimeline(m_foreign));
}

TEST_F(SceneBadInput, ListsOfNodesSkipWhatCannotJoin)
{
    CNodeList list;
    CNode* empty = new CNode(nullptr, nullptr, false);
    empty->AddRef();
    list.Nodes() = {nullptr, empty};
    EXPECT_NO_THROW(m_scene.ApplyNodeList(list, false, false));
    EXPECT_NO_THROW(m_scene.ApplyNodeList(list, true, false));
    EXPECT_EQ(m_scene.NodeCount(), 1);
    empty->Release();
}

} // namespace
