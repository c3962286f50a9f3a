// A frame buffer's scene frames: a scene enabled at the frame it plays at
// (logged for a message on output), the current frame published for the
// scenes, the preview frame on the current output only, the main frame told
// of every status and error text, and the canvas message drawn into the
// buffer's own canvas view.

#include "output/FakeFrameTarget.h"
#include "output/EglTestSupport.h"
#include "gl/PBufferContext.h"
#include "output/FrameBufferManager.h"
#include "output/ViewAngle.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputStatusRefresh.h"
#include "output/ports/PlayTimedEvents.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

// A canvas message of `length` frames on `fb`.
CPlayItem* SceneFramesMessage(CFrameBuffer& fb, int32_t length)
{
    CPlayItem* item = orvia::test::NewPlayItem();
    CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
    node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
    item->GetScene()->AddLink(node, nullptr, -1, false);
    EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    return item;
}

class SceneFramesRefresh : public orvia::IOutputStatusRefresh
{
public:
    void PostStatusRefresh(bool statusText) override { posts.push_back(statusText); }
    std::vector<bool> posts;
};

// The document as the preview frame reaches it.
class SceneFramesDocument : public orvia::IOutputDocument
{
public:
    void UpdateAllViews(uint32_t, CPlayItem*) override {}
    void ClearTextEditingPage() override {}
    void OnSceneClearing(CPlayItem*) override {}
    void OnSceneCleared(int32_t, CSceneGraph*) override {}
    void SetActiveScene(const QString&, CPlayItem*) override {}
    void ShowScene(CPlayItem*) override {}
    void SetModifiedFlag(bool) override {}
    void ShowTimelineFrame(int32_t frame) override { timelineFrames.push_back(frame); }
    void ClearUndoList() override {}
    void NotifyViews(uint32_t, CSceneGraph*, CNode*) override {}
    void TakeCanvasStandard(const CS&) override {}
    void TakeMessagePath(const QString&) override {}
    void SetAnimationLength(int32_t) override {}
    bool HasCanvasView() override { return true; }
    std::vector<int32_t> timelineFrames;
};

// The owner of the outputs: its current output is number `current`.
class SceneFramesOwner : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return 1; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    orvia::IOutputDocument* GetOutputDocument() const override { return document; }
    void StopAll() override {}
    void DeleteAll() override {}
    int32_t current = 0;
    orvia::IOutputDocument* document = nullptr;
};

class OwnedSceneFramesOutput : public CFrameBuffer
{
public:
    explicit OwnedSceneFramesOutput(orvia::IFrameBufferManager* manager) : CFrameBuffer(manager) {}
    ~OwnedSceneFramesOutput() override { StopPlayThreads(); }
};

// A canvas view over the test's own context: whether it may be made
// current, the frames it showed and whether the pair was set while drawing.
class SceneFramesView : public orvia::IOutputCanvasView, public orvia::ITransportView
{
public:
    void UpdateTransportState() override { ++transportUpdates; }
    std::atomic<int> transportUpdates{0};
    explicit SceneFramesView(CFrameBuffer& fb) : m_fb(fb) {}
    bool MakeCurrent(bool) override { return usable; }
    void BeginFrame() override {}
    void PresentFrame(int32_t frame) override
    {
        presented.push_back(frame);
        steps.push_back("present " + std::to_string(frame));
        pendingWhilePresenting = m_fb.IsPlaying();
        cueWhilePresenting = m_fb.GetCueFrame();
    }
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override { ++invalidated; }
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    void HideCaret() override { steps.emplace_back("hide caret"); }
    void RestoreCaret() override { steps.emplace_back("restore caret"); }
    void UpdateFollowingPrimitives(CSceneGraph&) override { steps.emplace_back("follow"); }
    void DrawViewAngle(uint32_t angle) override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        steps.push_back("angle " + std::to_string(angle) + " at " + std::to_string(viewport[0]) + "," +
                        std::to_string(viewport[1]) + " " + std::to_string(viewport[2]) + "x" +
                        std::to_string(viewport[3]));
    }
    void DrawWindowOverlays(CSceneGraph&, int32_t frame, bool afterSwap) override
    {
        steps.push_back(std::string(afterSwap ? "post" : "pre") + " overlays " + std::to_string(frame));
    }
    void ResetCameraChanged() override { steps.emplace_back("camera reset"); }
    bool usable = true;
    std::vector<std::string> steps;
    bool pendingWhilePresenting = false;
    int32_t cueWhilePresenting = -1;
    std::vector<int32_t> presented;
    std::atomic<int> invalidated{0};

private:
    CFrameBuffer& m_fb;
};

class SceneFrames : public orvia::test::SceneTest
{
protected:
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(SceneFrames, AMessageOnOutputIsEnabledWithALogLineAndNoMessageEnablesNothing)
{
    orvia::test::LogCapture log;
    orvia::test::RecordingFrameBuffer fb;
    EXPECT_FALSE(fb.EnableScene(CFrameBuffer::kEnableSoftwarePlay, 1, nullptr)) << "no message";
    CPlayItem* item = SceneFramesMessage(fb, 20);
    item->SetTitle(QStringLiteral("Lower third"));
    EXPECT_TRUE(fb.EnableScene(CFrameBuffer::kEnableSoftwarePlay, 1, nullptr));
    EXPECT_EQ(log.Count("Scene", "Enable Scene (Lower third) (type=77)"), 0u) << "a canvas message";
    item->SetRingBufferState(1);
    EXPECT_TRUE(fb.EnableScene(CFrameBuffer::kEnableForOutput, 1, item));
    EXPECT_TRUE(fb.EnableScene(CFrameBuffer::kEnableSoftwarePlay, 1, nullptr));
    EXPECT_EQ(log.Count("Scene", "Enable Scene (Lower third) (type=40)"), 1u);
    EXPECT_EQ(log.Count("Scene", "Enable Scene (Lower third) (type=77)"), 1u);
}

TEST_F(SceneFrames, TheRootBuffersCurrentFrameIsPublishedForTheScene)
{
    orvia::test::RecordingFrameBuffer fb;
    CFrameBuffer::SetGlobalCurrentFrame(3);
    fb.SetCurrentFrame(17);
    EXPECT_FALSE(fb.ApplyFrameToScene(nullptr)) << "no message";
    EXPECT_EQ(CFrameBuffer::GetGlobalCurrentFrame(), 3);
    SceneFramesMessage(fb, 20);
    EXPECT_TRUE(fb.ApplyFrameToScene(nullptr));
    EXPECT_EQ(CFrameBuffer::GetGlobalCurrentFrame(), 17);
    CFrameBuffer::SetGlobalCurrentFrame(0);
}

// The preview frame (the message's "Preview Frame", its length without one,
// CSceneGraph::GetPreviewFrame): only the current output moves there, and the
// document's timeline hears of it when asked.
TEST_F(SceneFrames, ThePreviewFrameMovesOnlyTheCurrentOutput)
{
    struct Case
    {
        bool current;
        bool on;
        bool notify;
        int32_t frame;
        std::vector<int32_t> told;
    };
    const Case cases[] = {
        {true, true, true, 49, {49}},
        {true, true, false, 49, {}},
        {false, true, true, 5, {}},
        {true, false, true, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << c.on << c.notify);
        SceneFramesDocument document;
        SceneFramesOwner owner;
        owner.document = &document;
        OwnedSceneFramesOutput fb(&owner);
        owner.current = c.current ? fb.GetNumber() : fb.GetNumber() + 1;
        SceneFramesView view(fb);
        fb.SetCanvasView(&view);
        SceneFramesMessage(fb, 50);
        fb.SetCurrentFrame(5);
        fb.ShowPreviewFrame(c.on, c.notify);
        EXPECT_EQ(fb.GetRestart(), c.on);
        EXPECT_EQ(fb.GetCurrentFrame(), c.frame);
        EXPECT_EQ(document.timelineFrames, c.told);
        EXPECT_EQ(view.invalidated.load(), c.frame != 5 ? 1 : 0);
        fb.SetCanvasView(nullptr);
    }
}

TEST_F(SceneFrames, EveryStatusAndErrorTextIsRefreshedOnTheMainFrame)
{
    SceneFramesRefresh refresh;
    orvia::ScopedService<orvia::IOutputStatusRefresh> installed(&refresh);
    orvia::test::RecordingFrameBuffer fb;
    fb.ShowStatus(QStringLiteral("Paused for Keypress"));
    EXPECT_EQ(refresh.posts, (std::vector<bool>{true}));
    fb.SetStatusText(QString());
    EXPECT_EQ(refresh.posts, (std::vector<bool>{true, true, true}));
    fb.SetErrorMessage(QStringLiteral("PRELOAD FAILED ON FB0 (5 frames)!"));
    EXPECT_EQ(refresh.posts, (std::vector<bool>{true, true, true, false}));
}

TEST_F(SceneFrames, TheViewIsNotDrawnWithoutAViewAMessageOrAContext)
{
    orvia::test::RecordingFrameBuffer fb;
    EXPECT_FALSE(fb.DrawToView(CFrameBuffer::kDrawPreparation)) << "no view";
    SceneFramesView view(fb);
    fb.SetCanvasView(&view);
    EXPECT_FALSE(fb.DrawToView(CFrameBuffer::kDrawPreparation)) << "no message";
    SceneFramesMessage(fb, 10);
    view.usable = false;
    EXPECT_FALSE(fb.DrawToView(CFrameBuffer::kDrawPreparation)) << "no context";
    EXPECT_FALSE(fb.IsPlaying()) << "the play-state pair is clear again";
    EXPECT_TRUE(view.presented.empty());
    fb.SetCanvasView(nullptr);
}

class SceneFramesDrawing : public orvia::test::EglFixture
{
protected:
    orvia::test::ListTransformEventsScope m_scope;
};

// The view's drawing clears colour and depth (depth only with flag 1),
// shows the frame (a flush only with flag 2) and holds the play-state pair
// with the cue at the current frame only for a preparation drawing.
TEST_F(SceneFramesDrawing, TheCanvasMessageIsDrawnIntoTheViewByItsFlags)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    struct Case
    {
        uint32_t flags;
        bool cleared;
        bool presented;
        bool pending;
    };
    const Case cases[] = {
        {0, true, true, false},
        {CFrameBuffer::kDrawDepthOnly, false, true, false},
        {CFrameBuffer::kDrawFlushOnly, true, false, false},
        {CFrameBuffer::kDrawPreparation | CFrameBuffer::kDrawDepthWrites, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        orvia::test::RecordingFrameBuffer fb;
        SceneFramesView view(fb);
        fb.SetCanvasView(&view);
        SceneFramesMessage(fb, 10);
        fb.SetCurrentFrame(6);
        glViewport(0, 0, 64, 64);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(fb.DrawToView(c.flags));
        uint8_t pixel[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0] == 255 && pixel[1] == 0, c.cleared);
        EXPECT_EQ(!view.presented.empty(), c.presented);
        if (c.presented) {
            EXPECT_EQ(view.presented, (std::vector<int32_t>{6}));
            EXPECT_EQ(view.pendingWhilePresenting, c.pending);
            if (c.pending) {
                EXPECT_EQ(view.cueWhilePresenting, 6);
            }
        }
        EXPECT_FALSE(fb.IsPlaying());
        fb.SetCanvasView(nullptr);
    }
}

// The drawing's own passes in their order: the caret hidden, the view's
// following primitives updated, each view angle drawn in its viewport (four
// in four-view mode), the window overlays before the swap only for the
// single view at angle 0 and after it always, the caret restored; a
// preparation drawing skips the angles, the overlays and the caret's return.
TEST_F(SceneFramesDrawing, TheViewsPassesAndOverlaysFollowTheViewMode)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    struct Case
    {
        uint32_t flags;
        bool fourViews;
        uint32_t angle;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {0, false, 0,
         {"hide caret", "follow", "angle 0 at 0,0 64x64", "pre overlays 6", "present 6", "camera reset",
          "post overlays 6", "restore caret"}},
        {0, false, 2,
         {"hide caret", "follow", "angle 2 at 32,0 32x32", "present 6", "camera reset", "post overlays 6",
          "restore caret"}},
        {CFrameBuffer::kDrawFlushOnly, true, 0,
         {"hide caret", "follow", "angle 0 at 0,0 64x64", "angle 1 at 0,32 32x32", "angle 2 at 32,0 32x32",
          "angle 3 at 32,32 32x32", "camera reset", "post overlays 6", "restore caret"}},
        {CFrameBuffer::kDrawPreparation, true, 0, {"hide caret", "follow", "present 6", "camera reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flags << c.fourViews << c.angle);
        orvia::test::RecordingFrameBuffer fb;
        fb.GetViewAngle(0).SetViewport(0, 0, 64, 64);
        fb.GetViewAngle(1).SetViewport(0, 32, 32, 32);
        fb.GetViewAngle(2).SetViewport(32, 0, 32, 32);
        fb.GetViewAngle(3).SetViewport(32, 32, 32, 32);
        fb.SetFourViewMode(c.fourViews);
        fb.SetCurrentViewAngle(c.angle);
        SceneFramesView view(fb);
        fb.SetCanvasView(&view);
        SceneFramesMessage(fb, 10);
        fb.SetCurrentFrame(6);
        ASSERT_TRUE(fb.DrawToView(c.flags));
        EXPECT_EQ(view.steps, c.steps);
        fb.SetCanvasView(nullptr);
    }
}

// Timed-event maps that note the scenes loaded into them.
class SceneFramesTimedEvents : public orvia::ITimedEventMapFactory
{
public:
    class Map : public orvia::ITimedEventMap
    {
    public:
        explicit Map(SceneFramesTimedEvents& owner) : m_owner(owner) {}
        bool Load(CSceneGraph& scene) override
        {
            m_owner.loaded.push_back(&scene);
            return m_owner.loads;
        }
        void ScaleTimes(int32_t, double) override {}

    private:
        SceneFramesTimedEvents& m_owner;
    };
    std::unique_ptr<orvia::ITimedEventMap> Create() override
    {
        ++made;
        return std::make_unique<Map>(*this);
    }
    int made = 0;
    bool loads = true;
    std::vector<CSceneGraph*> loaded;
};

// A software play that ends after its first frame.
class OneFrameSoftwareOutput : public orvia::test::RecordingFrameBuffer
{
public:
    uint32_t GetPlayCaps() const override { return 0; }
    int32_t ReplacedFrame(int32_t, bool, const std::vector<CPlayItem*>*) { return kOutputFrameEnded; }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return true; }
};

// Each software play loads the canvas message's timed events into the
// buffer's map, made once; without a maker there is no map.
TEST_F(SceneFrames, EachSoftwarePlayLoadsTheMessagesTimedEvents)
{
    OneFrameSoftwareOutput fb;
    CPlayItem* item = SceneFramesMessage(fb, 5);
    EXPECT_FALSE(fb.BuildTimedEventMap()) << "no maker";
    EXPECT_FALSE(fb.HasTimedEventMap());

    SceneFramesTimedEvents maker;
    orvia::ScopedService<orvia::ITimedEventMapFactory> installed(&maker);
    for (int play = 0; play < 2; ++play) {
        ASSERT_TRUE(fb.Play(false, -1));
        ASSERT_TRUE(orvia::test::WaitUntil([&] { return !fb.IsPlaying() && !fb.IsOutputPlayThreadBusy(); }));
    }
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(maker.loaded, (std::vector<CSceneGraph*>{item->GetScene(), item->GetScene()}));
    EXPECT_TRUE(fb.HasTimedEventMap());
    maker.loads = false;
    EXPECT_FALSE(fb.BuildTimedEventMap()) << "the events could not be read";
    fb.ReleaseTimedEventMap();
    EXPECT_FALSE(fb.HasTimedEventMap());
}

// A back-end with a render context of its own: it notes the frames it was
// asked for and whether its context was current on the play thread then.
class OwnContextOutput : public orvia::test::RecordingFrameBuffer
{
public:
    explicit OwnContextOutput(CPBufferContext* context) : m_context(context) {}
    ~OwnContextOutput() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return 0; }
    CPBufferContext* GetRenderContext(bool) override { return m_context; }
    int32_t ReplacedFrame(int32_t frame, bool, const std::vector<CPlayItem*>*)
    {
        ++rendered;
        currentWhileRendering = m_context->IsCurrent();
        return frame >= 2 ? kOutputFrameEnded : 0;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return true; }
    std::atomic<int> rendered{0};
    std::atomic<bool> currentWhileRendering{false};

private:
    CPBufferContext* m_context;
};

// A back-end plays in its own render context, made current on the play
// thread and released after it; one without its drawing surface, or
// without a board to play to, plays nothing and is not left running. A
// buffer without a context of its own (board -1) plays as before.
TEST_F(SceneFramesDrawing, APlayRunsInTheBackEndsOwnContextWhenItHasABoard)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    const CS standard(64, 36, 1, 1, 0, 0, 50.0f);
    struct Case
    {
        bool created;
        int32_t board;
        int rendered;
    };
    const Case cases[] = {{true, 0, 3}, {true, -1, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "created " << c.created << " board " << c.board);
        CPBufferContext context(standard, nullptr, false, 0);
        if (c.created) {
            ASSERT_TRUE(context.CreatePbuffer(nullptr));
        }
        OwnContextOutput fb(&context);
        fb.SetBoardNum(c.board);
        SceneFramesMessage(fb, 5);
        ASSERT_TRUE(fb.Play(false, -1));
        ASSERT_TRUE(orvia::test::WaitUntil([&] { return !fb.IsPlaying() && !fb.IsOutputPlayThreadBusy(); }));
        EXPECT_EQ(fb.rendered.load(), c.rendered);
        EXPECT_EQ(fb.currentWhileRendering.load(), c.rendered > 0);
        EXPECT_FALSE(fb.IsRunning());
    }
    ASSERT_TRUE(m_context->MakeCurrent());
    OwnContextOutput plain(nullptr);
    EXPECT_EQ(plain.GetBoardNum(), -1);
    EXPECT_TRUE(plain.IsPlayContextUsable());
    EXPECT_TRUE(plain.BeginPlayContext()) << "no context of its own: it plays in the current one";
}

// An output whose own render context has no drawing surface.
class SurfacelessOutput : public orvia::test::TimedOutput
{
public:
    SurfacelessOutput()
        : TimedOutput(orvia::test::kStandard720p, {50, 1}, 3), m_context(CS(64, 36, 1, 1, 0, 0, 50.0f), nullptr, false, 0)
    {
    }
    CPBufferContext* GetRenderContext(bool) override { return withContext ? &m_context : nullptr; }
    bool withContext = true;

private:
    CPBufferContext m_context;
};

// The output play loop draws no frame in a render context without its
// surface; without a context of its own the output plays its message.
TEST_F(SceneFrames, TheOutputPlayDrawsNothingInAContextWithoutItsSurface)
{
    for (const bool withContext : {true, false}) {
        SCOPED_TRACE(withContext);
        SurfacelessOutput fb;
        fb.withContext = withContext;
        fb.GetOutputSceneManager()->AddScene(orvia::test::NewPlayItem(), 0x6000, false);
        ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
        ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
        EXPECT_EQ(fb.Fields().empty(), withContext);
        EXPECT_FALSE(fb.IsRunning());
    }
}

// An output play brings the canvas view's transport controls up to date
// when it starts.
TEST_F(SceneFrames, APlayUpdatesTheCanvasViewsTransport)
{
    OneFrameSoftwareOutput fb;
    SceneFramesView view(fb);
    fb.SetCanvasView(&view);
    SceneFramesMessage(fb, 5);
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !fb.IsPlaying() && !fb.IsOutputPlayThreadBusy(); }));
    EXPECT_EQ(view.transportUpdates.load(), 1);
    fb.SetCanvasView(nullptr);
}

// A primitive of one render category that counts its enables.
class SceneFramesCategoryPrimitive : public orvia::test::TestPrimitive
{
public:
    explicit SceneFramesCategoryPrimitive(int32_t category) { SetMask(category); }
    void EnableWithState(CAnimationState* state) override
    {
        ++enabled;
        TestPrimitive::EnableWithState(state);
    }
    int enabled = 0;
};

// The categories a mask enables: 4, 8 and 64 by their bits, 51 only when
// every bit of 0x33 is set.
TEST_F(SceneFrames, EachMaskEnablesItsCategories)
{
    const struct
    {
        int32_t mask;
        int masked;
        int templates;
    } cases[] = {{0x33, 1, 0}, {0x31, 0, 0}, {CFrameBuffer::kEnableForOutput, 0, 1},
                 {CFrameBuffer::kEnableSoftwarePlay, 1, 1}, {CFrameBuffer::kEnableSelection, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        orvia::test::RecordingFrameBuffer fb;
        CPlayItem* item = SceneFramesMessage(fb, 10);
        auto* masked = new SceneFramesCategoryPrimitive(0x10);
        auto* templates = new SceneFramesCategoryPrimitive(64);
        for (CPrimitive* primitive : {static_cast<CPrimitive*>(masked), static_cast<CPrimitive*>(templates)}) {
            auto* node = new CNode(primitive, item->GetScene(), true);
            node->FindTransformation(QStringLiteral("Default"))->Resize(9.0f, false, true);
            ASSERT_GE(item->GetScene()->AddLink(node, nullptr, -1, false), 0);
        }
        fb.SetCurrentFrame(3);
        ASSERT_TRUE(fb.EnableScene(c.mask, 1, nullptr));
        EXPECT_EQ(masked->enabled, c.masked);
        EXPECT_EQ(templates->enabled, c.templates);
    }
}

} // namespace
