// Cut, Delete, Delete objects and Close reached through the canvas
// document's command table on a scene with nodes.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/MemorySceneClipboard.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/DocumentOwner.h"
#include "document/ports/SceneClipboard.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/AnsweringPresenter.h"

#include <algorithm>
#include <optional>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

std::vector<std::string> SceneNodeNames(CSceneGraph& scene)
{
    std::vector<std::string> names;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        names.push_back(node->GetName());
    return names;
}

class NotedCommandLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// The canvas view, focused or not, taking the Delete key when focused.
class FocusedCanvasView : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
    bool HasKeyboardFocus() const override { return focused; }
    bool OnDeleteKey() override
    {
        ++deleteKeys;
        return true;
    }
    bool focused = false;
    int deleteKeys = 0;
};

class PlayoutModeFrame : public MessageFrameDefaults
{
public:
    bool IsPlayoutMode() const override { return true; }
};

class CutDeleteCommandsTest : public CanvasDocumentTest
{
protected:
    void SelectFirstAndThird()
    {
        ASSERT_TRUE(m_doc->SetSelectedNode(m_nodes[1]));
        m_doc->SetCurrentNode(m_nodes[1]);
        m_doc->SelectNode(m_nodes[3], false, true, false);
        ASSERT_EQ(m_scene->GetTimelineNodeCount(), 2);
    }
    const std::vector<std::string> m_all{"N0", "N1", "N2", "N3", "N4"};
    const std::vector<std::string> m_rest{"N0", "N2", "N4"};
    MemorySceneClipboard m_clipboard;
    ScopedService<ISceneClipboard> m_clipboardService{&m_clipboard};
    NotedCommandLines m_macros;
    ScopedService<IMacroRecorder> m_macroService{&m_macros};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(CutDeleteCommandsTest, DeleteTakesTheSelectedNodesOutUnlessTheScenePlaysOrTheFrameIsInPlayout)
{
    struct Case
    {
        const char* what;
        uint32_t command;
        bool playing;
        bool playout;
        bool viewFocused;
        bool deleted;
        QStringList lines;
        int deleteKeys;
    };
    const Case cases[] = {
        {"Delete", ID_EDIT_DELETE, false, false, false, true, {}, 0},
        {"Delete objects",
         ID_DELETE_OBJECTS,
         false,
         false,
         false,
         true,
         {"ActiveCanvas.Selection.Execute(\"Delete\")\r\n"},
         0},
        {"Delete while the scene plays", ID_EDIT_DELETE, true, false, false, false, {}, 0},
        {"Delete objects while the scene plays",
         ID_DELETE_OBJECTS,
         true,
         false,
         false,
         false,
         {"ActiveCanvas.Selection.Execute(\"Delete\")\r\n"},
         0},
        {"Delete objects in play-out mode", ID_DELETE_OBJECTS, false, true, false, false, {}, 0},
        {"Delete with the canvas view focused is its Delete key", ID_EDIT_DELETE, false, false, true, false, {}, 1},
        {"Delete objects with the canvas view focused",
         ID_DELETE_OBJECTS,
         false,
         false,
         true,
         true,
         {"ActiveCanvas.Selection.Execute(\"Delete\")\r\n"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document on a fresh scene for each case.
        TearDown();
        m_nodes.clear();
        SetUp();
        FocusedCanvasView view;
        view.focused = c.viewFocused;
        m_doc->AddView(&view);
        PlayoutModeFrame playout;
        std::optional<ScopedService<IMessageFrame>> frame;
        if (c.playout)
            frame.emplace(&playout);
        SelectFirstAndThird();
        m_scene->SetPlayStateWord(c.playing ? 0x4u : 0u);
        m_macros.lines.clear();
        ASSERT_TRUE(m_doc->OnCommand(c.command));
        EXPECT_EQ(SceneNodeNames(*m_scene), c.deleted ? m_rest : m_all);
        // After a delete the last node is selected.
        EXPECT_EQ(m_doc->GetSelectedNode(), c.deleted ? m_nodes[4] : m_nodes[3]);
        EXPECT_EQ(m_doc->IsModified(), c.deleted);
        EXPECT_EQ(m_macros.lines, c.lines);
        EXPECT_EQ(view.deleteKeys, c.deleteKeys);
        m_scene->SetPlayStateWord(0);
        m_doc->RemoveView(&view);
    }
}

TEST_F(CutDeleteCommandsTest, CutCopiesTheSelectedNodesThenDeletesThemAndPasteBringsThemBack)
{
    SelectFirstAndThird();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    EXPECT_FALSE(m_clipboard.nodes.empty());
    EXPECT_EQ(SceneNodeNames(*m_scene), m_rest);
    EXPECT_EQ(m_macros.lines, QStringList{"ActiveCanvas.Selection.Execute(\"Cut\")\r\n"});
    // What the cut took is what the clipboard gives back.
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    std::vector<std::string> names = SceneNodeNames(*m_scene);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, m_all);
}

TEST_F(CutDeleteCommandsTest, CutWhileTheScenePlaysCopiesButKeepsTheNodes)
{
    SelectFirstAndThird();
    m_scene->SetPlayStateWord(0x4u);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    m_scene->SetPlayStateWord(0);
    EXPECT_FALSE(m_clipboard.nodes.empty());
    EXPECT_EQ(SceneNodeNames(*m_scene), m_all);
}

TEST_F(CutDeleteCommandsTest, CutDoesNothingInPlayoutModeOrWithoutACurrentNode)
{
    {
        SelectFirstAndThird();
        PlayoutModeFrame playout;
        ScopedService<IMessageFrame> frame(&playout);
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    }
    m_doc->SetCurrentNode(nullptr);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    EXPECT_TRUE(m_clipboard.nodes.empty());
    EXPECT_EQ(SceneNodeNames(*m_scene), m_all);
    EXPECT_TRUE(m_macros.lines.isEmpty());
}

TEST_F(CutDeleteCommandsTest, ACameraInTheSelectionStaysAndTheCountLeavesItOut)
{
    auto* camera = new CNode(new COrthographicCameraPrimitive(), m_scene.get(), true);
    camera->SetName("Camera");
    ASSERT_GE(m_scene->AddLink(camera, nullptr, -1, false), 0);
    SelectFirstAndThird();
    m_doc->SelectNode(camera, false, true, false);
    EXPECT_EQ(m_doc->DeleteSelectedNodes(false), 2);
    EXPECT_EQ(SceneNodeNames(*m_scene), (std::vector<std::string>{"N0", "N2", "N4", "Camera"}));
    EXPECT_TRUE(m_scene->ContainsNode(camera));
    // The camera alone selected: nothing is deleted.
    ASSERT_TRUE(m_doc->SetSelectedNode(camera));
    EXPECT_EQ(m_doc->DeleteSelectedNodes(false), 0);
    EXPECT_TRUE(m_scene->ContainsNode(camera));
}

// The scene's transitions made by the document's own manager.
class TransitionDeleteTest : public CutDeleteCommandsTest
{
protected:
    CTransformEventsFactory m_transitionFactory;
    ScopedService<ITransformEventsFactory> m_transitionService{&m_transitionFactory};
};

TEST_F(TransitionDeleteTest, OutsideThePlayTransitionOnlyTheActiveTransitionLeavesTheNodes)
{
    const QString in = QStringLiteral("In");
    for (CNode* node : {m_nodes[1], m_nodes[3]})
        ASSERT_TRUE(node->AddTransformation(in, true, nullptr, -1));
    ASSERT_GT(m_nodes[1]->GetTransformationCount(), 1);
    m_scene->SetActiveTransformName(in);
    ASSERT_NE(m_scene->GetTransformSetName(), in);
    SelectFirstAndThird();
    m_doc->SelectNode(m_nodes[2], false, true, false);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_DELETE));
    // Every node stays; the two of the transition lose it, the third (not
    // in the transition) keeps what it had.
    EXPECT_EQ(SceneNodeNames(*m_scene), m_all);
    EXPECT_FALSE(m_nodes[1]->HasTransformation(in));
    EXPECT_FALSE(m_nodes[3]->HasTransformation(in));
    EXPECT_EQ(m_nodes[2]->GetTransformationCount(), 1);
}

// ---------------------------------------------------------------------------
// Close

class NotedDocumentOwner : public IDocumentOwner
{
public:
    void CloseDocument(CTimelineDoc& document) override { closed.push_back(&document); }
    std::vector<CTimelineDoc*> closed;
};

class CloseCommandTest : public CanvasDocumentTest
{
protected:
    void SetUp() override
    {
        CanvasDocumentTest::SetUp();
        m_wasSuppressed = orvia::ServiceOrDefault<PromptService>().IsSuppressed();
        m_wasHeadless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
        orvia::ServiceOrDefault<PromptService>().SetSuppressed(false);
        orvia::ServiceOrDefault<PromptService>().SetHeadless(false);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(m_answer);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        orvia::ServiceOrDefault<PromptService>().SetSuppressed(m_wasSuppressed);
        orvia::ServiceOrDefault<PromptService>().SetHeadless(m_wasHeadless);
        CanvasDocumentTest::TearDown();
    }
    std::shared_ptr<AnsweringPresenter> m_answer = std::make_shared<AnsweringPresenter>(IDNO);
    bool m_wasSuppressed = false;
    bool m_wasHeadless = false;
};

TEST_F(CloseCommandTest, CloseRunsTheClosePromptThenTheOwnerClosesTheDocument)
{
    struct Case
    {
        const char* what;
        bool owner;
        bool modified;
        int32_t answer;
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"unmodified", true, false, IDCANCEL, false, true},
        {"modified, not saved", true, true, IDNO, true, true},
        {"modified, cancelled", true, true, IDCANCEL, true, false},
        {"no owner", false, true, IDNO, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotedDocumentOwner owner;
        std::optional<ScopedService<IDocumentOwner>> ownerService;
        if (c.owner)
            ownerService.emplace(&owner);
        m_doc->SetModified(c.modified);
        m_answer->answer = c.answer;
        m_answer->texts.clear();
        ASSERT_TRUE(m_doc->OnCommand(ID_FILE_CLOSE));
        EXPECT_EQ(m_answer->texts, c.asked ? QStringList{"Save changes to Untitled?"} : QStringList{});
        EXPECT_EQ(owner.closed, c.closed ? std::vector<CTimelineDoc*>{m_doc.get()} : std::vector<CTimelineDoc*>{});
        EXPECT_EQ(m_doc->IsModified(), c.modified);
    }
}

} // namespace
} // namespace orvia::test
