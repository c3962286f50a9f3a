// The end of an output's play as the rest of the program sees it: the
// canvas view told of the end (also by the output scene manager's play) and
// repainted after a software play, the canvas scenes cleared with a log
// line each, and the start gate of a program run by an automation client.

#include "output/FakeFrameTarget.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/PlayTimingStats.h"
#include "output/ports/AutomationRunMode.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/PreloadStatusBar.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::test::WaitUntil;

// A canvas view that notes the messages posted to it and its repaints.
class EndNotedView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t) override
    {
        std::lock_guard lock(m_lock);
        m_posted.emplace_back(message, wParam);
    }
    void Invalidate() override { invalidated.fetch_add(1); }
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    std::vector<intptr_t> Posted(uint32_t message)
    {
        std::lock_guard lock(m_lock);
        std::vector<intptr_t> arguments;
        for (const auto& [posted, argument] : m_posted) {
            if (posted == message)
                arguments.push_back(argument);
        }
        return arguments;
    }
    std::atomic<int32_t> invalidated{0};

private:
    std::mutex m_lock; // guards m_posted
    std::vector<std::pair<uint32_t, intptr_t>> m_posted;
};

// A back-end without a play of its own whose output ends after `frames`;
// its operator refuses every confirmation asked.
class EndingOutput : public orvia::test::RecordingFrameBuffer
{
public:
    explicit EndingOutput(int32_t frames) : m_frames(frames)
    {
        GetCanvasSceneManager()->AddScene(orvia::test::NewItem(), 0x200, true);
    }
    ~EndingOutput() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return 0; }
    int32_t ReplacedFrame(int32_t frame, bool, const std::vector<CPlayItem*>*)
    {
        rendered.fetch_add(1);
        return frame + 1 >= m_frames ? kOutputFrameEnded : 0;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return false; }
    bool PlayDone()
    {
        const auto messages = Messages();
        return std::any_of(messages.begin(), messages.end(),
                           [](const auto& entry) { return entry.first == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE; });
    }
    std::atomic<int32_t> rendered{0};

private:
    int32_t m_frames;
};

TEST(PlayEndTest, TheEndOfAnOutputScenePlayIsToldToTheCanvasView)
{
    EndNotedView view;
    orvia::test::TimedOutput fb(orvia::test::kStandard1080i, {50, 1}, 3);
    fb.SetCanvasView(&view);
    fb.GetOutputSceneManager()->AddScene(orvia::test::NewPlayItem(), 0x6000, false);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_TRUE(fb.IsAsyncStopSignalled());
    EXPECT_EQ(view.Posted(orvia::msg::UWM_CANVAS_PLAY), (std::vector<intptr_t>{fb.GetNumber()}));
    fb.SetCanvasView(nullptr);
}

TEST(PlayEndTest, ASoftwarePlayRepaintsTheCanvasViewOnceItIsOver)
{
    EndNotedView view;
    EndingOutput fb(4);
    fb.SetCanvasView(&view);
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayDone(); }));
    EXPECT_EQ(fb.rendered.load(), 4);
    EXPECT_EQ(view.invalidated.load(), 1);
    EXPECT_EQ(view.Posted(orvia::msg::UWM_CANVAS_PLAY).size(), 1u);
    fb.SetCanvasView(nullptr);
}

TEST(PlayEndTest, ClearingTheScenesLogsEachMessageThatLeaves)
{
    orvia::test::LogCapture log;
    orvia::test::RecordingFrameBuffer fb;
    orvia::CSceneManager* canvas = fb.GetCanvasSceneManager();
    CPlayItem* first = orvia::test::NewItem(3, QStringLiteral("/msgs/First.msg"));
    CPlayItem* second = orvia::test::NewItem(3, QStringLiteral("/msgs/Second.msg"));
    canvas->AddScene(first, 0x200, true);
    canvas->AddScene(second, 0x200, false);
    std::vector<std::string> expected;
    for (CPlayItem* item : {first, second}) {
        expected.push_back("ClearScene => " + item->GetName().toStdString() + " (" +
                           item->GetFileName().toStdString() + ") from Canvas");
    }
    fb.GetTimingStats().Start();
    fb.GetTimingStats().Stop();
    fb.GetTimingStats().Accumulate();
    canvas->ClearScene();
    EXPECT_EQ(canvas->GetPlayMapSize(), 0);
    std::vector<std::string> cleared;
    for (const std::string& line : log.Lines("OSG")) {
        const size_t at = line.find("ClearScene =>");
        if (at != std::string::npos)
            cleared.push_back(line.substr(at));
    }
    std::sort(cleared.begin(), cleared.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cleared, expected);
    // The statistics of the play that is over start again.
    EXPECT_LT(fb.GetTimingStats().GetLastMs(), 0.0f);
}

// The run mode of the program as the application would install it.
class FakeRunMode : public orvia::IAutomationRunMode
{
public:
    FakeRunMode(bool automated, bool secondFlag) : m_automated(automated), m_secondFlag(secondFlag) {}
    bool IsUnderAutomationClient() const override { return m_automated; }
    bool IsSecondAutomationFlagSet() const override { return m_secondFlag; }

private:
    bool m_automated;
    bool m_secondFlag;
};

// The operator would refuse the start: only an automation client whose
// second flag is clear starts the output without the question.
TEST(PlayEndTest, AnAutomationClientsPlayStartsWithoutTheQuestion)
{
    const struct
    {
        bool automated;
        bool secondFlag;
        int32_t rendered;
    } cases[] = {{true, false, 5}, {true, true, 0}, {false, false, 0}};
    for (const auto& [automated, secondFlag, rendered] : cases) {
        SCOPED_TRACE(automated);
        SCOPED_TRACE(secondFlag);
        FakeRunMode mode(automated, secondFlag);
        orvia::ScopedService<orvia::IAutomationRunMode> installed(&mode);
        EndingOutput fb(5);
        fb.SetConfirmStartOption(true);
        ASSERT_TRUE(fb.Play(true, -1));
        ASSERT_TRUE(WaitUntil([&] { return fb.PlayDone(); }));
        EXPECT_EQ(fb.rendered.load(), rendered);
    }
}

} // namespace

namespace {

// A back-end without a play of its own that holds up to `most` frames ahead:
// it notes the frames preloaded and the frames the play rendered.
class PreloadingSoftwareOutput : public orvia::test::RecordingFrameBuffer
{
public:
    explicit PreloadingSoftwareOutput(int32_t most) : m_most(most) {}
    ~PreloadingSoftwareOutput() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return 0; }
    int32_t GetMaxPreloadFrames() const override { return m_most; }
    bool PreloadFrame(int32_t frame, bool) override
    {
        std::lock_guard lock(m_lock);
        m_preloaded.push_back(frame);
        return true;
    }
    int32_t ReplacedFrame(int32_t frame, bool, const std::vector<CPlayItem*>*)
    {
        std::lock_guard lock(m_lock);
        m_rendered.push_back(frame);
        return frame >= 9 ? kOutputFrameEnded : 0;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return true; }
    std::vector<int32_t> Preloaded()
    {
        std::lock_guard lock(m_lock);
        return m_preloaded;
    }
    std::vector<int32_t> Rendered()
    {
        std::lock_guard lock(m_lock);
        return m_rendered;
    }
    bool PlayDone()
    {
        const auto messages = Messages();
        return std::any_of(messages.begin(), messages.end(),
                           [](const auto& entry) { return entry.first == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE; });
    }

private:
    int32_t m_most;
    std::mutex m_lock; // guards m_preloaded and m_rendered
    std::vector<int32_t> m_preloaded;
    std::vector<int32_t> m_rendered;
};

class PlayStartTest : public orvia::test::SceneTest
{
protected:
    // A canvas message of `length` frames.
    void CanvasMessage(orvia::CFrameBuffer& fb, int32_t length)
    {
        CPlayItem* item = orvia::test::NewPlayItem();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
        node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
        item->GetScene()->AddLink(node, nullptr, -1, false);
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    }
    orvia::test::ListTransformEventsScope m_scope;
};

// A play that finds nothing preloaded preloads first; the loop then
// renders on from the first frame not preloaded.
TEST_F(PlayStartTest, AnOutputPlayPreloadsFirstAndRendersOnFromThere)
{
    PreloadingSoftwareOutput fb(4);
    CanvasMessage(fb, 10);
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayDone(); }));
    // The default preload (2 frames) below what the back-end holds.
    EXPECT_EQ(fb.Preloaded(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(fb.Rendered(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(fb.IsPreloaded());
}

// The cue of a play from the cue is the current frame while it lies
// before the message's end; the preload starts there.
TEST_F(PlayStartTest, APlayFromTheCueStartsAtTheCurrentFrameBeforeTheEnd)
{
    const struct
    {
        bool fromCue;
        int32_t current;
        int32_t firstPreloaded;
    } cases[] = {{true, 6, 6}, {true, 9, 0}, {false, 6, 0}};
    for (const auto& [fromCue, current, firstPreloaded] : cases) {
        SCOPED_TRACE(current);
        PreloadingSoftwareOutput fb(2);
        CanvasMessage(fb, 10);
        fb.SetStartFromCue(fromCue);
        fb.SetCurrentFrame(current);
        ASSERT_TRUE(fb.Play(false, -1));
        ASSERT_TRUE(WaitUntil([&] { return fb.PlayDone(); }));
        ASSERT_FALSE(fb.Preloaded().empty());
        EXPECT_EQ(fb.Preloaded().front(), firstPreloaded);
    }
}

} // namespace

namespace {

// A frame buffer that notes the canvas messages selected.
class SelectionNotedOutput : public orvia::test::RecordingFrameBuffer
{
public:
    void OnCanvasItemSelected(CPlayItem* item) override
    {
        selected.push_back(item);
        RecordingFrameBuffer::OnCanvasItemSelected(item);
    }
    std::vector<CPlayItem*> selected;
};

// A stop that empties the output selects the canvas's current message again;
// a stop with nothing on the output leaves the selection alone.
TEST(PlayEndTest, AStopThatEmptiesTheOutputSelectsTheCanvasMessageAgain)
{
    for (const bool onOutput : {true, false}) {
        SCOPED_TRACE(onOutput);
        SelectionNotedOutput fb;
        CPlayItem* canvasItem = orvia::test::NewItem();
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(canvasItem, 0x200, true), 0);
        if (onOutput) {
            ASSERT_GE(fb.GetOutputSceneManager()->AddScene(orvia::test::NewItem(), 0, true), 0);
        }
        fb.selected.clear();
        EXPECT_TRUE(fb.Stop(false));
        EXPECT_EQ(fb.GetOutputSceneManager()->GetPlayMapSize(), 0);
        EXPECT_EQ(fb.selected, onOutput ? std::vector<CPlayItem*>{canvasItem} : std::vector<CPlayItem*>{});
    }
}

} // namespace

namespace {

// The main frame's status bar, noting what a preload shows on it.
class NotedStatusBar : public orvia::IPreloadStatusBar
{
public:
    void SetBusy(bool busy, int32_t frames) override
    {
        calls.push_back(busy ? "busy " + std::to_string(frames) : "idle");
    }
    void ShowText(const QString& text) override { calls.push_back(text.toStdString()); }
    void ShowProgress(int32_t framesDone) override { calls.push_back(std::to_string(framesDone)); }
    std::vector<std::string> calls;
};

// A preload shows itself on the main frame's status bar: busy, its text,
// each frame done, then its outcome.
TEST_F(PlayStartTest, APreloadShowsItsProgressOnTheStatusBar)
{
    NotedStatusBar bar;
    orvia::ScopedService<orvia::IPreloadStatusBar> installed(&bar);
    PreloadingSoftwareOutput fb(4);
    CanvasMessage(fb, 10);
    EXPECT_EQ(fb.Preload(false), 2);
    const std::vector<std::string> expected{"busy 2", "Preloading 2f on FB0", "1", "2", "idle",
                                            "Animation preloaded on FB0"};
    EXPECT_EQ(bar.calls, expected);
    // The buffer's own status line is left to the play.
    EXPECT_EQ(fb.GetStatusText().contains(QStringLiteral("Preload")), false);
}

} // namespace

namespace {

// A back-end of the given play caps that reports its own play's end.
class ReportingBackEnd : public orvia::test::RecordingFrameBuffer
{
public:
    explicit ReportingBackEnd(uint32_t caps) : m_caps(caps) {}
    uint32_t GetPlayCaps() const override { return m_caps; }

private:
    uint32_t m_caps;
};

TEST(PlayEndTest, ABackEndsPlayEndIsReportedByItsKind)
{
    const struct
    {
        uint32_t caps;
        bool running;
        bool cancelled;
        bool playingEventSet;
        std::vector<int32_t> events;
    } cases[] = {
        {0, true, true, true, {9}},
        {0, true, false, true, {}},
        {0, false, true, true, {}},
        // The current buffer whose caps have bit 0 leaves the playing event.
        {1, true, true, false, {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caps);
        SCOPED_TRACE(c.running);
        SCOPED_TRACE(c.cancelled);
        orvia::test::PlayEvents events;
        ReportingBackEnd fb(c.caps);
        ASSERT_TRUE(fb.IsCurrent());
        fb.SetPlayEvents(false);
        fb.SetRunning(c.running);
        fb.SetCancelRequested(c.cancelled);
        fb.SetStartFromCue(true);
        orvia::CFrameBuffer& buffer = fb;
        buffer.NotifyPlayFinished();
        EXPECT_EQ(fb.GetPlayingEvent().Wait(0), c.playingEventSet);
        EXPECT_EQ(events.Numbers({9, 13}), c.events);
        EXPECT_FALSE(fb.GetStartFromCue());
        fb.SetRunning(false);
    }
}

} // namespace
