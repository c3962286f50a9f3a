// Grouping undone and redone through the canvas document's Undo and Redo
// commands: nodes grouped under a new group node, a group dissolved, a node
// taken out of its group and put back into the same group object, and a
// node added to a group; the document's grouping steps refuse a loop.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoAddToGroup.h"
#include "document/undo/UndoGroup.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoUngroup.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/MacroRecording.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

class GroupCommandLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

class GroupUndoEventsTest : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        m_current.emplace(m_doc.get());
        m_group = MakeNode(0, QStringLiteral("G"), m_scene.get());
        m_group->AddRef("GroupUndoEventsTest");
    }
    void TearDown() override
    {
        m_doc->GetUndoList().Clear(true);
        m_group->Release("GroupUndoEventsTest");
        m_current.reset();
        CanvasDocumentTest::TearDown();
    }
    static CNodeList ListOf(std::initializer_list<CNode*> nodes)
    {
        CNodeList list;
        for (CNode* node : nodes)
            list.Nodes().push_back(node);
        return list;
    }
    void Run(CUndoEvent* event)
    {
        ASSERT_TRUE(event->Finish());
        m_doc->GetUndoList().Add(event);
    }

    void Select(std::initializer_list<CNode*> nodes)
    {
        m_doc->ClearTimelineSelection();
        bool first = true;
        for (CNode* node : nodes) {
            if (first) {
                ASSERT_TRUE(m_doc->SetSelectedNode(node));
                m_doc->SetCurrentNode(node);
            } else {
                m_doc->SelectNode(node, false, true, false);
            }
            first = false;
        }
    }
    bool GroupEnabled()
    {
        CommandState state;
        EXPECT_TRUE(m_doc->OnUpdateCommand(ID_GROUP, state));
        return state.enabled;
    }

    std::optional<ScopedService<CTimelineDoc>> m_current;
    CNode* m_group = nullptr;
    GroupCommandLines m_macros;
    ScopedService<IMacroRecorder> m_macroService{&m_macros};
};

TEST_F(GroupUndoEventsTest, TheGroupCommandGroupsTheSelectionAndUngroupDissolvesItEachUndone)
{
    Select({m_nodes[1], m_nodes[3]});
    EXPECT_TRUE(GroupEnabled());
    ASSERT_TRUE(m_doc->OnCommand(ID_GROUP));
    CNode* group = m_nodes[1]->GetParent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(m_nodes[3]->GetParent(), group);
    EXPECT_EQ(group->GetName(), "Group N1N3");
    EXPECT_TRUE(m_scene->ContainsNode(group));
    ASSERT_EQ(m_doc->GetUndoList().Count(), 1);
    EXPECT_EQ(m_doc->GetUndoList().EventAt(0)->GetName(), QStringLiteral("Grouped N1 N3"));
    EXPECT_EQ(m_macros.lines, QStringList{QStringLiteral("Orvia.ActiveCanvas.Scene.Group \"Group N1N3\"\r\n")});

    // A member and a top-level node have different parents: no group.
    Select({m_nodes[1], m_nodes[0]});
    EXPECT_FALSE(GroupEnabled());

    Select({group});
    ASSERT_TRUE(m_doc->OnCommand(ID_UNGROUP));
    EXPECT_FALSE(m_scene->ContainsNode(group));
    EXPECT_EQ(m_nodes[1]->GetParent(), nullptr);
    EXPECT_EQ(m_doc->GetUndoList().EventAt(1)->GetName(), QStringLiteral("Ungrouped N1 N3"));

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_scene->ContainsNode(group));
    EXPECT_EQ(m_nodes[3]->GetParent(), group);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_FALSE(m_scene->ContainsNode(group));
    EXPECT_EQ(m_nodes[1]->GetParent(), nullptr);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(m_nodes[1]->GetParent(), group);
}

TEST_F(GroupUndoEventsTest, NothingIsGroupedWithoutASelectionAndLongNamesAreCut)
{
    m_doc->ClearTimelineSelection();
    EXPECT_FALSE(GroupEnabled());
    EXPECT_EQ(m_doc->GroupSelection(m_scene.get()), nullptr);
    EXPECT_EQ(m_doc->GetUndoList().Count(), 0);
    m_nodes[0]->SetName("Headline");
    m_nodes[2]->SetName("Lower third");
    Select({m_nodes[0], m_nodes[2]});
    CNode* group = m_doc->GroupSelection(m_scene.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "Group HeadlineLower ");
}

// A name that holds a quote and a line break goes into the macro line as a
// script string: it cannot end the string early or start a statement.
TEST_F(GroupUndoEventsTest, NamesInTheGroupAndUngroupLinesAreScriptStrings)
{
    m_nodes[1]->SetName("A\"\nB");
    m_nodes[3]->SetName("C");
    Select({m_nodes[1], m_nodes[3]});
    ASSERT_TRUE(m_doc->OnCommand(ID_GROUP));
    CNode* group = m_nodes[1]->GetParent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "Group A\"\nBC");
    Select({group});
    ASSERT_TRUE(m_doc->OnCommand(ID_UNGROUP));
    EXPECT_EQ(m_macros.lines,
              (QStringList{QStringLiteral("Orvia.ActiveCanvas.Scene.Group \"Group A\"\"\" & Chr(10) & \"BC\"\r\n"),
                           QStringLiteral("Orvia.ActiveCanvas.Scene.Ungroup \"Group A\"\"\" & Chr(10) & \"BC\", 1\r\n")}));
}

// A group made from a description: its frames and rest keys at the start
// (scale 1, the identity quaternion, no transparency), one undo step, and
// nodes that cannot share a parent refused.
TEST_F(GroupUndoEventsTest, AGroupFromADescriptionStartsAtRestAroundItsMembers)
{
    m_nodes[1]->SetStartFrame(5, true);
    CNodeList members = ListOf({m_nodes[1], m_nodes[3]});
    CNode* group = m_doc->CreateGroupFromRecord({"Pair", &members, 5, 40, m_scene.get()});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), "Pair");
    EXPECT_EQ(group->GetStartFrame(), 5);
    EXPECT_EQ(m_nodes[3]->GetParent(), group);
    ASSERT_EQ(m_doc->GetUndoList().Count(), 1);
    struct Rest
    {
        int32_t attribute;
        double value;
    };
    for (const Rest& rest : {Rest{6, 1.0}, Rest{7, 1.0}, Rest{8, 1.0}, Rest{49, 0.0}, Rest{50, 0.0}, Rest{51, 0.0},
                             Rest{52, 1.0}, Rest{16, 0.0}}) {
        double value = -99.0;
        EXPECT_TRUE(group->GetKey(rest.attribute, 5, &value, nullptr, nullptr)) << rest.attribute;
        EXPECT_EQ(value, rest.value) << rest.attribute;
    }
    CNodeList apart = ListOf({group, m_nodes[3]});
    EXPECT_EQ(m_doc->CreateGroupFromRecord({"Apart", &apart, 0, 10, m_scene.get()}), nullptr)
        << "a group with children beside one of its members";
    EXPECT_EQ(m_doc->CreateGroupFromRecord({"None", nullptr, 0, 10, m_scene.get()}), nullptr);
    EXPECT_EQ(m_doc->GetUndoList().Count(), 1);
}

TEST_F(GroupUndoEventsTest, GroupedNodesAreUngroupedAndGroupedAgain)
{
    auto* event = new CUndoGroup(m_group, ListOf({m_nodes[1], m_nodes[3]}));
    EXPECT_EQ(event->GetName(), QStringLiteral("Grouped N1 N3"));
    Run(event);
    EXPECT_TRUE(m_scene->ContainsNode(m_group));
    EXPECT_EQ(m_nodes[1]->GetParent(), m_group);
    EXPECT_EQ(m_nodes[3]->GetParent(), m_group);

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_FALSE(m_scene->ContainsNode(m_group));
    for (CNode* node : {m_nodes[1], m_nodes[3]}) {
        EXPECT_TRUE(m_scene->ContainsNode(node));
        EXPECT_EQ(node->GetParent(), nullptr);
    }
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_TRUE(m_scene->ContainsNode(m_group));
    EXPECT_EQ(m_nodes[1]->GetParent(), m_group);
    EXPECT_EQ(m_group->GetChildCount(), 2);
}

TEST_F(GroupUndoEventsTest, ADissolvedGroupComesBackWithItsMembers)
{
    ASSERT_TRUE(m_doc->GroupNodes(m_group, ListOf({m_nodes[0], m_nodes[2]})));
    auto* event = new CUndoUngroup(m_group);
    EXPECT_EQ(event->GetName(), QStringLiteral("Ungrouped N0 N2"));
    Run(event);
    EXPECT_FALSE(m_scene->ContainsNode(m_group));
    EXPECT_EQ(m_nodes[0]->GetParent(), nullptr);

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_scene->ContainsNode(m_group));
    EXPECT_EQ(m_nodes[0]->GetParent(), m_group);
    EXPECT_EQ(m_nodes[2]->GetParent(), m_group);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_FALSE(m_scene->ContainsNode(m_group));
    EXPECT_TRUE(m_scene->ContainsNode(m_nodes[2]));
}

TEST_F(GroupUndoEventsTest, ANodeTakenOutOfItsGroupGoesBackIntoTheSameGroup)
{
    ASSERT_TRUE(m_doc->GroupNodes(m_group, ListOf({m_nodes[1], m_nodes[3]})));
    auto* event = new CUndoUngroup(m_nodes[1]);
    event->SetDissolve(false);
    EXPECT_EQ(event->GetName(), QStringLiteral("Removed N1 from group"));
    Run(event);
    EXPECT_EQ(m_nodes[1]->GetParent(), nullptr);
    EXPECT_EQ(m_nodes[3]->GetParent(), m_group) << "the group keeps its other member";
    EXPECT_TRUE(m_scene->ContainsNode(m_group));

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(m_nodes[1]->GetParent(), m_group);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(m_nodes[1]->GetParent(), nullptr);
    EXPECT_TRUE(m_scene->ContainsNode(m_nodes[1]));
}

TEST_F(GroupUndoEventsTest, ANodeAddedToAGroupLeavesItAndJoinsAgain)
{
    ASSERT_TRUE(m_doc->GroupNodes(m_group, ListOf({m_nodes[0], m_nodes[1]})));
    auto* event = new CUndoAddToGroup(m_group, m_nodes[4]);
    EXPECT_EQ(event->GetName(), QStringLiteral("Added N4 to group"));
    Run(event);
    EXPECT_EQ(m_nodes[4]->GetParent(), m_group);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(m_nodes[4]->GetParent(), nullptr);
    EXPECT_EQ(m_group->GetChildCount(), 2);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(m_nodes[4]->GetParent(), m_group);
}

TEST_F(GroupUndoEventsTest, GroupingRefusesLoopsAndEmptyListsAndWithoutADocumentChangesNothing)
{
    ASSERT_TRUE(m_doc->GroupNodes(m_group, ListOf({m_nodes[0]})));
    EXPECT_FALSE(m_doc->AddNodeToGroup(m_nodes[0], m_group)) << "a group under its own member";
    EXPECT_FALSE(m_doc->AddNodeToGroup(m_group, m_group));
    EXPECT_FALSE(m_doc->GroupNodes(m_group, CNodeList()));
    EXPECT_FALSE(m_doc->GroupNodes(nullptr, ListOf({m_nodes[1]})));
    CUndoGroup empty(m_group, CNodeList());
    EXPECT_EQ(empty.GetName(), QStringLiteral("Undo Event"));

    CUndoUngroup ungroup(m_group);
    m_current.reset();
    EXPECT_FALSE(ungroup.Redo());
    EXPECT_EQ(m_nodes[0]->GetParent(), m_group);
}

} // namespace
} // namespace orvia::test
