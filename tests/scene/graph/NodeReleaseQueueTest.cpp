// The scene's queue of nodes let go of: each node waits with one reference
// of the queue's own, leaves the scene when the queue's message is handled
// on the thread that made it, and a clear of the scene takes the waiting
// nodes out first.

#include "support/scene/SceneTestSupport.h"

#include "platform/messaging/MessageQueue.h"
#include "scene/graph/NodeReleaseQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class NodeReleaseQueueTest : public SceneTest
{
protected:
    CNode* AddNode(CNode* parent)
    {
        CNode* node = MakeNode(ptype::Group, QString(), &m_scene);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        return node;
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }

    CSceneGraph m_scene{false};
};

TEST_F(NodeReleaseQueueTest, NodesLeaveTheSceneWhenTheMessageIsHandled)
{
    CNode* parent = AddNode(nullptr);
    CNode* first = AddNode(parent);
    CNode* second = AddNode(parent);
    CNodeReleaseQueue& queue = m_scene.GetNodeReleaseQueue();
    EXPECT_EQ(&queue, &m_scene.GetNodeReleaseQueue());

    // Null and twice-queued nodes are passed over.
    queue.Queue({first, nullptr, first, second});
    queue.Queue({second});
    EXPECT_EQ(queue.GetPendingCount(), 2u);
    EXPECT_TRUE(m_scene.ContainsNode(first));

    MessageQueue::ForCurrentThread()->DispatchAvailable();
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    EXPECT_TRUE(m_scene.ContainsNode(parent));
    EXPECT_EQ(parent->GetChildCount(), 0);

    // The queue posts again for what arrives after a drain.
    CNode* third = AddNode(parent);
    queue.Queue({third});
    MessageQueue::ForCurrentThread()->DispatchAvailable();
    EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST_F(NodeReleaseQueueTest, AClearOfTheSceneTakesTheWaitingNodesFirst)
{
    CNode* parent = AddNode(nullptr);
    CNode* child = AddNode(parent);
    CNodeReleaseQueue& queue = m_scene.GetNodeReleaseQueue();
    queue.Queue({child});
    m_scene.Clear(CSceneGraph::kClearAll);
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    // The message that was posted finds nothing left to do.
    MessageQueue::ForCurrentThread()->DispatchAvailable();
    EXPECT_EQ(queue.Drain(), 0);
}

TEST_F(NodeReleaseQueueTest, ANodeTheSceneNoLongerHoldsLeavesItsParent)
{
    CNode* parent = AddNode(nullptr);
    CNode* child = MakeNode(ptype::Group, QString(), &m_scene);
    parent->AddChild(child);
    CNodeReleaseQueue& queue = m_scene.GetNodeReleaseQueue();
    queue.Queue({child});
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(parent->GetChildCount(), 0);
}

} // namespace
} // namespace orvia::test
