// The canvas document's views by what they are: the all-scenes view hears of
// scene entries and node tree items, the timeline view gives its frame, a
// scene's new play state reaches the views on the user-interface thread, and
// a frame closes by the play-out mode and the save prompt.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/SceneEntriesView.h"
#include "document/ports/DocumentFrame.h"
#include "document/ports/TimelineFrameSource.h"
#include "gl/GLSelect.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "gl/CS.h"

#include <QStringList>

#include "support/AnsweringPresenter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvia::test {
namespace {

class KindFrame : public IDocumentFrame
{
public:
    explicit KindFrame(bool sceneFrame) : m_sceneFrame(sceneFrame) {}
    bool IsSceneFrame() const override { return m_sceneFrame; }

private:
    bool m_sceneFrame;
};

class FramedView : public IDocumentView
{
public:
    explicit FramedView(IDocumentFrame* frame = nullptr) : m_frame(frame) {}
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    IDocumentFrame* GetParentFrame() const override { return m_frame; }
    void OnPlayStateApplied() override { ++playStates; }
    int playStates = 0;

private:
    IDocumentFrame* m_frame;
};

class NotedAllScenesView : public IAllScenesView
{
public:
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    void RefreshSceneEntry(CSceneGraph& scene) override { entries.push_back(&scene); }
    void UpdateSceneTreeItem(CNode& node) override { items.push_back(&node); }
    orvia::CPlayItem* GetSelectedScene() const override { return nullptr; }
    bool ChooseScene(orvia::CPlayItem&) override { return false; }
    std::vector<CSceneGraph*> entries;
    std::vector<CNode*> items;
};

class FramedTimelineView : public ITimelineView
{
public:
    explicit FramedTimelineView(IDocumentFrame* frame) : m_frame(frame) {}
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    IDocumentFrame* GetParentFrame() const override { return m_frame; }

private:
    IDocumentFrame* m_frame;
};

class ContextCanvasView : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
    bool MakeContextCurrent() override
    {
        ++asked;
        return answer;
    }
    bool answer = false;
    int asked = 0;
};

class PlayoutFrame : public MessageFrameDefaults
{
public:
    bool IsPlayoutMode() const override { return playout; }
    bool playout = false;
};

class DocumentViewKindsTest : public CanvasDocumentTest
{
};

TEST_F(DocumentViewKindsTest, TheAllScenesViewHearsOfEntriesAndTreeItemsOnTheUserInterfaceThread)
{
    ISceneDocument& asScenesDocument = *m_doc;
    // Without an all-scenes view nobody is told.
    EXPECT_EQ(m_doc->GetAllScenesView(), nullptr);
    asScenesDocument.RefreshSceneEntry(*m_scene);
    m_doc->UpdateSceneTreeItem(m_nodes[1]);

    NotedAllScenesView first;
    NotedAllScenesView second;
    m_doc->AddView(&first);
    m_doc->AddView(&second);
    EXPECT_EQ(m_doc->GetAllScenesView(), &first);
    EXPECT_EQ(m_doc->FindView<IDocumentView>(), &m_view) << "every view is a document view";

    asScenesDocument.RefreshSceneEntry(*m_scene);
    m_doc->UpdateSceneTreeItem(m_nodes[1]);
    m_doc->UpdateSceneTreeItem(nullptr);
    EXPECT_EQ(first.entries, std::vector<CSceneGraph*>{m_scene.get()});
    EXPECT_EQ(first.items, std::vector<CNode*>{m_nodes[1]});
    EXPECT_TRUE(second.entries.empty());

    // From another thread the refresh is dropped, like a hint.
    std::thread other([&] { asScenesDocument.RefreshSceneEntry(*m_scene); });
    other.join();
    EXPECT_EQ(first.entries.size(), 1u);
    m_doc->RemoveView(&first);
    m_doc->RemoveView(&second);
}

TEST_F(DocumentViewKindsTest, TheTimelineFrameIsTheFrameOfTheFirstTimelineView)
{
    EXPECT_EQ(m_doc->GetTimelineFrame(), nullptr);
    KindFrame canvasFrame(false);
    KindFrame timelineFrame(false);
    FramedView canvas(&canvasFrame);
    FramedTimelineView timeline(&timelineFrame);
    m_doc->AddView(&canvas);
    EXPECT_EQ(m_doc->GetTimelineFrame(), nullptr) << "a view of another kind is no timeline";
    m_doc->AddView(&timeline);
    EXPECT_EQ(m_doc->GetTimelineFrame(), &timelineFrame);
    m_doc->RemoveView(&timeline);
    m_doc->RemoveView(&canvas);
}

TEST_F(DocumentViewKindsTest, TheGLMadeCurrentIsTheCanvasViewsOrTheHostDrivers)
{
    EXPECT_EQ(m_doc->MakeGLCurrent(true), nullptr) << "no canvas view";
    ContextCanvasView canvas;
    m_doc->AddView(&canvas);
    EXPECT_EQ(m_doc->MakeGLCurrent(false), GL(ContextTypeWin));
    EXPECT_EQ(canvas.asked, 0) << "the host driver's GL leaves the canvas view alone";
    EXPECT_EQ(m_doc->MakeGLCurrent(true), nullptr) << "a context that cannot be made current";
    canvas.answer = true;
    EXPECT_EQ(m_doc->MakeGLCurrent(true), GL(ContextTypeThread));
    EXPECT_EQ(canvas.asked, 2);
    m_doc->RemoveView(&canvas);
}

TEST_F(DocumentViewKindsTest, ANewPlayStateReachesTheViewsOnTheUserInterfaceThread)
{
    FramedView playout;
    m_doc->AddView(&playout);
    std::thread player([this] { static_cast<ISceneDocument&>(*m_doc).PostPlayStateApplied(*m_scene); });
    player.join();
    EXPECT_EQ(playout.playStates, 0) << "posted, not told on the posting thread";
    ASSERT_TRUE(WaitPumping([&] { return playout.playStates > 0; }, 2000));
    EXPECT_EQ(playout.playStates, 1);

    // A play item of a scene of the document commits its new play state.
    CSceneElements item(std::make_unique<CSceneGraph>(false, m_doc.get()), CS(), CS(), nullptr);
    item.CommitRequest(0x4);
    item.SetPlayState(0, false);
    item.ApplyPendingState();
    ASSERT_TRUE(WaitPumping([&] { return playout.playStates > 1; }, 2000));
    EXPECT_EQ(playout.playStates, 2);
    m_doc->RemoveView(&playout);
}

TEST_F(DocumentViewKindsTest, AFrameClosesByThePlayoutModeAndTheSavePrompt)
{
    PlayoutFrame mainFrame;
    ScopedService<IMessageFrame> frameService(&mainFrame);
    auto answers = std::make_shared<AnsweringPresenter>(IDNO);
    const bool wasSuppressed = orvia::ServiceOrDefault<PromptService>().IsSuppressed();
    const bool wasHeadless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
    orvia::ServiceOrDefault<PromptService>().SetSuppressed(false);
    orvia::ServiceOrDefault<PromptService>().SetHeadless(false);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);

    KindFrame sceneFrame(true);
    KindFrame canvasFrame(false);
    FramedView inSceneFrame(&sceneFrame);
    FramedView inCanvasFrame(&canvasFrame);
    struct Case
    {
        const char* label;
        KindFrame* closing;
        bool playout;
        bool otherFrame;
        bool modified;
        int32_t answer;
        bool closes;
        bool asked;
    };
    const Case cases[] = {
        {"scene frame in play-out mode", &sceneFrame, true, true, true, IDNO, false, false},
        {"scene frame otherwise", &sceneFrame, false, true, true, IDNO, true, false},
        {"canvas frame in play-out mode, another frame open", &canvasFrame, true, true, true, IDNO, true, false},
        {"last frame, unmodified", &canvasFrame, false, false, false, IDCANCEL, true, false},
        {"last frame, not saved", &canvasFrame, false, false, true, IDNO, true, true},
        {"last frame, cancelled", &canvasFrame, true, false, true, IDCANCEL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_doc->AddView(c.closing == &sceneFrame ? &inSceneFrame : &inCanvasFrame);
        if (c.otherFrame)
            m_doc->AddView(c.closing == &sceneFrame ? &inCanvasFrame : &inSceneFrame);
        mainFrame.playout = c.playout;
        m_doc->SetModified(c.modified);
        answers->answer = c.answer;
        answers->texts.clear();
        EXPECT_EQ(m_doc->CanCloseFrame(*c.closing), c.closes);
        EXPECT_EQ(answers->texts.size(), c.asked ? 1 : 0);
        m_doc->RemoveView(&inSceneFrame);
        m_doc->RemoveView(&inCanvasFrame);
    }

    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
    orvia::ServiceOrDefault<PromptService>().SetSuppressed(wasSuppressed);
    orvia::ServiceOrDefault<PromptService>().SetHeadless(wasHeadless);
}

} // namespace
} // namespace orvia::test
