// The remote commands in the running program (headless) wait for the real
// play of a frame buffer: the application's frame buffers port reports FB1
// (the virtual output) busy while it plays sample message 2, a crawl of 384
// frames. Without a scene the automation subsystem tracks, the take of V 6
// replies after the crawl's last frame (then the settle time), not a settle
// time after the take. V 5 15 releases the pause an output holds.

#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/playout/PauseCheck.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using orvia::test::FeedRemoteCommand;

// A connection that notes, with every reply, whether FB1's output was
// playing when the reply was sent.
class PlayNotingConnection : public IVLConnection
{
public:
    explicit PlayNotingConnection(const orvia::CFrameBuffer& buffer) : m_buffer(buffer) {}
    bool Send(const char* data, size_t length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_replies.emplace_back(std::string(data, length), m_buffer.IsRunning() || m_buffer.IsPlaying());
        return true;
    }
    std::string Label() const override { return "VL-play"; }
    std::vector<std::pair<std::string, bool>> Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(m_replies, {});
    }

private:
    const orvia::CFrameBuffer& m_buffer;
    std::mutex m_lock; // guards m_replies
    std::vector<std::pair<std::string, bool>> m_replies;
};

TEST(RemotePlayWait, VSixRepliesAfterTheFrameBuffersPlayHasEnded)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    ASSERT_NE(buffers, nullptr);
    EXPECT_FALSE(buffers->IsBusy(1)) << "nothing plays yet";
    EXPECT_FALSE(buffers->IsBusy(7)) << "no such frame buffer";

    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000002.orv",
                               folder / "00000002.orv", std::filesystem::copy_options::overwrite_existing);

    // The read key puts the crawl on the playing output; the port follows
    // its play to the end.
    CCommandBuffer buffer;
    PlayNotingConnection connection(*fb1);
    FeedRemoteCommand(*processor, buffer, connection, "Y\\2\xF8\\\\\r");
    const std::vector<std::pair<std::string, bool>> readReplies = connection.Take();
    ASSERT_EQ(readReplies.size(), 1u);
    EXPECT_EQ(readReplies[0].first, "*\r\n");
    ASSERT_TRUE(orvia::WaitPumping([&] { return buffers->IsBusy(1); }, 20000)) << "the read plays the crawl";
    ASSERT_TRUE(orvia::WaitPumping([&] { return !buffers->IsBusy(1); }, 60000));
    EXPECT_FALSE(fb1->IsRunning());
    const size_t preloads = log.Count("OSG", "Preloading");

    FeedRemoteCommand(*processor, buffer, connection, "V\\6\\1\\\\\r");
    std::string reply = "*V\\01\\\\";
    orvia::vexlan::AppendChecksum(reply);
    const std::vector<std::pair<std::string, bool>> replies = connection.Take();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].first, "*\r\n");
    EXPECT_EQ(replies[1].first, reply + "\r\n");
    EXPECT_GT(log.Count("OSG", "Preloading"), preloads) << "the take played the crawl again";
    EXPECT_FALSE(replies[1].second) << "the reply came while FB1 still played";
    EXPECT_EQ(log.Count("VLStatus", "VL Play of FB1 settles for"), 1u);
    EXPECT_EQ(log.Count("VLStatus", "VL Play for"), 1u) << "the take's scene is tracked";
    EXPECT_EQ(log.Count("VLStatus", "finished (0 in progress)"), 1u) << "until its play ended";

    EXPECT_EQ(app.ExitInstance(), 0);
}

// FB1 (the virtual output) has an output scene manager apart from its
// canvas: a read over the playing crawl goes ahead at once, and the take
// that follows it makes the crawl leave air for the still. The play the
// crawl began therefore ends long before the crawl's own 384 frames; a read
// that waited for the crawl would see that play end at its full length.
TEST(RemoteReadOverAPlay, TheReadOverThePlayingCrawlReplacesItWithoutWaitingForItsEnd)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    ASSERT_NE(fb1->GetOutputSceneManager(), nullptr);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    ASSERT_NE(buffers, nullptr);
    EXPECT_TRUE(buffers->HasOverlay(1));

    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    for (const char* message : {"00000001.orv", "00000002.orv"})
        std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/" + message, folder / message,
                                   std::filesystem::copy_options::overwrite_existing);

    CCommandBuffer buffer;
    PlayNotingConnection connection(*fb1);
    FeedRemoteCommand(*processor, buffer, connection, "Y\\2\xF8\\\\\r");
    ASSERT_EQ(connection.Take().size(), 1u);
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_TRUE(orvia::WaitPumping([&] { return output->GetPlayedFrames() > 5; }, 20000)) << "the crawl is on air";

    FeedRemoteCommand(*processor, buffer, connection, "Y\\1\xF8\\\\\r");
    const std::vector<std::pair<std::string, bool>> replies = connection.Take();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].first, "*\r\n");
    ASSERT_TRUE(orvia::WaitPumping([&] { return !buffers->IsBusy(1); }, 60000));

    // One play: the crawl's, ended by the still that replaced it.
    const std::regex finished("FB1 finished \\((\\d+) frames played\\)");
    std::vector<int> plays;
    for (const std::string& line : log.Lines("Main")) {
        std::smatch match;
        if (std::regex_search(line, match, finished))
            plays.push_back(std::stoi(match[1]));
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_LT(plays[0], 384 / 2) << "the read waited for the crawl";
    EXPECT_EQ(log.Count("OSG", "HandlePlayStates => Remove Untitled (00000002.orv) from FB1 Output"), 1u);
    orvia::CPlayItem* onAir = output->GetActiveItem();
    ASSERT_NE(onAir, nullptr);
    EXPECT_TRUE(onAir->GetFileName().endsWith(QStringLiteral("00000001.orv")));

    EXPECT_EQ(app.ExitInstance(), 0);
}

// The headless program, its FB1 (the virtual output) and its remote
// command processor.
class RemotePauseRelease : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
        m_app = std::make_unique<COrviaApp>(m_commandLine.Count(), m_commandLine.Values());
        ASSERT_TRUE(m_app->InitInstance());
        CTimelineDoc* document = m_app->GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        processor = orvia::Service<CVLCmdProcess>();
        ASSERT_NE(processor, nullptr);
    }
    void TearDown() override
    {
        if (m_app) {
            EXPECT_EQ(m_app->ExitInstance(), 0);
        }
    }

    orvia::test::ProgramArguments m_commandLine{"--headless"};
    std::unique_ptr<COrviaApp> m_app;
    orvia::CFrameBuffer* fb1 = nullptr;
    CVLCmdProcess* processor = nullptr;
};

TEST_F(RemotePauseRelease, VFiveFifteenReleasesThePauseOfTheNamedOutput)
{
    fb1->GetPauseCheck().ClearRelease();

    orvia::test::NotedReplies connection;
    FeedRemoteCommand(*processor, connection, "V\\5\\15\\7\\\\\r");
    EXPECT_FALSE(fb1->GetPauseCheck().IsReleased()) << "another output's release";
    connection.Take();
    FeedRemoteCommand(*processor, connection, "V\\5\\15\\1\\\\\r");
    EXPECT_TRUE(fb1->GetPauseCheck().IsReleased());
    EXPECT_EQ(connection.Take().rfind("*\r\n", 0), 0u) << "acknowledged";

    fb1->GetPauseCheck().ClearRelease();
}

// A message on FB1's output that stops at its events' key pause is held
// there (longer than it lasts) until V 5 15 releases it, and then plays the
// rest of its frames to its end.
// The program starts once a test program: a suite of its own.
class RemotePauseReleaseOnAir : public RemotePauseRelease
{
};

TEST_F(RemotePauseReleaseOnAir, VFiveFifteenLetsAMessageHeldAtItsEventsPauseOnAirGoOn)
{
    constexpr int32_t kLength = 20;
    constexpr int32_t kPauseAt = 5;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph* scene = item->GetScene();
    scene->SetDefaultFrameBuffer(fb1);
    auto* events = new CNode(new CEventPrimitive(), scene, true);
    events->SetName(QStringLiteral("Events"));
    ASSERT_GE(scene->AddLink(events, nullptr, -1, true), 0);
    ASSERT_TRUE(events->FindTransformation(QStringLiteral("Default"))
                    ->Resize(static_cast<float>(kLength - 1), false, true));
    ASSERT_TRUE(events->SetPause(kPauseAt - 1, 0, 0, 0));
    ASSERT_TRUE(events->SetPause(kPauseAt, 1, 1, 0));
    ASSERT_TRUE(events->SetPause(kPauseAt + 1, 0, 0, 0));
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_NE(output, nullptr);
    ASSERT_GE(output->AddScene(item, orvia::CSceneManager::kAddSticky | orvia::CSceneManager::kAddRearm, false), 0);
    ASSERT_TRUE(output->StartOutput());
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (int i = 0; i < 1000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    };
    ASSERT_TRUE(waitFor([&] { return scene->IsWaitingAtEvent(); })) << "held at its pause on air";
    // Longer than the whole message lasts at FB1's rate.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(fb1->IsRunning()) << "the output's play holds the message";
    EXPECT_TRUE(scene->IsWaitingAtEvent());

    orvia::test::NotedReplies connection;
    FeedRemoteCommand(*processor, connection, "V\\5\\15\\1\\\\\r");
    EXPECT_EQ(connection.Take().rfind("*\r\n", 0), 0u) << "acknowledged";
    EXPECT_TRUE(output->FinishPlay(10000)) << "released, the message plays to its end";
    EXPECT_FALSE(scene->IsWaitingAtEvent());
    scene->SetDefaultFrameBuffer(nullptr);
}

} // namespace
