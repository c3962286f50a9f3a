// What a take does to a message before its output starts: the clocks and
// timers back at frame 0 (from the canvas always, from an output only while
// the message is starting and not yet shown), the timing statistics started
// afresh; the buffer events reaching the back-end's hook of a root buffer;
// the four-view mode changing only while the buffer is idle.

#include "output/scenes/RecordingFrameBuffer.h"
#include "output/playout/PlayTimingStats.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/Transformation.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

// A clock that notes the frames the play's time is set to.
class NotingClock : public orvia::test::TestPrimitive, public orvia::ILiveObjectSceneRole
{
public:
    void UpdateToFrame(int32_t frame) override
    {
        std::lock_guard lock(m_framesLock);
        m_frames.push_back(frame);
    }
    bool UpdateFrameObject() override { return false; }
    std::vector<int32_t> Frames()
    {
        std::lock_guard lock(m_framesLock);
        return m_frames;
    }

private:
    std::mutex m_framesLock; // guards m_frames
    std::vector<int32_t> m_frames;
};

NotingClock* AddClock(CSceneGraph& scene)
{
    auto* clock = new NotingClock;
    auto* node = new CNode(clock, &scene, true);
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    return clock;
}

// A node that follows another: the scene's auto-follow list has one entry
// once it is built.
void AddFollowingPair(CSceneGraph& scene)
{
    CNode* nodes[2] = {};
    for (int i = 0; i < 2; ++i) {
        nodes[i] = new CNode(new orvia::test::TestPrimitive, &scene, true);
        nodes[i]->SetName(i == 0 ? QStringLiteral("Reference") : QStringLiteral("Follower"));
        ASSERT_GE(scene.AddLink(nodes[i], nullptr, -1, true), 0);
    }
    CAutoFollowSettings follow;
    follow.referenceName = QStringLiteral("Reference");
    follow.referenceKind = CAutoFollowSettings::kKindName;
    follow.anchor = {2, -1, -1};
    follow.connect = {0, -1, -1};
    follow.flags = 8u;
    nodes[1]->SetAutoFollow(&follow);
}

// No render buffer: no play runs, so whatever reached the scene came from
// the take itself.
class TakePreparation : public ::testing::Test
{
protected:
    TakePreparation() { m_fb.haveRenderBuffer = false; }

    orvia::PromptCollector m_prompts;
    RecordingFrameBuffer m_fb;
    CSceneManager& m_canvas = *m_fb.GetCanvasSceneManager();
    CSceneManager& m_output = *m_fb.GetOutputSceneManager();
};

TEST_F(TakePreparation, ATakeFromTheCanvasStartsTheClocksAtFrameZero)
{
    ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
    CPlayItem* item = m_canvas.GetCurrentItem();
    ASSERT_NE(item, nullptr);
    NotingClock* clock = AddClock(*item->GetScene());
    m_fb.Take(false, nullptr, nullptr);
    EXPECT_EQ(clock->Frames(), std::vector<int32_t>{0});
}

TEST_F(TakePreparation, ATakeFromTheOutputRewindsOnlyAMessageNotShownYet)
{
    const struct
    {
        const char* what;
        uint32_t state;
        bool rewound;
    } cases[] = {
        {"starting, not shown yet", 0x2, true},
        {"starting and shown", 0x102, false},
        {"playing", 0x4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFrameBuffer fb;
        fb.haveRenderBuffer = false;
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* item = NewItem(3);
        NotingClock* clock = AddClock(*item->GetScene());
        ASSERT_GE(output.AddScene(item, 0, true), 0);
        output.SetActiveItem(item);
        item->SetPlayState(c.state, true);
        fb.SetOutputSelected(true);
        fb.Take(false, &output, &output);
        EXPECT_EQ(clock->Frames().size(), c.rewound ? 1u : 0u);
        EXPECT_EQ(item->GetPendingState(), 0x6004u) << "the start state is still written";
    }
}

// Notes a transformation's frame when the output's start reserves its
// render buffer (after the take readied the message), and refuses it.
class FrameNotingBuffer : public RecordingFrameBuffer
{
public:
    bool SizePBufferContext(int32_t) override
    {
        if (watched) {
            framesAtStart.push_back(watched->GetCurrentFrame());
        }
        return false;
    }
    CTransformation* watched = nullptr;
    std::vector<int32_t> framesAtStart;
};

TEST_F(TakePreparation, ATakeSetsTheMessagesNodesToFrameZero)
{
    const struct
    {
        const char* what;
        bool fromCanvas;
        uint32_t state;
        int32_t frameAfter;
    } cases[] = {
        {"from the canvas", true, 0, 0},
        {"from the output, not shown yet", false, 0x2, 0},
        {"from the output, shown", false, 0x102, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameNotingBuffer fb;
        CSceneManager& canvas = *fb.GetCanvasSceneManager();
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* item = NewItem(3);
        CNode* node = AddClock(*item->GetScene())->GetOwnerNode();
        ASSERT_NE(node, nullptr);
        CTransformation* transformation = node->GetActiveTransformation();
        ASSERT_NE(transformation, nullptr);
        CSceneManager& source = c.fromCanvas ? canvas : output;
        ASSERT_GE(source.AddScene(item, c.fromCanvas ? 0x200 : 0, true), 0);
        source.SetActiveItem(item);
        if (!c.fromCanvas) {
            item->SetPlayState(c.state, true);
        }
        // Set after the add: a canvas add readies the message for a play.
        transformation->SetCurrentFrame(25);
        fb.SetOutputSelected(!c.fromCanvas);
        fb.watched = transformation;
        fb.Take(false, &source, &output);
        EXPECT_EQ(fb.framesAtStart, std::vector<int32_t>{c.frameAfter});
    }
}

TEST_F(TakePreparation, ARestartRewindsTheActiveMessage)
{
    FrameNotingBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* item = NewItem(3);
    CSceneGraph& scene = *item->GetScene();
    AddFollowingPair(scene);
    CTransformation* transformation = AddClock(scene)->GetOwnerNode()->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    ASSERT_GE(output.AddScene(item, 0, true), 0);
    output.SetActiveItem(item);
    item->SetPlayState(0x4, true);
    transformation->SetCurrentFrame(25);
    fb.watched = transformation;
    // The start that follows is refused (no render buffer): what it found
    // was set up by the restart.
    EXPECT_FALSE(output.RestartPlay());
    EXPECT_EQ(fb.framesAtStart, std::vector<int32_t>{0});
    EXPECT_EQ(item->GetPendingState(), 0x4004u);
    EXPECT_EQ(scene.GetAutoFollowCount(), 1);
    EXPECT_EQ(output.GetActiveItem(), item);
}

TEST_F(TakePreparation, ATakeStartsTheTimingStatisticsAfresh)
{
    ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
    m_fb.SetTimingStatistics(true);
    m_fb.GetTimingStats().Start();
    m_fb.GetTimingStats().Stop();
    ASSERT_GE(m_fb.GetTimingStats().GetLastMs(), 0.0f);
    m_fb.Take(false, nullptr, nullptr);
    EXPECT_LT(m_fb.GetTimingStats().GetLastMs(), 0.0f);
}

TEST_F(TakePreparation, WithoutTimingStatisticsTheTimesStay)
{
    ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
    m_fb.SetTimingStatistics(false);
    m_fb.GetTimingStats().Start();
    m_fb.GetTimingStats().Stop();
    m_fb.Take(false, nullptr, nullptr);
    EXPECT_GE(m_fb.GetTimingStats().GetLastMs(), 0.0f);
}

TEST_F(TakePreparation, ASwapToTheOutputBuildsTheAutoFollowList)
{
    ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
    CPlayItem* item = m_canvas.GetCurrentItem();
    ASSERT_NE(item, nullptr);
    CSceneGraph& scene = *item->GetScene();
    AddFollowingPair(scene);
    ASSERT_EQ(scene.GetAutoFollowCount(), 0);
    m_fb.SetOutputSelected(false);
    m_fb.Swap();
    EXPECT_EQ(m_output.GetPendingAddCount(), 1u) << "queued for the output";
    EXPECT_EQ(scene.GetAutoFollowCount(), 1);
}

// A back-end that notes the buffer events it hears.
class SignallingBuffer : public RecordingFrameBuffer
{
public:
    void SignalEvent(int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

TEST(BufferEventSignal, OnlyARootBufferPassesItsEventsToTheBackEnd)
{
    SignallingBuffer root;
    SignallingBuffer clone;
    clone.SetCloneParent(&root);
    orvia::CFrameBuffer* buffers[] = {&root, &clone};
    for (orvia::CFrameBuffer* buffer : buffers) {
        buffer->FireFrameBufferEvent(30);
    }
    EXPECT_EQ(root.codes, std::vector<int32_t>{30}) << "heard even with no plug-in listening";
    EXPECT_TRUE(clone.codes.empty());
}

TEST(FourViewModeChange, TheModeChangesOnlyWhileTheBufferIsIdle)
{
    const struct
    {
        const char* what;
        bool playing;
        bool pending;
        bool running;
        bool changes;
    } cases[] = {
        {"idle", false, false, false, true},
        {"playing", true, false, false, false},
        {"a play pending", false, true, false, false},
        {"running", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFrameBuffer fb;
        fb.SetPlaying(c.playing);
        fb.SetPlayPending(c.pending);
        fb.SetRunning(c.running);
        fb.SetFourViewMode(true);
        EXPECT_EQ(fb.GetFourViewMode(), c.changes);
        fb.SetPlaying(false);
        fb.SetPlayPending(false);
        fb.SetRunning(false);
    }
}

} // namespace
