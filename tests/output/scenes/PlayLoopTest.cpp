// The play loop of an output, reached through a take's start of output on a
// simulated back-end: the events of a play, frame counts at each rate, the
// last frame, fields, cancels, an empty start, a failed preload, cut
// effects, a take as the play ends, and the end of a play thread that does
// not react.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The threads on which an object effect was asked to let go of what it made
// in the thread's GL context.
class ResourceReleases
{
public:
    void Note()
    {
        std::lock_guard lock(m_lock);
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard lock(m_lock);
        return m_threads;
    }

private:
    std::mutex m_lock; // guards m_threads
    std::vector<std::thread::id> m_threads;
};

class ReleaseNotingEffect : public orvia::IObjectEffect
{
public:
    explicit ReleaseNotingEffect(std::shared_ptr<ResourceReleases> releases) : m_releases(std::move(releases)) {}
    int32_t GetKind() const override { return 1; }
    QString GetName() const override { return QStringLiteral("Noting"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }
    void ReleaseResources() override { m_releases->Note(); }

private:
    std::shared_ptr<ResourceReleases> m_releases;
};

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::FrameRate;
using orvia::test::CountingEffect;
using orvia::test::kStandard1080i;
using orvia::test::kStandard720p;
using orvia::test::NewAnimatedPlayItem;
using orvia::test::NewPlayItem;
using orvia::test::PlayEvents;
using orvia::test::TimedOutput;
using orvia::test::WaitUntil;

constexpr int32_t kForever = 1 << 30;

// Queues a message on the output and starts the play.
CPlayItem* Take(TimedOutput& fb)
{
    CPlayItem* item = NewAnimatedPlayItem();
    EXPECT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
    EXPECT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    return item;
}

TEST(PlayLoopTest, TenSecondMessageDeliversEveryFrameAtEachRate)
{
    const struct
    {
        uint32_t standard;
        FrameRate rate;
        int32_t frames;
        int64_t fields;
    } cases[] = {
        {kStandard1080i, {30000, 1001}, 300, 600}, // 1080i59.94
        {kStandard1080i, {25, 1}, 250, 500},       // 1080i50
        {kStandard720p, {50, 1}, 500, 500},        // 720p50
        {kStandard720p, {60000, 1001}, 600, 600},  // 720p59.94
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        TimedOutput fb(c.standard, c.rate, c.frames);
        Take(fb);
        ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
        const auto record = fb.GetRecord();
        EXPECT_EQ(record.frames, c.frames);
        EXPECT_EQ(record.fields, c.fields);
        EXPECT_EQ(record.firstFrame, 0);
        EXPECT_EQ(record.lastFrame, c.frames - 1);
        EXPECT_EQ(record.lateFrames, 0);
        EXPECT_EQ(record.driftNanos, 0);
        EXPECT_EQ(fb.GetOutputSceneManager()->GetLastPlayFrames(), c.frames);
        // A message that played to its end stays on output, holding its last frame.
        EXPECT_EQ(fb.GetOutputSceneManager()->GetPlayMapSize(), 1);
        EXPECT_FALSE(fb.IsRunning());
    }
}

// The effects of a message's objects let go of what they made in another
// thread's GL context (the canvas's) as the message joins a play, and of
// what they made in the play's when the play ends; both on the play thread.
TEST(PlayLoopTest, EffectsLetGoOfTheirContextsResourcesOnThePlayThread)
{
    auto releases = std::make_shared<ResourceReleases>();
    TimedOutput fb(kStandard720p, {50, 1}, 3);
    CPlayItem* item = NewAnimatedPlayItem();
    CNode* node = item->GetScene()->GetNextNode(nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetPrimitive(), nullptr);
    node->GetPrimitive()->AddEffect(std::make_unique<ReleaseNotingEffect>(releases));
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
    EXPECT_TRUE(releases->Threads().empty()) << "nothing is let go before the play takes the message";
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    const std::vector<std::thread::id> threads = releases->Threads();
    ASSERT_EQ(threads.size(), 2u) << "as the message joins the play and as the play ends";
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
}

TEST(PlayLoopTest, InterlacedFramesRenderFieldTwoThenOne)
{
    TimedOutput fb(kStandard1080i, {30000, 1001}, 3);
    Take(fb);
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_EQ(fb.Fields(), (std::vector<int32_t>{2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(fb.OutputFields(), fb.Fields());
    TimedOutput progressive(kStandard720p, {50, 1}, 2);
    Take(progressive);
    ASSERT_TRUE(progressive.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_EQ(progressive.Fields(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(progressive.OutputFields(), progressive.Fields());
}

TEST(PlayLoopTest, EventsOfAPlayComeInOrder)
{
    PlayEvents events;
    TimedOutput fb(kStandard720p, {50, 1}, 10);
    Take(fb);
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_EQ(events.Numbers({34, 35, 28, 37, 9, 29}), (std::vector<int32_t>{34, 35, 28, 37, 29}));
}

TEST(PlayLoopTest, CancelEndsThePlayWithEventNine)
{
    PlayEvents events;
    TimedOutput fb(kStandard720p, {50, 1}, kForever);
    Take(fb);
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 5; }));
    fb.SetCancelRequested(true);
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_EQ(events.Numbers({34, 35, 28, 37, 9, 29}), (std::vector<int32_t>{34, 35, 28, 37, 9, 29}));
    EXPECT_FALSE(fb.IsRunning());
    EXPECT_EQ(fb.GetRecord().finishes, 1);
}

TEST(PlayLoopTest, AnEmptyPlayMapStartsOutputAndReportsMinusOne)
{
    PlayEvents events;
    TimedOutput fb(kStandard720p, {50, 1}, 10);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    bool minusOne = false;
    for (const auto& [event, value] : events.Events()) {
        minusOne = minusOne || (event == 23 && value == QStringLiteral("-1"));
    }
    EXPECT_TRUE(minusOne);
    EXPECT_EQ(fb.GetRecord().frames, 1);
    EXPECT_EQ(events.Numbers({28, 29}), (std::vector<int32_t>{28, 29}));
}

TEST(PlayLoopTest, FailedPreloadSetsTheErrorAndEmptiesTheOutput)
{
    TimedOutput fb(kStandard720p, {50, 1}, 10);
    fb.refusePreload = true;
    Take(fb);
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_EQ(fb.GetErrorMessage(), QStringLiteral("PRELOAD FAILED ON FB0 (2 frames)!"));
    EXPECT_EQ(fb.GetOutputSceneManager()->GetPlayMapSize(), 0);
    EXPECT_EQ(fb.GetRecord().frames, 0);
}

TEST(PlayLoopTest, EffectOutOfFifteenFramesPlaysSixteenThenLeaves)
{
    const struct
    {
        uint32_t standard;
        int32_t renders;
    } cases[] = {{kStandard720p, 16}, {kStandard1080i, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renders);
        CountingEffect effect(15);
        TimedOutput fb(c.standard, {50, 1}, kForever);
        fb.effectOut = &effect;
        CPlayItem* item = Take(fb);
        CSceneManager& output = *fb.GetOutputSceneManager();
        ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 3; }));
        // Asked to leave with the output's cut effect: the play applies it.
        ASSERT_TRUE(output.WithItemLocked(item, [](CPlayItem& held) { held.SetPlayState(0x400, false); }));
        ASSERT_TRUE(output.FinishPlay(60000));
        EXPECT_EQ(effect.renders.load(), c.renders);
        EXPECT_EQ(effect.lastFrame.load(), 15);
        EXPECT_TRUE(effect.lastOut.load());
        EXPECT_EQ(output.GetPlayMapSize(), 0);
    }
}

// A take over a message that stays on output after its play has ended (a
// still holds its frame): the message sent out by the take without a cut
// effect is never drawn again, so the first frame of the new one shows it
// alone; with the output's cut effect out it is drawn through that effect
// (its frames 0 to its length) and then leaves.
TEST(PlayLoopTest, AMessageSentOutByATakeIsDrawnOnlyThroughItsCutEffect)
{
    const struct
    {
        const char* what;
        int32_t effectLength; // 0: no cut effect out
        size_t drawsAfterTake;
    } cases[] = {{"no cut effect", 0, 0}, {"a cut effect of 3 frames", 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountingEffect effect(c.effectLength);
        TimedOutput fb(kStandard720p, {50, 1}, 1);
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* first = Take(fb);
        ASSERT_TRUE(output.FinishPlay(60000));
        ASSERT_EQ(output.GetPlayMapSize(), 1) << "a message that has played stays on output";
        const size_t before = fb.DrawnIds().size();
        if (c.effectLength > 0) {
            fb.effectOut = &effect;
        }
        const int32_t firstId = first->GetId();
        CPlayItem* second = Take(fb);
        const int32_t secondId = second->GetId();
        ASSERT_TRUE(output.FinishPlay(60000));
        const std::vector<int32_t> drawn = fb.DrawnIds();
        ASSERT_GT(drawn.size(), before);
        EXPECT_EQ(static_cast<size_t>(std::count(drawn.begin() + static_cast<std::ptrdiff_t>(before), drawn.end(),
                                                 firstId)),
                  c.drawsAfterTake);
        std::vector<CPlayItem*> left;
        output.GetPlayMapItems(left);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front()->GetId(), secondId);
    }
}

TEST(PlayLoopTest, EffectInCountsOncePerFrameAndThenPlays)
{
    CountingEffect effect(4);
    TimedOutput fb(kStandard1080i, {30000, 1001}, kForever);
    fb.effectIn = &effect;
    CPlayItem* item = NewAnimatedPlayItem();
    CSceneManager& output = *fb.GetOutputSceneManager();
    output.AddScene(item, 0x1000, false); // enters with the output's cut effect in
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 10; }));
    // Five frames of effect (frames 0 to 4), each drawn in both fields.
    EXPECT_EQ(effect.renders.load(), 10);
    EXPECT_EQ(effect.lastFrame.load(), 4);
    fb.SetCancelRequested(true);
    ASSERT_TRUE(output.FinishPlay(60000));
}

// A back-end stuck in a frame that pays no attention to a cancel.
class StuckOutput : public TimedOutput
{
public:
    StuckOutput() : TimedOutput(kStandard720p, {50, 1}, kForever) {}
    ~StuckOutput() override
    {
        release = true;
        StopPlayThreads();
    }
    orvia::FrameStart BeginOutputFrame(orvia::OutputFrameStep& step, orvia::CompositeTarget& target) override
    {
        entered = true;
        while (!release.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return TimedOutput::BeginOutputFrame(step, target);
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
};

TEST(PlayLoopTest, AStuckPlayThreadIsLeftRunningNotFrozen)
{
    orvia::test::LogCapture log;
    StuckOutput fb;
    Take(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(WaitUntil([&] { return fb.entered.load(); }));
    EXPECT_FALSE(output.EndPlayThread(50));
    EXPECT_EQ(output.GetAbandonedThreadCount(), 1u);
    EXPECT_TRUE(fb.IsCancelRequested());
    EXPECT_EQ(log.Count("OSG", "did not end within 50 ms; left running"), 1u);
    // Once it comes back it sees the cancel and ends by itself.
    fb.release = true;
    output.JoinAbandonedThreads();
    EXPECT_EQ(output.GetAbandonedThreadCount(), 0u);
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_FALSE(fb.IsRunning());
}

TEST(PlayLoopTest, APlayThreadThatReactsEndsCooperatively)
{
    TimedOutput fb(kStandard720p, {50, 1}, kForever);
    Take(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(WaitUntil([&] { return fb.GetRecord().frames > 2; }));
    EXPECT_TRUE(output.EndPlayThread(60000));
    EXPECT_EQ(output.GetAbandonedThreadCount(), 0u);
    EXPECT_FALSE(output.IsPlaying());
}

// An output on which a second message is taken, from another thread, while
// the first message's last frame is drawn: the take finds the play still
// running and only queues its message.
class TakeDuringTheLastFrame : public TimedOutput
{
public:
    TakeDuringTheLastFrame() : TimedOutput(kStandard720p, {50, 1}, 4) {}
    ~TakeDuringTheLastFrame() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        const bool last = TimedOutput::RenderItem(item, frame, field, firstPass);
        if (last && !second.load()) {
            std::thread([this] { second.store(::Take(*this)); }).join();
        }
        return last;
    }
    std::atomic<CPlayItem*> second{nullptr};
};

// An output whose messages last one frame, on which each frame drawn takes
// another message: every frame ends the play with a take queued.
class TakeAtEveryFrame : public TimedOutput
{
public:
    TakeAtEveryFrame() : TimedOutput(kStandard720p, {50, 1}, 1) {}
    ~TakeAtEveryFrame() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        const bool last = TimedOutput::RenderItem(item, frame, field, firstPass);
        if (takes.load() < kEnough) {
            std::thread([this] { ::Take(*this); }).join();
            takes.fetch_add(1);
        }
        return last;
    }
    static constexpr int32_t kEnough = 1000;
    std::atomic<int32_t> takes{0};
};

TEST(PlayLoopTest, AMessageTakenAsThePlayEndsIsPlayed)
{
    TakeDuringTheLastFrame fb;
    Take(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(WaitUntil([&] { return fb.second.load() != nullptr; }));
    ASSERT_TRUE(output.FinishPlay(60000));
    const std::vector<int32_t> drawn = fb.DrawnIds();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), fb.second.load()->GetId()), 4);
    EXPECT_EQ(output.GetPendingAddCount(), 0u);
    EXPECT_FALSE(fb.IsRunning());
}

// Something that queues a message at every end does not keep the play from
// ending: the play goes on for some of them, then ends.
TEST(PlayLoopTest, APlayWhoseEveryFrameQueuesATakeStillEnds)
{
    TakeAtEveryFrame fb;
    Take(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(output.FinishPlay(60000));
    EXPECT_FALSE(fb.IsRunning());
    EXPECT_GT(fb.takes.load(), 1);
    EXPECT_LT(fb.takes.load(), TakeAtEveryFrame::kEnough);
}

} // namespace

namespace {

class QuietPreferences : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return false; }
    int32_t GetDefaultPreloadFrames() const override { return 2; }
    bool StatusUpdatesDuringPlay() const override { return false; }
    bool KeepMessageNumbers() const override { return false; }
};

TEST(PlayLoopTest, WithoutStatusUpdatesDuringPlayTheMainFrameIsTold)
{
    orvia::test::LogCapture log;
    QuietPreferences preferences;
    orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
    TimedOutput fb(kStandard720p, {50, 1}, 3);
    Take(fb);
    ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    EXPECT_EQ(log.Count("FB", "Updates disabled during playback"), 1u);
}

} // namespace

namespace {

TEST(PlayLoopTest, APlugInWhoseFrameHandlerFailsEndsAnOutputThatShowsNothing)
{
    PlayEvents events;
    orvia::test::RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    output.AddScene(NewAnimatedPlayItem(), 0x6000, false);
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(WaitUntil([&] { return output.GetPlayedFrames() > 2; }));
    events.frameResult = static_cast<int32_t>(0x80004005u);
    ASSERT_TRUE(output.FinishPlay(60000));
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(events.Numbers({37, 29}), (std::vector<int32_t>{37, 29}));
}

} // namespace
