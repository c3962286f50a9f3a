// The canvas playback: the canvas message played in the canvas view on the
// buffer's canvas play thread, from StartPlayThread to its end or to
// SuspendPlayThread.

#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/PlayTimingStats.h"
#include "output/ports/OutputCanvasView.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "platform/messaging/WindowMessages.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using orvia::test::WaitUntil;

constexpr uint32_t kCanvasPlay = orvia::WM_USER + 155;

// A canvas view that notes the frames it shows and the messages it gets.
class RecordingView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool on) override
    {
        if (on) {
            ++madeCurrent;
        }
        return usable;
    }
    void BeginFrame() override { ++begun; }
    void PresentFrame(int32_t frame) override
    {
        std::lock_guard lock(m_lock);
        shown.push_back(frame);
    }
    int32_t GetCaptureId() const override { return captureId; }
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override
    {
        std::lock_guard lock(m_lock);
        posted.emplace_back(message, wParam, lParam);
    }
    void Invalidate() override { ++invalidated; }
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    std::vector<int32_t> Shown()
    {
        std::lock_guard lock(m_lock);
        return shown;
    }
    std::vector<std::tuple<uint32_t, intptr_t, intptr_t>> Posted()
    {
        std::lock_guard lock(m_lock);
        return posted;
    }
    bool Ended()
    {
        for (const auto& entry : Posted()) {
            if (std::get<0>(entry) == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) {
                return true;
            }
        }
        return false;
    }

    std::atomic<bool> usable{true};
    std::atomic<int32_t> madeCurrent{0};
    std::atomic<int32_t> begun{0};
    std::atomic<int32_t> invalidated{0};
    int32_t captureId = 0;

private:
    std::mutex m_lock; // guards shown and posted
    std::vector<int32_t> shown;
    std::vector<std::tuple<uint32_t, intptr_t, intptr_t>> posted;
};

// A buffer whose canvas item draws nothing; a frame can be made to hang:
// the first playback to reach frame hangAt stays in it while hang is set.
class CanvasBuffer : public orvia::test::RecordingFrameBuffer
{
public:
    ~CanvasBuffer() override
    {
        hang = false;
        StopPlayThreads();
    }
    bool RenderCanvasItem(orvia::CPlayItem& item, int32_t frame) override
    {
        if (frame == hangAt.load() && !hangTaken.exchange(true)) {
            while (hang.load()) {
                hanging = true;
                std::this_thread::sleep_for(1ms);
            }
            if (watched) {
                goneAtReturn = watched->load();
            }
            returned = true;
        }
        rendered.fetch_add(1);
        return frame >= item.GetPlayLength() - 1;
    }
    std::atomic<bool> hang{false};
    std::atomic<bool> hanging{false};
    std::atomic<bool> hangTaken{false};
    std::atomic<bool> returned{false}; // the hung frame came back
    std::atomic<int32_t> hangAt{-1};
    std::atomic<int32_t> rendered{0};
    // A flag that the message's end sets, read as the hung frame returns.
    std::atomic<bool>* watched = nullptr;
    std::atomic<bool> goneAtReturn{false};
};

class CanvasPlay : public orvia::test::SceneTest
{
protected:
    // The canvas message: `length` frames long (0: a static message).
    CSceneGraph* Message(int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CSceneGraph* scene = item->GetScene();
        if (length > 0) {
            CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), scene);
            node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
            scene->AddLink(node, nullptr, -1, false);
        }
        EXPECT_GE(m_fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        m_fb.SetCanvasView(&m_view);
        return scene;
    }
    bool Finished() { return WaitUntil([this] { return m_view.Ended() && !m_fb.IsCanvasPlayActive(); }); }

    orvia::test::ListTransformEventsScope m_scope;
    RecordingView m_view;
    CanvasBuffer m_fb;
};

TEST_F(CanvasPlay, AMessagePlaysEveryFrameToItsEnd)
{
    Message(10);
    m_view.captureId = 77;
    orvia::test::PlayEvents events;
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_view.Shown(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The start, the end of the message, then the end of the playback.
    const auto posted = m_view.Posted();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0], std::make_tuple(kCanvasPlay, intptr_t{0}, orvia::CFrameBuffer::kCanvasPlayStarted));
    EXPECT_EQ(posted[1], std::make_tuple(kCanvasPlay, intptr_t{0}, orvia::CFrameBuffer::kCanvasPlayEnded));
    EXPECT_EQ(std::get<0>(posted[2]), orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE);
    EXPECT_EQ(m_fb.GetCurrentFrame(), 10);
    EXPECT_FALSE(m_fb.IsPlaying());
    EXPECT_TRUE(m_fb.GetPlayingEvent().IsSet());
    // The capture hears the start and the end with its id.
    EXPECT_EQ(events.Numbers({35, 37}, QStringLiteral("77")), (std::vector<int32_t>{35, 37}));
}

TEST_F(CanvasPlay, FrameTimesAreMeasuredWhileSwitchedOn)
{
    Message(5);
    const orvia::CPlayTimingStats& stats = m_fb.GetTimingStats();
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(stats.GetLastMs(), -1.0f) << "off: nothing measured";

    m_fb.SetTimingStatistics(true);
    m_fb.SetRestart(true);
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(Finished());
    EXPECT_GE(stats.GetLastMs(), 0.0f);
    EXPECT_GE(stats.GetAverageMs(), 0.0f);
    EXPECT_GE(stats.GetLongestMs(), stats.GetAverageMs());
    EXPECT_FALSE(stats.IsRunning());
}

TEST(PlayTimingStats, TheAverageHalvesTowardsEachNewTimeAndTheLongestIsKept)
{
    orvia::CPlayTimingStats stats;
    EXPECT_EQ(stats.GetAverageMs(), -1.0f);
    EXPECT_EQ(stats.GetAverageRate(), 0.0f);
    stats.Accumulate();
    EXPECT_EQ(stats.GetAverageMs(), -1.0f) << "nothing measured yet";
    stats.Start();
    EXPECT_TRUE(stats.IsRunning());
    std::this_thread::sleep_for(20ms);
    stats.Stop();
    EXPECT_FALSE(stats.IsRunning());
    const float first = stats.GetLastMs();
    EXPECT_GE(first, 20.0f);
    stats.Accumulate();
    EXPECT_EQ(stats.GetAverageMs(), first);
    EXPECT_EQ(stats.GetLongestMs(), first);
    EXPECT_FLOAT_EQ(stats.GetAverageRate(), 1000.0f / first);
    stats.Start();
    stats.Stop();
    const float second = stats.GetLastMs();
    stats.Accumulate();
    EXPECT_FLOAT_EQ(stats.GetAverageMs(), (first + second) / 2.0f);
    EXPECT_EQ(stats.GetLongestMs(), first);
    stats.Reset();
    EXPECT_EQ(stats.GetLastMs(), -1.0f);
    EXPECT_EQ(stats.GetAverageMs(), -1.0f);
    EXPECT_EQ(stats.GetLongestMs(), -1.0f);
}

TEST_F(CanvasPlay, AStaticMessageShowsTwoFrames)
{
    Message(0);
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_view.Shown(), (std::vector<int32_t>{0, 1}));
}

TEST_F(CanvasPlay, OnePlaybackAtATimeAndTheEndRestartsAtZero)
{
    Message(2000);
    ASSERT_TRUE(m_fb.StartPlayThread());
    EXPECT_FALSE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this] { return m_view.Shown().size() >= 3; }));
    m_fb.SuspendPlayThread();
    EXPECT_FALSE(m_fb.IsCanvasPlayActive());
    EXPECT_FALSE(m_fb.IsPlaying());
    ASSERT_TRUE(Finished());
    const size_t shown = m_view.Shown().size();
    EXPECT_LT(shown, 2000u);
    EXPECT_EQ(m_fb.GetCurrentFrame(), static_cast<int32_t>(shown));

    // At or past the end frame the next playback starts at 0.
    m_fb.SetEndFrame(2);
    m_fb.SetCurrentFrame(5);
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this, shown] { return m_view.Shown().size() > shown; }));
    EXPECT_EQ(m_view.Shown()[shown], 0);
    m_fb.SuspendPlayThread();
}

TEST_F(CanvasPlay, AnEventsPauseOfFourEndsThePlaybackAfterTheFirstFrame)
{
    CSceneGraph* scene = Message(100);
    CNode* events = orvia::test::MakeNode(orvia::ptype::Events, QStringLiteral("Events"), scene);
    ASSERT_GE(scene->AddLink(events, nullptr, -1, false), 0);
    ASSERT_EQ(scene->GetEventsNode(), events);
    events->FindTransformation(QStringLiteral("Default"))->Resize(99.0f, false, true);
    ASSERT_TRUE(events->SetPause(0, 1, 1, 4));
    ASSERT_TRUE(events->SetPause(1, 0, 1, 0));
    ASSERT_TRUE(events->SetPause(6, 1, 1, 4));
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(Finished());
    // Frame 0 is never the end; frame 6 is drawn and ends it unseen.
    EXPECT_EQ(m_view.Shown(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(CanvasPlay, DeletingTheMessageEndsThePlaybackFirst)
{
    for (const int32_t flags : {0x1C, 0x4}) {
        Message(2000);
        ASSERT_TRUE(m_fb.StartPlayThread());
        ASSERT_TRUE(WaitUntil([this] { return m_fb.rendered.load() >= 2; }));
        ASSERT_TRUE(m_fb.DeleteCanvasScene(flags)) << flags;
        // The playback was over before the message went.
        EXPECT_FALSE(m_fb.IsCanvasPlayActive());
        EXPECT_FALSE(m_fb.IsCanvasThreadBusy());
        EXPECT_FALSE(m_fb.IsPlaying());
        m_fb.rendered = 0;
    }
}

TEST_F(CanvasPlay, NothingPlaysWithoutAViewOrItsContext)
{
    Message(10);
    m_fb.SetCanvasView(nullptr);
    EXPECT_FALSE(m_fb.StartPlayThread());
    m_fb.SetCanvasView(&m_view);
    m_view.usable = false;
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(Finished());
    EXPECT_TRUE(m_view.Shown().empty());
    EXPECT_EQ(m_fb.PlayOnCanvas(), 0);
}

TEST_F(CanvasPlay, AHungPlaybackIsSetAsideAndANewThreadServesTheNextStart)
{
    Message(200);
    m_fb.hangAt = 3;
    m_fb.hang = true;
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this] { return m_fb.hanging.load(); }));
    const auto before = std::chrono::steady_clock::now();
    m_fb.SuspendPlayThread();
    // It waited its second and gave up without freezing the thread.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 900ms);
    EXPECT_FALSE(m_fb.IsCanvasThreadBusy());
    EXPECT_FALSE(m_fb.IsPlaying());

    m_fb.hangAt = -1;
    m_fb.SetCurrentFrame(0);
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this] { return m_view.Shown().size() >= 6; }));
    m_fb.SuspendPlayThread();
    // The hung thread ends once its frame returns.
    m_fb.hang = false;
}

// The hung frame of a playback set aside returns while the next playback
// runs: the old playback shows nothing more and leaves the buffer's frame,
// flags and busy thread to the next one, which plays on undisturbed.
TEST_F(CanvasPlay, ASetAsidePlaybackWhoseFrameReturnsLeavesTheNextPlaybackAlone)
{
    Message(200);
    m_fb.hangAt = 3;
    m_fb.hang = true;
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this] { return m_fb.hanging.load(); }));
    m_fb.SuspendPlayThread();
    ASSERT_EQ(m_view.Shown(), (std::vector<int32_t>{0, 1, 2}));

    m_fb.SetCurrentFrame(0);
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this] { return m_view.Shown().size() >= 6; }));
    m_fb.hang = false;
    ASSERT_TRUE(WaitUntil([this] { return m_fb.returned.load(); }));
    const size_t atReturn = m_view.Shown().size();
    ASSERT_TRUE(WaitUntil([this, atReturn] { return m_view.Shown().size() >= atReturn + 6; }))
        << "the next playback was ended by the one set aside";
    EXPECT_TRUE(m_fb.IsCanvasPlayActive());
    EXPECT_TRUE(m_fb.IsCanvasThreadBusy());
    EXPECT_TRUE(m_fb.IsPlaying());
    m_fb.SuspendPlayThread();
    ASSERT_TRUE(Finished());

    // The next playback's frames follow the first three, in order, none of
    // the old playback's among them; the current frame is the next one's.
    const std::vector<int32_t> shown = m_view.Shown();
    for (size_t i = 3; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], static_cast<int32_t>(i - 3)) << "at " << i;
    }
    EXPECT_EQ(m_fb.GetCurrentFrame(), static_cast<int32_t>(shown.size() - 3));
}

// The message is deleted while the playback set aside is stuck in one of its
// frames: the message stays until that frame returns, the thread then
// deletes it and draws nothing more of it.
TEST_F(CanvasPlay, AMessageDeletedDuringAFrameOfASetAsidePlaybackGoesWhenTheFrameReturns)
{
    CSceneGraph* scene = Message(200);
    std::atomic<bool> gone{false};
    auto* watch = new orvia::test::TestPrimitive();
    watch->onDelete = [&gone] { gone = true; };
    ASSERT_GE(scene->AddLink(new CNode(watch, scene, true), nullptr, -1, false), 0);
    m_fb.watched = &gone;
    m_fb.hangAt = 3;
    m_fb.hang = true;
    ASSERT_TRUE(m_fb.StartPlayThread());
    ASSERT_TRUE(WaitUntil([this] { return m_fb.hanging.load(); }));

    // Taken off and deleted: the playback is set aside after its second.
    ASSERT_TRUE(m_fb.DeleteCanvasScene(orvia::CFrameBuffer::kDeleteTakeOff | orvia::CFrameBuffer::kDeleteItem
                                       | orvia::CFrameBuffer::kDeleteHeld));
    EXPECT_FALSE(m_fb.IsCanvasThreadBusy());
    EXPECT_FALSE(gone.load()) << "deleted under the frame that draws it";
    EXPECT_NE(m_fb.GetScene(), scene) << "an empty message took its place";

    m_fb.hang = false;
    ASSERT_TRUE(WaitUntil([&gone] { return gone.load(); })) << "the frame's thread deletes it";
    EXPECT_TRUE(m_fb.returned.load());
    EXPECT_FALSE(m_fb.goneAtReturn.load());
    EXPECT_EQ(m_view.Shown(), (std::vector<int32_t>{0, 1, 2})) << "nothing more of it is shown";
    m_fb.watched = nullptr;
}

// Every other way a message leaves the canvas defers its deletion the same
// way: a message replaced on the canvas (a transfer's copy placed on it), all
// messages deleted, and one dropped from its scene manager.
TEST_F(CanvasPlay, EveryDeletionOfAMessageASetAsidePlaybackIsDrawingWaitsForItsFrame)
{
    enum class Way { Replaced, DeletedWithTheRest, Dropped };
    for (Way way : {Way::Replaced, Way::DeletedWithTheRest, Way::Dropped}) {
        SCOPED_TRACE(static_cast<int>(way));
        CanvasBuffer fb;
        RecordingView view;
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CSceneGraph* scene = item->GetScene();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), scene);
        node->FindTransformation(QStringLiteral("Default"))->Resize(199.0f, false, true);
        scene->AddLink(node, nullptr, -1, false);
        std::atomic<bool> gone{false};
        auto* watch = new orvia::test::TestPrimitive();
        watch->onDelete = [&gone] { gone = true; };
        ASSERT_GE(scene->AddLink(new CNode(watch, scene, true), nullptr, -1, false), 0);
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        fb.SetCanvasView(&view);
        fb.watched = &gone;
        fb.hangAt = 2;
        fb.hang = true;
        ASSERT_TRUE(fb.StartPlayThread());
        ASSERT_TRUE(WaitUntil([&fb] { return fb.hanging.load(); }));
        fb.SuspendPlayThread();
        ASSERT_FALSE(fb.IsCanvasThreadBusy()) << "set aside";

        switch (way) {
        case Way::Replaced:
            fb.PlaceItemOnCanvas(orvia::test::NewPlayItem(), QStringLiteral("copy"), true);
            break;
        case Way::DeletedWithTheRest:
            fb.GetCanvasSceneManager()->DeleteItems(false, nullptr);
            break;
        case Way::Dropped:
            fb.GetCanvasSceneManager()->TakeOut(item);
            fb.OnItemDropped(item);
            break;
        }
        EXPECT_FALSE(gone.load()) << "deleted under the frame that draws it";

        fb.hang = false;
        ASSERT_TRUE(WaitUntil([&gone] { return gone.load(); })) << "the frame's thread deletes it";
        EXPECT_FALSE(fb.goneAtReturn.load());
        EXPECT_EQ(view.Shown(), (std::vector<int32_t>{0, 1})) << "nothing more of it is shown";
        fb.watched = nullptr;
    }
}

} // namespace
