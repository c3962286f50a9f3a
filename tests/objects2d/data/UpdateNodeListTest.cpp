// The update entry list: it deletes its entries only with auto-delete on,
// whatever their reference counts, and stays usable after being emptied.

#include "objects2d/data/UpdateEntry.h"
#include "objects2d/data/UpdateNodeList.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UpdateNodeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene = std::make_unique<CSceneGraph>(false);
        // The test's own reference keeps the node while the entries come and go.
        m_node = new CNode(nullptr, m_scene.get(), true);
        m_node->AddRef();
        m_baseRefs = m_node->GetRefCount();
    }

    void TearDown() override { m_node->Release(); }

    // How many entries hold the node.
    int32_t Holders() const { return m_node->GetRefCount() - m_baseRefs; }

    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
    int32_t m_baseRefs = 0;
};

TEST_F(UpdateNodeListTest, AutoDeleteDecidesWhetherTheListTakesItsEntriesAlong)
{
    {
        CUpdateNodeList list;
        list.AddTail(new UpdateEntry(m_node));
        list.AddTail(new UpdateEntry(m_node, 3));
        EXPECT_EQ(Holders(), 2);
    }
    EXPECT_EQ(Holders(), 0) << "auto-delete is on by default";

    auto* kept = new UpdateEntry(m_node);
    kept->AddRef();
    {
        CUpdateNodeList list;
        list.SetAutoDelete(false);
        list.AddTail(kept);
    }
    EXPECT_EQ(Holders(), 1) << "auto-delete off leaves the entry alive";
    EXPECT_EQ(kept->GetNode(), m_node);
    kept->Release();
    EXPECT_EQ(Holders(), 0);
}

TEST_F(UpdateNodeListTest, EmptyingSkipsNullsIgnoresReferenceCountsAndLeavesAReusableList)
{
    CUpdateNodeList list;
    list.RemoveAllEntries();
    EXPECT_TRUE(list.IsEmpty());

    auto* counted = new UpdateEntry(m_node);
    counted->AddRef();
    counted->AddRef();
    list.AddTail(counted);
    list.AddTail(nullptr);
    list.AddTail(new UpdateEntry(m_node, 1, 2));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr) << "outside the list";
    EXPECT_EQ(list.GetAt(2)->GetKind(), UpdateEntry::kNodeItemSubItem);
    list.RemoveAllEntries();
    EXPECT_EQ(Holders(), 0) << "deleted although two references were counted";
    EXPECT_EQ(list.GetCount(), 0u);

    list.AddTail(new UpdateEntry(m_node));
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Holders(), 1);
}

} // namespace
