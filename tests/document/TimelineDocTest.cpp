// The canvas document: selection, keyframe channels, change hints and
// suspended updates, reached through the document and the scene's document
// interface.

#include "document/CanvasHints.h"
#include "document/DocumentTestSupport.h"
#include "document/ports/InputState.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using orvia::test::CanvasDocumentTest;
namespace hint = orvia::hint;

struct HeldKeys : orvia::IInputState
{
    bool ControlDown() const override { return control; }
    bool ShiftDown() const override { return shift; }
    bool PrimaryButtonDown() const override { return button; }
    bool ArrowKeyDown() const override { return false; }
    bool control = false;
    bool shift = false;
    bool button = false;
};

class TimelineDocTest : public CanvasDocumentTest
{
protected:
    std::vector<CNode*> TimelineSet() const
    {
        std::vector<CNode*> set;
        for (CNode* node = m_scene->GetNextTimelineNode(nullptr); node; node = m_scene->GetNextTimelineNode(node))
            set.push_back(node);
        return set;
    }
    HeldKeys m_keys;
    orvia::ScopedService<orvia::IInputState> m_input{&m_keys};
};

TEST_F(TimelineDocTest, ToggleKeepsTheOnlyNodeAndRemovesOneOfSeveral)
{
    m_doc->SelectNode(m_nodes[1], true, false, false);
    m_doc->SelectNode(m_nodes[1], true, true, false);
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[1]})) << "the only node stays selected";

    m_doc->SelectNode(m_nodes[3], true, true, false);
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[1], m_nodes[3]}));
    m_doc->SelectNode(m_nodes[3], true, true, false);
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[1]}));
    EXPECT_FALSE(m_nodes[3]->GetPrimitive()->IsSelected());
}

TEST_F(TimelineDocTest, NodesOfTheSelectionSetStayMarkedSelected)
{
    const auto marked = [this] {
        std::vector<CNode*> nodes;
        for (CNode* node : m_nodes) {
            if (node->GetPrimitive()->IsSelected())
                nodes.push_back(node);
        }
        return nodes;
    };
    m_doc->SelectNode(m_nodes[1], true, false, false);
    m_doc->SelectNode(m_nodes[3], true, true, false);
    EXPECT_EQ(marked(), (std::vector<CNode*>{m_nodes[1], m_nodes[3]})) << "toggled in beside the current node";
    m_doc->SelectNode(m_nodes[4], true, false, true);
    EXPECT_EQ(marked(), (std::vector<CNode*>{m_nodes[3], m_nodes[4]})) << "a range replaces the set";
    m_doc->SelectNode(m_nodes[0], true, false, false);
    EXPECT_EQ(marked(), (std::vector<CNode*>{m_nodes[0]})) << "a plain selection replaces it";
    m_doc->SelectNodes({m_nodes[2], m_nodes[4]});
    EXPECT_EQ(marked(), (std::vector<CNode*>{m_nodes[2], m_nodes[4]}));
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[2], m_nodes[4]}));
}

TEST_F(TimelineDocTest, ExtendSelectsTheRangeInNodeOrder)
{
    m_doc->SelectNode(m_nodes[3], true, false, false);
    m_doc->SelectNode(m_nodes[1], true, false, true);
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[1], m_nodes[2], m_nodes[3]}));
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[1]);
}

TEST_F(TimelineDocTest, HeldKeysCountOnlyWhilePointing)
{
    m_doc->SelectNode(m_nodes[0], true, false, false);
    m_keys.shift = true;
    m_doc->SelectNode(m_nodes[2], true, false, false);
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[2]})) << "Shift without the button: plain selection";
    m_keys.button = true;
    m_doc->SelectNode(m_nodes[4], true, false, false);
    EXPECT_EQ(TimelineSet(), (std::vector<CNode*>{m_nodes[2], m_nodes[3], m_nodes[4]}));
}

TEST_F(TimelineDocTest, ChannelsGroupByThree)
{
    struct Case
    {
        uint32_t first;
        uint32_t second;
        bool shift;
        std::vector<uint32_t> selected;
    };
    const Case cases[] = {
        {4, 7, true, {7}},
        {3, 5, true, {3, 5}},
        {3, 5, false, {5}},
        {3, 3, true, {3}},
        {3, 12, true, {3}},
    };
    for (const Case& c : cases) {
        orvia::test::CanvasDocumentTest::TearDown();
        orvia::test::CanvasDocumentTest::SetUp();
        m_keys.shift = false;
        m_doc->UpdateViews(nullptr, this, hint::kChannelPicked, c.first);
        m_keys.shift = c.shift;
        m_doc->UpdateViews(nullptr, this, hint::kChannelPicked, c.second);
        EXPECT_EQ(m_doc->GetSelectedChannels(), c.selected) << c.first << " then " << c.second;
        EXPECT_TRUE(m_doc->IsModified());
    }
}

TEST_F(TimelineDocTest, SuspendedUpdatesSend17Once18OnResumeAnd1WithoutNotify)
{
    m_doc->SelectNode(m_nodes[2], true, false, false);
    m_doc->SuspendUpdates(true, true);
    m_doc->SuspendUpdates(true, true);
    m_doc->UpdateAllViews(nullptr, hint::kKeysChanged, m_nodes[2]);
    EXPECT_TRUE(m_doc->IsUpdateSuspended());
    m_doc->SuspendUpdates(false, true);
    EXPECT_EQ(m_view.Hints(), (std::vector<uint32_t>{hint::kUpdatesSuspended, hint::kUpdatesResumed}))
        << "hint 3 sent while suspended is lost";

    m_view.updates.clear();
    m_doc->SuspendUpdates(true, false);
    m_doc->SuspendUpdates(false, false);
    ASSERT_EQ(m_view.Hints(), (std::vector<uint32_t>{hint::kSelectNode}));
    EXPECT_EQ(m_view.updates[0].object, m_nodes[2]);
}

TEST_F(TimelineDocTest, HintsFromAnotherThreadAreDropped)
{
    orvia::ISceneDocument* asScene = m_doc.get();
    std::thread worker([&] { asScene->UpdateAllViews(hint::kStructureChanged, m_nodes[1]); });
    worker.join();
    EXPECT_TRUE(m_view.updates.empty());
    EXPECT_FALSE(m_doc->IsModified());

    asScene->UpdateAllViews(hint::kStructureChanged, m_nodes[1]);
    EXPECT_EQ(m_view.Hints(), (std::vector<uint32_t>{hint::kStructureChanged}));
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[1]);
}

TEST_F(TimelineDocTest, StructureHintWithoutANodeMarksModifiedAndTellsNoView)
{
    m_doc->UpdateAllViews(nullptr, hint::kStructureChanged, nullptr);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(m_view.updates.empty());
}

TEST_F(TimelineDocTest, SelectHintWithAHighWordKeepsTheSelection)
{
    m_doc->SelectNode(m_nodes[0], true, false, false);
    m_doc->UpdateViews(nullptr, m_nodes[3], hint::kSelectNode, 1);
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[0]);
    m_doc->UpdateViews(nullptr, m_nodes[3], hint::kSelectNode, 0);
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[3]);
}

TEST_F(TimelineDocTest, NodesLeavingMoveTheSelection)
{
    m_doc->SelectNode(m_nodes[0], true, false, false);
    m_doc->UpdateAllViews(nullptr, hint::kNodesLeft, m_nodes[0]);
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[1]) << "the first node was removed: the next one";

    CNodeList list;
    list.Nodes() = {m_nodes[1], m_nodes[2]};
    m_doc->SelectNode(m_nodes[2], true, true, false);
    m_doc->UpdateViews(nullptr, &list, hint::kNodesLeft, 1);
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[0]) << "the first node not in the list";
    EXPECT_FALSE(m_doc->IsTimelineNode(m_nodes[2]));
}

TEST_F(TimelineDocTest, ASecondCanvasIsRefused)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    EXPECT_TRUE(m_doc->OnNewDocument());
    CTimelineDoc second;
    EXPECT_FALSE(second.OnNewDocument());
    EXPECT_EQ(m_doc->GetSerializationState(), CTimelineDoc::kSerialNew) << "the first stays open";
}

TEST_F(TimelineDocTest, TheScenesRemovalReachesTheDocumentAsItsService)
{
    orvia::ScopedService<orvia::ISceneDocument> published(m_doc.get());
    m_doc->SelectNode(m_nodes[0], true, false, false);
    CNodeList removed;
    removed.Nodes() = {m_nodes[0]};
    m_scene->ApplyNodeList(removed, true, true);

    ASSERT_FALSE(m_view.updates.empty());
    EXPECT_EQ(m_view.updates.front().hint, hint::kNodesLeft);
    EXPECT_EQ(m_doc->GetSelectedNode(), m_nodes[1]) << "the selection left the removed node";
    EXPECT_EQ(m_doc->GetNextTimelineNode(nullptr), m_nodes[1]);
    EXPECT_TRUE(m_doc->IsModified());
}

} // namespace
