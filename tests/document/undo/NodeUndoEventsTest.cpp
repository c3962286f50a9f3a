// Undo and redo of added and deleted nodes: the delete, delete-objects and
// cut commands reached through the canvas document's command table, nodes
// added by the scene's own additions, and the events on their own where a
// case needs a parent the commands cannot make.

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/MemorySceneClipboard.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/SceneClipboard.h"
#include "document/undo/UndoAddNode.h"
#include "document/undo/UndoDelNode.h"
#include "document/undo/UndoList.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

std::vector<std::string> SortedNodeNames(CSceneGraph& scene)
{
    std::vector<std::string> names;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        names.push_back(node->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// A 3D template that keeps its characters out of the timeline (or shows them).
class TimelineTemplatePrimitive : public TestPrimitive
{
public:
    TimelineTemplatePrimitive(bool showsChildren, EventLog* log = nullptr, std::string label = {})
        : TestPrimitive(ptype::Template3D, log, std::move(label)), m_showsChildren(showsChildren)
    {
    }
    bool ShowsChildrenInTimeline() const override { return m_showsChildren; }

private:
    bool m_showsChildren;
};

// The canvas document of the fixture published as the current document, as
// the application publishes it.
class NodeUndoTest : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        m_current.emplace(m_doc.get());
        m_sceneDocument.emplace(m_doc.get());
    }
    void TearDown() override
    {
        m_sceneDocument.reset();
        m_current.reset();
        CanvasDocumentTest::TearDown();
    }
    CUndoList& History() { return m_doc->GetUndoList(); }
    std::vector<QString> HistoryNames()
    {
        std::vector<QString> names;
        for (int i = 0; i < History().Count(); ++i)
            names.push_back(History().EventAt(i)->GetName());
        return names;
    }
    void SelectFirstAndThird()
    {
        ASSERT_TRUE(m_doc->SetSelectedNode(m_nodes[1]));
        m_doc->SetCurrentNode(m_nodes[1]);
        m_doc->SelectNode(m_nodes[3], false, true, false);
        ASSERT_EQ(m_scene->GetTimelineNodeCount(), 2);
    }
    // A node of `primitive` linked under `parent` (null: at the top).
    CNode* AddNode(CPrimitive* primitive, const char* name, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, m_scene.get(), true);
        node->SetName(name);
        EXPECT_GE(m_scene->AddLink(node, parent, -1, false), 0);
        return node;
    }
    // The notifications since the last call, as (code, object) pairs.
    std::vector<std::pair<uint32_t, void*>> TakeUpdates()
    {
        std::vector<std::pair<uint32_t, void*>> updates;
        for (const NotedView::Update& update : m_view.updates)
            updates.emplace_back(update.hint, update.object);
        m_view.updates.clear();
        return updates;
    }
    using Updates = std::vector<std::pair<uint32_t, void*>>;

    std::optional<ScopedService<CTimelineDoc>> m_current;
    std::optional<ScopedService<ISceneDocument>> m_sceneDocument;
    MemorySceneClipboard m_clipboard;
    ScopedService<ISceneClipboard> m_clipboardService{&m_clipboard};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    const std::vector<std::string> m_all{"N0", "N1", "N2", "N3", "N4"};
    const std::vector<std::string> m_rest{"N0", "N2", "N4"};
};

TEST_F(NodeUndoTest, DeleteAndCutAreUndoneAndRedoneThroughTheCommands)
{
    struct Case
    {
        const char* what;
        uint32_t command;
        bool copied;
    };
    const Case cases[] = {
        {"Delete", ID_EDIT_DELETE, false},
        {"Delete objects", ID_DELETE_OBJECTS, false},
        {"Cut", ID_EDIT_CUT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        m_nodes.clear();
        m_clipboard.nodes.clear();
        SetUp();
        CNode* first = m_nodes[1];
        CNode* third = m_nodes[3];
        const int32_t firstId = first->GetId();
        const int32_t thirdId = third->GetId();
        SelectFirstAndThird();
        m_doc->SetModified(false);
        TakeUpdates();
        LogCapture log;
        ASSERT_TRUE(m_doc->OnCommand(c.command));
        EXPECT_EQ(SortedNodeNames(*m_scene), m_rest);
        EXPECT_EQ(log.Count("Main", "Deleting \"N1\" from "), 1u);
        EXPECT_EQ(log.Count("Main", "Deleting \"N3\" from "), 1u);
        EXPECT_EQ(!m_clipboard.nodes.empty(), c.copied);
        EXPECT_EQ(HistoryNames(), (std::vector<QString>{"Deleted N1", "Deleted N3"}));
        // Each node is announced before it goes; then the scene and the
        // new selection.
        EXPECT_EQ(TakeUpdates(), (Updates{{hint::kNodesLeft, first},
                                          {hint::kNodesLeft, third},
                                          {hint::kSceneChanged, m_scene.get()},
                                          {hint::kSelectNode, m_nodes[4]}}));
        EXPECT_TRUE(History().CanUndo());

        // The history holds the deleted nodes: the same objects come back
        // with their ids, newest first, each announced and selected.
        m_doc->SetModified(false);
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
        EXPECT_TRUE(m_scene->ContainsNode(third));
        EXPECT_FALSE(m_scene->ContainsNode(first));
        EXPECT_EQ(third->GetId(), thirdId);
        EXPECT_EQ(m_doc->GetSelectedNode(), third);
        EXPECT_TRUE(m_doc->IsModified());
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
        EXPECT_EQ(SortedNodeNames(*m_scene), m_all);
        EXPECT_EQ(first->GetId(), firstId);
        EXPECT_EQ(TakeUpdates(), (Updates{{hint::kStructureChanged, third}, {hint::kStructureChanged, first}}));
        EXPECT_FALSE(History().CanUndo());

        // Redone oldest first, announced before each leaves.
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
        EXPECT_EQ(SortedNodeNames(*m_scene), m_rest);
        EXPECT_EQ(TakeUpdates(), (Updates{{hint::kNodesLeft, first}, {hint::kNodesLeft, third}}));
        EXPECT_FALSE(History().CanRedo());
        // And back once more: the events alternate as often as asked.
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
        EXPECT_EQ(SortedNodeNames(*m_scene), m_all);
    }
}

TEST_F(NodeUndoTest, ADeletedGroupKeepsItsChildrenAliveAndBringsThemBack)
{
    EventLog deaths;
    CNode* group = AddNode(new TestPrimitive(ptype::Group, &deaths, "group"), "Group");
    CNode* left = AddNode(new TestPrimitive(ptype::Image2D, &deaths, "left"), "Left", group);
    CNode* right = AddNode(new TestPrimitive(ptype::Image2D, &deaths, "right"), "Right", group);
    // A camera below the group stays where the scene leaves it.
    CNode* camera = AddNode(new COrthographicCameraPrimitive(), "Cam", group);
    const int32_t leftId = left->GetId();
    ASSERT_EQ(group->GetChildCount(), 3);
    ASSERT_TRUE(m_doc->SetSelectedNode(group));

    LogCapture log;
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_DELETE));
    EXPECT_FALSE(m_scene->ContainsNode(group));
    EXPECT_FALSE(m_scene->ContainsNode(left));
    EXPECT_FALSE(m_scene->ContainsNode(right));
    EXPECT_TRUE(deaths.Events().empty()) << "the delete event keeps the group and its children";
    ASSERT_EQ(History().Count(), 1);
    auto* event = dynamic_cast<CUndoDelNode*>(History().EventAt(0));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetName(), QStringLiteral("Deleted Group"));
    EXPECT_EQ(event->GetChildren().Nodes().size(), 3u);

    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_scene->ContainsNode(group));
    EXPECT_TRUE(m_scene->ContainsNode(left));
    EXPECT_TRUE(m_scene->ContainsNode(right));
    EXPECT_EQ(left->GetParent(), group);
    EXPECT_EQ(right->GetParent(), group);
    EXPECT_EQ(left->GetId(), leftId);
    EXPECT_FALSE(m_scene->ContainsNode(camera)) << "a camera below the node is left as it is";

    // Redone and then forgotten: the children go with the event.
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    m_doc->ClearUndoList(false);
    for (const char* gone : {"group deleted", "left deleted", "right deleted"})
        EXPECT_GE(deaths.IndexOf(gone), 0) << gone;
}

TEST_F(NodeUndoTest, TheDeleteEventLogsEachChildReferenceItTakesAndReleases)
{
    CNode* group = AddNode(new TestPrimitive(ptype::Group), "Group");
    AddNode(new TestPrimitive(ptype::Image2D), "Left", group);
    AddNode(new TestPrimitive(ptype::Image2D), "Right", group);
    // Each child is held by the scene and by its parent: the event's
    // reference is the third.
    LogCapture log;
    {
        CUndoDelNode event(group);
    }
    const std::vector<std::string> lines = log.Lines("Noderefs");
    auto count = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    for (const char* child : {"Left", "Right"}) {
        EXPECT_EQ(count(std::string("(") + child + ") AddRef(3) in CUndoDelNode::CUndoDelNode"), 1) << child;
        EXPECT_EQ(count(std::string("(") + child + ") Release(3) in CUndoDelNode::~CUndoDelNode"), 1) << child;
    }
    EXPECT_EQ(count("(Group) AddRef(2) in CUndoEvent::Node"), 1);
    EXPECT_EQ(count("(Group) Release(2) in CUndoEvent::Node"), 1);
}

TEST_F(NodeUndoTest, ADeletedChildComesBackIntoItsGroup)
{
    CNode* group = AddNode(new TestPrimitive(ptype::Group), "Group");
    CNode* child = AddNode(new TestPrimitive(ptype::Image2D), "Child", group);
    AddNode(new TestPrimitive(ptype::Image2D), "Sibling", group);
    ASSERT_TRUE(m_doc->SetSelectedNode(child));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_DELETE));
    EXPECT_FALSE(m_scene->ContainsNode(child));
    EXPECT_EQ(group->GetChildCount(), 1);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_scene->ContainsNode(child));
    EXPECT_EQ(child->GetParent(), group);
    EXPECT_EQ(group->GetChildCount(), 2);
}

TEST_F(NodeUndoTest, ATemplatesCharacterIsDeletedWithoutUndo)
{
    EventLog deaths;
    CNode* templ = AddNode(new TimelineTemplatePrimitive(true), "Template");
    CNode* character = AddNode(new TestPrimitive(ptype::Character3D, &deaths, "character"), "A", templ);
    ASSERT_TRUE(m_doc->SetSelectedNode(character));
    LogCapture log;
    EXPECT_EQ(m_doc->DeleteSelectedNodes(false), 1);
    EXPECT_FALSE(m_scene->ContainsNode(character));
    EXPECT_EQ(History().Count(), 0);
    EXPECT_GE(deaths.IndexOf("character deleted"), 0) << "the event is destroyed at once";
    EXPECT_EQ(log.Count("Main", "Deleting \"A\""), 0u);
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(NodeUndoTest, ANodePutBackUnderATemplateThatHidesItsChildrenIsNotAnnounced)
{
    for (bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "the template shows its children" : "the template hides its children");
        CNode* templ = AddNode(new TimelineTemplatePrimitive(shows), shows ? "Shown" : "Hidden");
        CNode* character = AddNode(new TestPrimitive(ptype::Character3D), "C", templ);
        CUndoAddNode event(character);
        TakeUpdates();
        ASSERT_TRUE(event.Undo());
        EXPECT_FALSE(m_scene->ContainsNode(character));
        EXPECT_EQ(TakeUpdates(), (Updates{{hint::kNodesLeft, character}}));
        ASSERT_TRUE(event.Redo());
        EXPECT_TRUE(m_scene->ContainsNode(character));
        EXPECT_EQ(character->GetParent(), templ);
        const Updates announced = shows ? Updates{{hint::kStructureChanged, character}} : Updates{};
        EXPECT_EQ(TakeUpdates(), announced);
    }
}

TEST_F(NodeUndoTest, ANodeTheSceneAddsIsRecordedAndCanBeUndoneAndRedone)
{
    // The scene's addition of a node that is not yet in it (a text window's
    // element nodes arrive this way).
    CNode* added = MakeNode(ptype::Image2D, QStringLiteral("Added"));
    added->AddRef();
    CNodeList list;
    list.Nodes().push_back(added);
    m_doc->SetModified(false);
    m_scene->ApplyNodeList(list, false, true);
    added->Release();
    ASSERT_TRUE(m_scene->ContainsNode(added));
    const int32_t id = added->GetId();
    ASSERT_EQ(HistoryNames(), std::vector<QString>{"Created Added"});
    EXPECT_EQ(History().EventAt(0)->GetKind(), CUndoEvent::kKindAddNode);
    EXPECT_TRUE(m_doc->IsModified());

    TakeUpdates();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_FALSE(m_scene->ContainsNode(added));
    EXPECT_EQ(TakeUpdates(), (Updates{{hint::kNodesLeft, added}}));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_TRUE(m_scene->ContainsNode(added));
    EXPECT_EQ(added->GetId(), id);
    EXPECT_EQ(m_doc->GetSelectedNode(), added);
    EXPECT_EQ(TakeUpdates(), (Updates{{hint::kStructureChanged, added}}));
    // The name is the one the node had when it was added.
    added->SetName("Renamed");
    History().EventAt(0)->UpdateName();
    EXPECT_EQ(History().EventAt(0)->GetName(), QStringLiteral("Created Added"));
}

TEST_F(NodeUndoTest, AnAddEventsFinishAddsANodeNotYetInTheScene)
{
    CNode* fresh = MakeNode(ptype::Image2D, QStringLiteral("Fresh"));
    auto* event = new CUndoAddNode(fresh);
    TakeUpdates();
    ASSERT_TRUE(event->Finish());
    m_doc->GetUndoList().Add(event);
    EXPECT_TRUE(m_scene->ContainsNode(fresh));
    EXPECT_EQ(TakeUpdates(), (Updates{{hint::kStructureChanged, fresh}}));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_FALSE(m_scene->ContainsNode(fresh));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_TRUE(m_scene->ContainsNode(fresh));
}

TEST_F(NodeUndoTest, ANodeLoadedWithAMessageIsRecordedUnlessItCannotBeRemoved)
{
    CNode* camera = AddNode(new COrthographicCameraPrimitive(), "Cam");
    camera->GetPrimitive()->SetRemovable(false);
    m_scene->OnNodeLoaded(m_doc.get(), camera);
    m_scene->OnNodeLoaded(m_doc.get(), m_nodes[2]);
    EXPECT_EQ(HistoryNames(), std::vector<QString>{"Created N2"});
    EXPECT_TRUE(m_scene->ContainsNode(m_nodes[2])) << "the record is not run";
    // A scene read on another thread leaves the history alone.
    std::thread reader([this] { m_scene->OnNodeLoaded(m_doc.get(), m_nodes[3]); });
    reader.join();
    EXPECT_EQ(History().Count(), 1);
}

TEST_F(NodeUndoTest, WithoutACurrentDocumentTheEventsChangeNothingAndTheDeleteRecordsNone)
{
    CUndoDelNode deleted(m_nodes[0]);
    CUndoAddNode added(m_nodes[1]);
    m_current.reset();
    EXPECT_FALSE(deleted.Redo());
    EXPECT_FALSE(added.Undo());
    EXPECT_FALSE(deleted.Undo());
    EXPECT_FALSE(added.Redo());
    EXPECT_EQ(SortedNodeNames(*m_scene), m_all);
    // The delete command still deletes, with nothing to take it back.
    SelectFirstAndThird();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_DELETE));
    EXPECT_EQ(SortedNodeNames(*m_scene), m_rest);
    EXPECT_EQ(History().Count(), 0);
}

TEST_F(NodeUndoTest, AnotherScenesNodeIsNotRemoved)
{
    CSceneGraph other(false);
    CNode* stranger = MakeNode(ptype::Image2D, QStringLiteral("Stranger"));
    ASSERT_GE(other.AddLink(stranger, nullptr, -1, false), 0);
    CUndoAddNode event(stranger);
    EXPECT_FALSE(event.Undo());
    EXPECT_TRUE(other.ContainsNode(stranger));
}

TEST_F(NodeUndoTest, AClearKeepsTheNodeEventsOfFlaggedObjects)
{
    m_nodes[2]->GetPrimitive()->SetFlagsWord(m_nodes[2]->GetPrimitive()->GetFlags() | CUndoEvent::kFlaggedPrimitiveBit);
    m_doc->SelectNode(m_nodes[2], true, false, false);
    ASSERT_TRUE(m_doc->SetSelectedNode(m_nodes[2]));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_DELETE));
    History().Add(new CUndoAddNode(m_nodes[4]));
    ASSERT_EQ(HistoryNames(), (std::vector<QString>{"Deleted N2", "Created N4"}));
    m_doc->ResetUndoList(CUndoEvent::kCategoryOrdinary | CUndoEvent::kCategoryBackground);
    EXPECT_EQ(HistoryNames(), std::vector<QString>{"Deleted N2"});
}

TEST_F(NodeUndoTest, ARunningTimerStopsWhenDeletedAndComesBackReset)
{
    auto* timer = new CClockTimer(CWindow2D::kTimerUp);
    CNode* node = AddNode(timer, "Timer 1");
    timer->Start(0.0);
    ASSERT_TRUE(timer->IsRunning());
    ASSERT_TRUE(m_doc->SetSelectedNode(node));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_DELETE));
    EXPECT_FALSE(timer->IsRunning());
    timer->Start(0.0);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_scene->ContainsNode(node));
    EXPECT_EQ(timer->GetClockFlags(), 0u);
}

} // namespace
} // namespace orvia::test
