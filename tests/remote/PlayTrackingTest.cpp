// The V play command's tracking: a scene the automation subsystem gives a
// proxy for is followed until it no longer plays; then the output settles
// for 12 plus the scene's extra frames and the one V reply goes to the
// connection that sent the command.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/TrackedPlays.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/ports/RemoteScenePlays.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;
using orvia::test::RecordingConnection;

// A scene proxy that plays until the test ends its play.
class ScriptedTrackedScene : public orvia::IRemoteTrackedScene
{
public:
    ScriptedTrackedScene(int32_t frameBuffer, int32_t scene, int32_t extra)
        : m_frameBuffer(frameBuffer), m_scene(scene), m_extra(extra)
    {
    }
    int32_t FrameBufferNumber() const override { return m_frameBuffer; }
    int32_t SceneNumber() const override { return m_scene; }
    bool IsPlaying() override
    {
        ++tests;
        return playing.load();
    }
    int32_t ExtraFrames() override { return m_extra; }

    std::atomic<bool> playing{true};
    std::atomic<int> tests{0};

private:
    int32_t m_frameBuffer;
    int32_t m_scene;
    int32_t m_extra;
};

class ScriptedScenePlays : public orvia::IRemoteScenePlays
{
public:
    std::shared_ptr<orvia::IRemoteTrackedScene> TrackScene(int32_t number) override
    {
        asked.push_back(number);
        return scene;
    }
    std::shared_ptr<ScriptedTrackedScene> scene;
    std::vector<int32_t> asked;
};

class PlayTrackingTest : public ::testing::Test
{
protected:
    std::string Run(const std::string& command, RecordingConnection& on)
    {
        CCommandBuffer buffer;
        const std::string bytes = command + "\r";
        processor.Receive(bytes.data(), bytes.size(), buffer, &on);
        return on.Take();
    }
    static std::string WithChecksum(std::string text)
    {
        orvia::vexlan::AppendChecksum(text);
        return text + "\r\n";
    }
    // Starts "V 6 1" on its own connection thread.
    std::thread StartPlay(std::string& played)
    {
        return std::thread([this, &played] { played = Run("V\\6\\1\\\\", player); });
    }
    // Waits until the running play's scene was tested at least once.
    void AwaitTracking()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (plays.scene->tests.load() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    FakeRemoteMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    ScriptedScenePlays plays;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    orvia::ScopedService<orvia::IRemoteScenePlays> playsSlot{&plays};
    CVLCmdProcess processor;
    RecordingConnection player;
    RecordingConnection other;
};

// The reply waits for the scene's end although the frame buffer's play-done
// state says nothing plays; other commands are served meanwhile.
TEST_F(PlayTrackingTest, TheReplyFollowsTheEndOfTheTrackedScene)
{
    plays.scene = std::make_shared<ScriptedTrackedScene>(1, 7, 0);
    orvia::test::LogCapture log;
    std::string played;
    std::thread play = StartPlay(played);
    AwaitTracking();
    EXPECT_EQ(processor.TrackPlays(), 1u);
    EXPECT_EQ(Run("V\\0\\\\", other), "*\r\n*V\\00\\\\f4\r\n");
    EXPECT_EQ(player.Take(), "*\r\n");
    plays.scene->playing = false;
    play.join();
    EXPECT_EQ(played, WithChecksum("*V\\01\\\\"));
    EXPECT_EQ(plays.asked, (std::vector<int32_t>{1}));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"play fb1"}));
    EXPECT_EQ(log.Count("VLStatus", "VL Play for 7 started (1 in progress)"), 1u);
    EXPECT_EQ(log.Count("VLStatus", "VL Play of 7 finished (0 in progress)"), 1u);
    EXPECT_EQ(processor.TrackPlays(), 0u);
}

// With "VCmd Diagnostic Response" the reply names the scene, not the buffer.
TEST_F(PlayTrackingTest, TheDiagnosticReplyNamesTheScene)
{
    plays.scene = std::make_shared<ScriptedTrackedScene>(1, 7, 0);
    plays.scene->playing = false;
    processor.SetDiagnosticResponse(true);
    EXPECT_EQ(Run("V\\6\\1\\\\", player), "*\r\n" + WithChecksum("*V\\7\\\\"));
}

// A scene that never ends is given up at the play-done limit; its entry goes.
TEST_F(PlayTrackingTest, AStuckSceneIsGivenUpAtTheLimit)
{
    plays.scene = std::make_shared<ScriptedTrackedScene>(1, 7, 0);
    processor.SetPlayDoneLimit(40);
    EXPECT_EQ(Run("V\\6\\1\\\\", player), "*\r\n" + WithChecksum("V\\6\\000041cd\\\\"));
    EXPECT_EQ(processor.TrackPlays(), 0u);
}

// The settle time is counted in the buffer's frames: 12 plus the scene's
// extra frames; without a known rate there is none.
TEST_F(PlayTrackingTest, TheSettleTimeCountsTwelvePlusTheExtraFrames)
{
    struct Case
    {
        int32_t extra;
        double rate;
        uint32_t milliseconds;
    };
    const Case cases[] = {
        {0, 25.0, 480}, {3, 30.0, 500}, {0, 29.97, 400}, {-12, 25.0, 0}, {-40, 25.0, 0}, {0, 0.0, 0}, {5, -1.0, 0},
        {2000000000, 1.0, 4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(CVLCmdProcess::SettleDelayMs(c.extra, c.rate), c.milliseconds);
    }
    // Through the play: the scene's extra frames at the frame buffer's rate.
    plays.scene = std::make_shared<ScriptedTrackedScene>(1, 7, 8);
    plays.scene->playing = false;
    frameBuffers.frameRate = 1000.0;
    orvia::test::LogCapture log;
    EXPECT_EQ(Run("V\\6\\1\\\\", player), "*\r\n" + WithChecksum("*V\\01\\\\"));
    EXPECT_EQ(log.Count("VLStatus", "VL Play of FB1 settles for 20 ms"), 1u);
}

// Without a scene proxy the frame buffer's play-done state is awaited.
TEST_F(PlayTrackingTest, WithoutASceneThePlayDoneStateIsAwaited)
{
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = 3;
    EXPECT_EQ(Run("V\\6\\1\\\\", player), "*\r\n" + WithChecksum("*V\\01\\\\"));
    EXPECT_EQ(frameBuffers.busyPolls.load(), -1);
    EXPECT_EQ(plays.asked, (std::vector<int32_t>{1}));
}

// Closing the canvas document ends tracking: plays are no longer followed
// nor answered by a V reply.
TEST_F(PlayTrackingTest, EndingTrackingLeavesPlaysUnanswered)
{
    plays.scene = std::make_shared<ScriptedTrackedScene>(1, 7, 0);
    plays.scene->playing = false;
    processor.EndPlayTracking();
    EXPECT_EQ(Run("V\\6\\1\\\\", player), "*\r\n");
    EXPECT_EQ(plays.scene->tests.load(), 0);
}

// The list itself: finished entries go at each examination, a dropped entry
// is gone, and nothing is added once it is closed.
TEST(TrackedPlaysTest, EntriesLeaveWhenTheirScenesEnd)
{
    CTrackedPlays list;
    auto first = std::make_shared<ScriptedTrackedScene>(1, 3, 0);
    auto second = std::make_shared<ScriptedTrackedScene>(2, 4, 0);
    const uint64_t a = list.Add(first);
    const uint64_t b = list.Add(second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(list.Examine(), 2u);
    first->playing = false;
    EXPECT_EQ(list.Examine(), 1u);
    EXPECT_FALSE(list.Contains(a));
    EXPECT_TRUE(list.Contains(b));
    EXPECT_EQ(list.Add(nullptr), 0u);
    list.Remove(b);
    EXPECT_EQ(list.Count(), 0u);
    list.Add(second);
    list.Close();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(list.Enabled());
    EXPECT_EQ(list.Add(second), 0u);
}

} // namespace
