// The output play of the canvas message on the frame buffer's own play
// thread: the software play loop, its start gate, the reports of its end,
// a cancel and a stop.

#include "output/FakeFrameTarget.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputCanvasView.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "support/LogCapture.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipRole.h"
#include "scene/ports/SceneGraphRoles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::test::PlayEvents;
using orvia::test::RecordingFrameBuffer;
using orvia::test::WaitUntil;

// A back-end without a play of its own whose output ends after `frames`.
class SoftwareOutput : public RecordingFrameBuffer
{
public:
    explicit SoftwareOutput(int32_t frames) : m_frames(frames)
    {
        CPlayItem* item = orvia::test::NewItem();
        GetCanvasSceneManager()->AddScene(item, 0x200, true);
    }
    ~SoftwareOutput() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return 0; }
    int32_t ReplacedFrame(int32_t frame, bool, const std::vector<CPlayItem*>*)
    {
        rendered.fetch_add(1);
        if (endsOnStop && IsStopRequested())
            return kOutputFrameEnded; // as the virtual output ends a stopped run
        return frame + 1 >= m_frames ? kOutputFrameEnded : 0;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return confirm; }
    bool FinishOutput(int32_t frame, uint32_t flags) override
    {
        finishedAt = frame;
        finishFlags = flags;
        return true;
    }
    int Count(uint32_t message)
    {
        int n = 0;
        for (const auto& entry : Messages()) {
            n += entry.first == message ? 1 : 0;
        }
        return n;
    }
    bool PlayEnded() { return Count(orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) > 0; }

    std::atomic<int32_t> rendered{0};
    std::atomic<bool> confirm{true};
    std::atomic<bool> endsOnStop{false};
    std::atomic<int32_t> finishedAt{-1};
    std::atomic<uint32_t> finishFlags{0};

private:
    int32_t m_frames;
};

constexpr int32_t kLong = 1 << 30;

TEST(SoftwarePlayTest, APlayRendersEveryFrameAndReportsItsEnd)
{
    PlayEvents events;
    SoftwareOutput fb(12);
    ASSERT_TRUE(fb.Play(true, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
    EXPECT_EQ(fb.rendered.load(), 12);
    // One past the last frame rendered.
    EXPECT_EQ(fb.GetCurrentFrame(), 12);
    EXPECT_EQ(fb.finishedAt.load(), 12);
    EXPECT_EQ(fb.finishFlags.load(), 5u);
    EXPECT_EQ(events.Numbers({7, 28, 8, 9, 13}), (std::vector<int32_t>{7, 28, 8, 13}));
    EXPECT_EQ(fb.Count(orvia::msg::UWM_PLAY_ENDED), 0);
    EXPECT_EQ(fb.Count(orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE), 1);
    EXPECT_FALSE(fb.IsPlaying());
    EXPECT_FALSE(fb.IsRunning());
    // Played again on the same thread.
    ASSERT_TRUE(fb.Play(true, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.Count(orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) == 2; }));
}

// A stop asked of the last play (the canvas view's tick past its end) is
// still set when the next play starts; that play renders every frame.
TEST(SoftwarePlayTest, AStopLeftFromTheLastPlayDoesNotEndTheNext)
{
    PlayEvents events;
    SoftwareOutput fb(12);
    fb.endsOnStop = true;
    fb.SetStopRequested(true);
    ASSERT_TRUE(fb.Play(true, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
    EXPECT_EQ(fb.rendered.load(), 12);
    EXPECT_FALSE(fb.IsStopRequested());
}

TEST(SoftwarePlayTest, ACancelIsReportedOnceAStopNever)
{
    const struct
    {
        bool byStop;
        bool reportOff; // the buffer is not the current one
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& [byStop, reportOff] : cases) {
        SCOPED_TRACE(byStop);
        SCOPED_TRACE(reportOff);
        PlayEvents events;
        SoftwareOutput fb(kLong);
        fb.SetMainReportOff(reportOff);
        ASSERT_TRUE(fb.Play(true, -1));
        ASSERT_TRUE(WaitUntil([&] { return fb.rendered.load() > 3; }));
        EXPECT_FALSE(fb.Play(true, -1));
        if (byStop) {
            EXPECT_TRUE(fb.Stop(false));
        } else {
            fb.SetCancelRequested(true);
        }
        ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
        const auto messages = fb.Messages();
        int cancelled = 0;
        for (const auto& [message, text] : messages) {
            if (message == orvia::msg::UWM_PLAY_ENDED) {
                ++cancelled;
                EXPECT_EQ(text, QStringLiteral("0,-1"));
            }
        }
        EXPECT_EQ(cancelled, byStop || reportOff ? 0 : 1);
        // The stop's event 41 and the play's own end (9) come from two threads.
        auto numbers = events.Numbers({9, 13, 41});
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, byStop ? (std::vector<int32_t>{9, 41}) : (std::vector<int32_t>{9}));
    }
}

TEST(SoftwarePlayTest, ARefusedStartRendersNothing)
{
    PlayEvents events;
    SoftwareOutput fb(12);
    fb.confirm = false;
    ASSERT_TRUE(fb.Play(true, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
    EXPECT_EQ(fb.rendered.load(), 0);
    EXPECT_EQ(fb.finishedAt.load(), -1);
    EXPECT_EQ(fb.GetCurrentFrame(), 0);
    EXPECT_EQ(events.Numbers({7, 28, 8, 9, 13}), (std::vector<int32_t>{7, 13}));
}

// The frame buffer's own question: sent as a status of level 2 and asked
// through the prompt service; unattended the output starts.
TEST(SoftwarePlayTest, AConfirmedStartAsksTheOperatorFirst)
{
    class AskingOutput : public SoftwareOutput
    {
    public:
        using SoftwareOutput::SoftwareOutput;
        bool ConfirmPlayStart() override { return orvia::CFrameBuffer::ConfirmPlayStart(); }
    };
    PlayEvents events;
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    AskingOutput fb(12);
    fb.SetConfirmStartOption(true);
    ASSERT_TRUE(fb.Play(true, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Animation Ready. Continue?"));
    const auto statuses = events.Statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), std::make_pair(2, QStringLiteral("Animation Ready. Continue?"))),
              statuses.end());
    EXPECT_EQ(fb.rendered.load(), 12);

    // A play that does not use the option asks nothing.
    prompts.Clear();
    AskingOutput plain(3);
    ASSERT_TRUE(plain.Play(false, -1));
    ASSERT_TRUE(WaitUntil([&] { return plain.PlayEnded(); }));
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_EQ(plain.rendered.load(), 3);
}

// A canvas view that notes what the output posts to it.
class PostedView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return captureId; }
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t) override
    {
        std::lock_guard lock(m_lock);
        posted.emplace_back(message, wParam);
    }
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    size_t Count(uint32_t message)
    {
        std::lock_guard lock(m_lock);
        return static_cast<size_t>(std::count_if(posted.begin(), posted.end(),
                                                 [&](const auto& entry) { return entry.first == message; }));
    }
    int32_t captureId = 0;
    std::vector<std::pair<uint32_t, intptr_t>> posted;

private:
    std::mutex m_lock; // guards posted
};

// The end of an output play is signalled to waiters and told to the canvas
// view, unless the view is capturing the frames.
TEST(SoftwarePlayTest, TheEndOfAPlayIsSignalledAndToldToTheCanvasView)
{
    for (const int32_t captureId : {0, 5}) {
        PostedView view;
        view.captureId = captureId;
        SoftwareOutput fb(3);
        fb.SetCanvasView(&view);
        EXPECT_FALSE(fb.IsAsyncStopSignalled());
        ASSERT_TRUE(fb.Play(false, -1));
        ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
        EXPECT_TRUE(fb.IsAsyncStopSignalled());
        EXPECT_EQ(view.Count(orvia::msg::UWM_CANVAS_PLAY), captureId == 0 ? 1u : 0u) << captureId;
        fb.SetCanvasView(nullptr);
    }
}

TEST(SoftwarePlayTest, GoingToAFrameTellsAutomationAndMovesTheCanvas)
{
    PlayEvents events;
    SoftwareOutput fb(12);
    fb.GoToFrame(7);
    EXPECT_EQ(fb.GetCurrentFrame(), 7);
    EXPECT_EQ(events.FrameEvents(), (std::vector<std::pair<int32_t, int32_t>>{{7, 1}}));
    fb.SetPlayEvents(false);
    EXPECT_FALSE(fb.GetPlayingEvent().Wait(0));
    fb.SetPlayEvents(true);
    EXPECT_TRUE(fb.GetPlayingEvent().Wait(0));
}

TEST(SoftwarePlayTest, WithoutACanvasMessageNothingPlays)
{
    SoftwareOutput fb(12);
    fb.GetCanvasSceneManager()->ClearScene();
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
    EXPECT_EQ(fb.rendered.load(), 0);
}

// A hardware output kind plays on its board only; the outputs that have no
// board (the virtual output, windows, simulated and test outputs) play
// without one. A refused play leaves the buffer free for the next.
TEST(SoftwarePlayTest, AHardwareOutputWithoutItsBoardDoesNotPlay)
{
    class KindOutput : public SoftwareOutput
    {
    public:
        explicit KindOutput(uint32_t caps) : SoftwareOutput(12), m_caps(caps) {}
        int32_t GetOutputKind() const override { return static_cast<int32_t>(m_caps); }
        uint32_t GetPlayCaps() const override { return m_caps; }

    private:
        uint32_t m_caps;
    };
    const struct
    {
        uint32_t caps;
        int32_t board;
        bool plays;
    } cases[] = {
        {64, -1, false}, {128, -1, false}, {256, -1, false}, {2, -1, false}, {32, -1, false},
        {64, 0, true},   {256, 1, true},   {16, -1, true},   {0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.caps << " board " << c.board);
        orvia::test::LogCapture log;
        PlayEvents events;
        KindOutput fb(c.caps);
        fb.SetBoardNum(c.board);
        ASSERT_TRUE(fb.Play(true, -1));
        ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
        EXPECT_EQ(fb.rendered.load(), c.plays ? 12 : 0);
        EXPECT_FALSE(fb.IsRunning());
        EXPECT_FALSE(fb.IsPlaying());
        EXPECT_EQ(log.Count("FB", "without its board cannot play"), c.plays ? 0u : 1u);
        const std::vector<int32_t> fired = c.plays ? std::vector<int32_t>{7, 13} : std::vector<int32_t>{};
        EXPECT_EQ(events.Numbers({7, 13}), fired);
        if (!c.plays) {
            fb.SetBoardNum(0);
            ASSERT_TRUE(fb.Play(true, -1));
            ASSERT_TRUE(WaitUntil([&] { return fb.Count(orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) == 2; }));
            EXPECT_EQ(fb.rendered.load(), 12);
        }
    }
}

// What the play's steps hand the canvas message: its clocks the frame
// before the first one drawn and the end, its clips the frame the play
// starts from (the global current frame, back to 0 at the end).
class SoftwarePlayClock : public orvia::test::TestPrimitive, public orvia::ILiveObjectSceneRole
{
public:
    SoftwarePlayClock() : TestPrimitive(orvia::ptype::ClockTimer) {}
    void UpdateToFrame(int32_t frame) override
    {
        std::lock_guard lock(m_lock);
        frames.push_back(frame);
    }
    bool UpdateFrameObject() override { return true; }
    std::vector<int32_t> Frames()
    {
        std::lock_guard lock(m_lock);
        return frames;
    }

private:
    std::mutex m_lock; // guards frames
    std::vector<int32_t> frames;
};

class SoftwarePlayClip : public orvia::test::TestPrimitive, public orvia::IClipRole
{
public:
    SoftwarePlayClip() : TestPrimitive(orvia::ptype::Clip) { SetMask(64); }
    bool PlaysOnBoardClipPlayer() const override { return false; }
    int32_t GetClipChannel() const override { return 1; }
    void SetNextClip(CPrimitive*) override {}
    void PreCue() override {}
    void CueAt(int32_t frame) override
    {
        cuedAt.store(frame);
        globalAtCue.store(CSceneGraph::GetGlobalCurrentFrame());
    }
    std::atomic<int32_t> cuedAt{-1};
    std::atomic<int32_t> globalAtCue{-1};
};

TEST(SoftwarePlayTest, TheMessagesClocksAndClipsFollowThePlay)
{
    SoftwareOutput fb(5);
    CSceneGraph* scene = fb.GetScene();
    ASSERT_NE(scene, nullptr);
    auto* clock = new SoftwarePlayClock;
    auto* clip = new SoftwarePlayClip;
    ASSERT_GE(scene->AddLink(new CNode(clock, nullptr, true), nullptr, -1, true), 0);
    ASSERT_GE(scene->AddLink(new CNode(clip, nullptr, true), nullptr, -1, true), 0);
    fb.SetCurrentFrame(7);
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(WaitUntil([&] { return fb.PlayEnded(); }));
    EXPECT_EQ(clip->cuedAt.load(), 7) << "the clips show the frame the play starts from";
    EXPECT_EQ(clip->globalAtCue.load(), 7);
    EXPECT_EQ(CSceneGraph::GetGlobalCurrentFrame(), 0) << "back to rest after the play";
    EXPECT_EQ(clock->Frames(), (std::vector<int32_t>{0, -1})) << "nothing preloaded: frame 0, then the end";
}

} // namespace
