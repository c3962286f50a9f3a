// The node map's index: membership by pointer, walks from a node, and
// placeholders.

#include "support/scene/SceneTestSupport.h"

#include "scene/node/Node.h"
#include "scene/node/NodeMap.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

class NodeMapTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            m_nodes[i] = orvia::test::MakeNode(orvia::ptype::Group, QStringLiteral("N%1").arg(i));
            m_nodes[i]->AddRef();
        }
    }
    void TearDown() override
    {
        for (CNode* node : m_nodes) {
            node->Release();
        }
        SceneTest::TearDown();
    }
    CNode* m_nodes[3] = {};
};

TEST_F(NodeMapTest, InsertEraseAndTheIndex)
{
    CNodeMap map;
    EXPECT_TRUE(map.Insert(5, m_nodes[0]));
    EXPECT_FALSE(map.Insert(5, m_nodes[1]));  // the id is taken
    EXPECT_FALSE(map.Insert(6, m_nodes[0]));  // the node is held already
    EXPECT_TRUE(map.Insert(2, m_nodes[1]));
    EXPECT_TRUE(map.Insert(9, nullptr));      // a placeholder
    EXPECT_TRUE(map.Holds(m_nodes[0]));
    EXPECT_FALSE(map.Holds(m_nodes[2]));
    EXPECT_FALSE(map.Holds(nullptr));
    int32_t key = 0;
    ASSERT_TRUE(map.KeyOf(m_nodes[0], &key));
    EXPECT_EQ(key, 5);

    EXPECT_EQ(map.First(), m_nodes[1]);
    EXPECT_EQ(map.Next(m_nodes[1]), m_nodes[0]);
    EXPECT_EQ(map.Next(m_nodes[0]), nullptr);  // the placeholder is skipped
    EXPECT_EQ(map.Last(), m_nodes[0]);
    EXPECT_EQ(map.Prev(m_nodes[0]), m_nodes[1]);
    EXPECT_EQ(map.Next(m_nodes[2]), nullptr);  // not held: the walk ends
    EXPECT_EQ(map.NextId(-1), 2);
    EXPECT_EQ(map.NextId(5), 9);
    EXPECT_EQ(map.NextId(9), -1);

    EXPECT_FALSE(map.FillPlaceholder(5, m_nodes[2]));
    EXPECT_TRUE(map.FillPlaceholder(9, m_nodes[2]));
    EXPECT_EQ(map.Last(), m_nodes[2]);
    EXPECT_TRUE(map.EraseNode(m_nodes[0]));
    EXPECT_FALSE(map.Holds(m_nodes[0]));
    EXPECT_FALSE(map.HasId(5));
    EXPECT_FALSE(map.Erase(5));
    EXPECT_EQ(map.Size(), 2u);

    // A copy has its own lock and the same entries.
    CNodeMap copy(map);
    EXPECT_TRUE(copy.Holds(m_nodes[2]));
    EXPECT_NE(copy.RwLock(), map.RwLock());
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_TRUE(copy.Holds(m_nodes[1]));
}

} // namespace
