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
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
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

// The pause status of a scene on FB1's output shows on FB1 itself (the
// frame buffer is the scene's status output): the scene held at its events'
// pause puts its text there, and V 5 15, which lets the scene go on, clears
// it again.
class PauseStatusOnAir : public RemotePauseRelease
{
};

TEST_F(PauseStatusOnAir, TheHeldScenesPauseTextShowsOnItsOutputUntilVFiveFifteen)
{
    constexpr int32_t kLength = 20;
    constexpr int32_t kPauseAt = 5;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph* scene = item->GetScene();
    scene->SetDefaultFrameBuffer(fb1);
    scene->SetMessageName(QStringLiteral("Held"));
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
    ASSERT_TRUE(orvia::WaitPumping([&] { return scene->IsWaitingAtEvent(); }, 10000)) << "held at its pause on air";

    const QString paused = QStringLiteral("<Held>: Paused for Keypress");
    ASSERT_TRUE(scene->ShowPauseStatus(1, -1));
    EXPECT_EQ(fb1->GetStatusText(), paused) << "the scene's output shows its pause";

    orvia::test::NotedReplies connection;
    FeedRemoteCommand(*processor, connection, "V\\5\\15\\1\\\\\r");
    EXPECT_EQ(connection.Take().rfind("*\r\n", 0), 0u) << "acknowledged";
    EXPECT_TRUE(output->FinishPlay(10000)) << "released, the message plays to its end";
    EXPECT_NE(fb1->GetStatusText(), paused) << "the release cleared the pause text";
    scene->SetDefaultFrameBuffer(nullptr);
}

// On FB1's output every running transformation moves on with the output's
// frames: an events loop jumps back from the frame it stands at (so the
// message plays the looped frames again, and longer than it lasts), and a
// transformation that has played to its end hands its node to the next of
// its chain ("Effect In" into the default), which plays from its start.
// The program starts once a test program: suites of their own.
class EventsLoopOnAir : public RemotePauseRelease
{
};

TEST_F(EventsLoopOnAir, AnEventsLoopOnAirJumpsBackAndPlaysTheLoopedFramesAgain)
{
    constexpr int32_t kLength = 20;
    constexpr int32_t kLoopAt = 10;
    constexpr int32_t kLoopFrames = 6;
    constexpr int32_t kLoopStep = 2;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph* scene = item->GetScene();
    scene->SetDefaultFrameBuffer(fb1);
    auto* events = new CNode(new CEventPrimitive(), scene, true);
    events->SetName(QStringLiteral("Events"));
    ASSERT_GE(scene->AddLink(events, nullptr, -1, true), 0);
    ASSERT_TRUE(events->FindTransformation(QStringLiteral("Default"))
                    ->Resize(static_cast<float>(kLength - 1), false, true));
    // One jump back of six frames at frame 10, as the loop page keys it.
    const auto key = [&](int32_t attribute, int32_t frame, double value) {
        return events->SetKeyFrame(attribute, frame, value, kLoopStep, 1, nullptr, false);
    };
    ASSERT_TRUE(key(orvia::attr::LoopEnabled, kLoopAt - 1, 0));
    ASSERT_TRUE(key(orvia::attr::LoopEnabled, kLoopAt, 1));
    ASSERT_TRUE(key(orvia::attr::LoopFrames, kLoopAt, kLoopFrames));
    ASSERT_TRUE(key(orvia::attr::LoopIterations, kLoopAt, 1));
    ASSERT_TRUE(key(orvia::attr::LoopEnabled, kLoopAt + 1, 0));
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_NE(output, nullptr);
    const int64_t before = output->GetPlayedFrames();
    ASSERT_GE(output->AddScene(item, orvia::CSceneManager::kAddSticky | orvia::CSceneManager::kAddRearm, false), 0);
    ASSERT_TRUE(output->StartOutput());
    ASSERT_TRUE(output->FinishPlay(10000)) << "the message plays to its end";
    const CTransformation* played = events->GetActiveTransformation();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->GetPlayState().GetTimeBase(), kLoopFrames) << "the events transformation jumped back once";
    EXPECT_GE(output->GetPlayedFrames() - before, kLength + kLoopFrames) << "the looped frames played again";
    scene->SetDefaultFrameBuffer(nullptr);
}

class TransitionChainOnAir : public RemotePauseRelease
{
};

// A title that notes, on the play thread as it is drawn, which transformation
// its node shows and the frame of that transformation it is drawn at (the
// node hands its primitive the transformation's own frame).
class ChainNotingPrimitive : public CPrimitive
{
public:
    struct Drawn
    {
        const CTransformation* transformation;
        int32_t frame;
    };
    ChainNotingPrimitive() : CPrimitive(false) {}
    void Draw(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        CPrimitive::Draw(state, frame, field);
        const CNode* node = GetOwnerNode();
        const CTransformation* shown = node ? node->GetActiveTransformation() : nullptr;
        std::lock_guard guard(m_drawnLock);
        m_drawn.push_back({shown, frame ? *frame : -1});
    }
    std::vector<Drawn> TakeDrawn()
    {
        std::lock_guard guard(m_drawnLock);
        return std::move(m_drawn);
    }

private:
    std::mutex m_drawnLock;
    std::vector<Drawn> m_drawn;
};

TEST_F(TransitionChainOnAir, EffectInRunsIntoTheDefaultOnAirWhichPlaysFromItsStart)
{
    constexpr int32_t kEffectInLength = 10;
    constexpr int32_t kDefaultLength = 40;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph* scene = item->GetScene();
    scene->SetDefaultFrameBuffer(fb1);
    auto* noting = new ChainNotingPrimitive();
    auto* title = new CNode(noting, scene, true);
    title->SetName(QStringLiteral("Title"));
    ASSERT_GE(scene->AddLink(title, nullptr, -1, true), 0);
    ASSERT_TRUE(title->FindTransformation(QStringLiteral("Default"))
                    ->Resize(static_cast<float>(kDefaultLength - 1), false, true));
    ASSERT_TRUE(title->AddTransformation(QStringLiteral("Effect In"), false, nullptr, 0));
    CTransformation* effectIn = title->GetActiveTransformation();
    ASSERT_NE(effectIn, nullptr);
    ASSERT_EQ(effectIn->GetName(), QStringLiteral("Effect In"));
    ASSERT_EQ(effectIn->GetNextTransformationName(), QStringLiteral("Default")) << "chained to the default";
    ASSERT_TRUE(effectIn->Resize(static_cast<float>(kEffectInLength - 1), false, true));
    const CTransformation* fallback = title->FindTransformation(QStringLiteral("Default"));
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_NE(output, nullptr);
    ASSERT_GE(output->AddScene(item, orvia::CSceneManager::kAddSticky | orvia::CSceneManager::kAddRearm, false), 0);
    ASSERT_TRUE(output->StartOutput());
    ASSERT_TRUE(output->FinishPlay(10000)) << "the message plays to its end";
    const std::vector<ChainNotingPrimitive::Drawn> drawn = noting->TakeDrawn();
    const auto first = std::find_if(drawn.begin(), drawn.end(),
                                    [&](const ChainNotingPrimitive::Drawn& d) { return d.transformation == fallback; });
    ASSERT_NE(first, drawn.end()) << "\"Effect In\" ran into the default on air";
    EXPECT_GT(first - drawn.begin(), 0) << "the effect was drawn first";
    EXPECT_GE(first->frame, 0);
    EXPECT_LT(first->frame, kEffectInLength / 2) << "the default plays from its start";
    scene->SetDefaultFrameBuffer(nullptr);
}

// A take brings the message on by its effect-in transition: the one a rule
// (or the operator) bound to the role, here "Grow" of the title, though the
// canvas shows the default; V 6 1 takes the canvas's message to FB1.
class EffectInTakeOnAir : public RemotePauseRelease
{
};

TEST_F(EffectInTakeOnAir, VSixOneTakesTheCanvasMessageInByItsEffectInTransition)
{
    CTimelineDoc* document = m_app->GetTimelineDoc();
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    auto* title = new CNode(new CPrimitive(false), canvas, true);
    title->SetName(QStringLiteral("Title"));
    ASSERT_GE(canvas->AddLink(title, nullptr, -1, true), 0);
    ASSERT_TRUE(canvas->AddTransition(QStringLiteral("Grow"), false));
    ASSERT_TRUE(title->AddTransformation(QStringLiteral("Grow"), false, nullptr, 0));
    ASSERT_TRUE(canvas->ActivateTransform(QStringLiteral("Default"), CSceneGraph::kActivateNow));
    canvas->AssignTransformRole(3, QStringLiteral("Grow"));
    ASSERT_EQ(title->GetActiveTransformation()->GetName(), QStringLiteral("Default")) << "the canvas shows the default";
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_NE(output, nullptr);

    orvia::test::NotedReplies connection;
    FeedRemoteCommand(*processor, connection, "V\\6\\1\\\\\r");
    EXPECT_EQ(connection.Take().rfind("*\r\n", 0), 0u) << "acknowledged";
    ASSERT_TRUE(orvia::WaitPumping([&] { return output->GetActiveItem() != nullptr; }, 10000)) << "taken to FB1";
    CSceneGraph* onAir = output->GetActiveItem()->GetScene();
    ASSERT_NE(onAir, nullptr);
    EXPECT_EQ(onAir->GetActiveTransformName(), QStringLiteral("Grow"));
    const CNode* shown = onAir->FindNodeW(QStringLiteral("Title"), nullptr);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetActiveTransformation(), nullptr);
    EXPECT_EQ(shown->GetActiveTransformation()->GetName(), QStringLiteral("Grow")) << "the title comes on by it";
}

} // namespace
