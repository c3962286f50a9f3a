// A message that fails on air in the running program (headless), taken by
// the remote take: an object that throws while the virtual output draws its
// frame makes the play thread report "Scene Exception Error R!" once; the
// message leaves FB1's output at once (its play map is empty) and the play
// ends. An object that throws while the next take readies the messages on
// air makes that take report "Scene Exception Error B!": the message leaves
// the output and the operator is told (headless the prompt is logged).

#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace failing_scene_on_air_test {

using orvia::test::FeedRemoteCommand;

// Notes every reply.
class NotingConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_replies.emplace_back(data, length);
        return true;
    }
    std::string Label() const override { return "VL-test"; }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(m_replies, {});
    }

private:
    std::mutex m_lock; // guards m_replies
    std::vector<std::string> m_replies;
};

// An object set to play to its own end whose end an output's play thread
// cannot learn: asking it there throws (the user-interface thread may ask).
class FailingOnAirObject : public CPrimitive, public orvia::IPlayToEndSceneRole
{
public:
    bool PlaysToItsEnd() const override { return true; }
    bool IsFinishedAt(int32_t) const override
    {
        if (std::this_thread::get_id() != m_uiThread)
            throw std::runtime_error("the object's frame");
        return true;
    }

private:
    const std::thread::id m_uiThread = std::this_thread::get_id();
};

// A text window whose rows cannot be published once armed.
class FailingTemplates : public CPrimitive, public orvia::ITextWindowSceneRole
{
public:
    FailingTemplates() { SetRenderPassMask(orvia::ptype::kMaskTextWindow); }
    int32_t GetWindowKind() const override { return kText; }
    void RefreshLinks() override {}
    bool HasEmbeddedNodes() const override { return false; }
    void CollectEmbeddedNodes(int32_t, CNodeList&) override {}
    CNode* GetLinkedNode() const override { return nullptr; }
    void DropLink() override {}
    void SetObjectTextureMode(bool) override {}
    void PublishRowData(bool) override
    {
        if (armed.load())
            throw std::runtime_error("the window's rows");
    }
    void SetWindowsFlag(uint8_t) override {}
    void Stop() override {}
    std::atomic<bool> armed{false};
};

struct Program
{
    Program()
    {
        static orvia::test::ProgramArguments commandLine{"--headless"};
        app = std::make_unique<COrviaApp>(commandLine.Count(), commandLine.Values());
    }
    std::unique_ptr<COrviaApp> app;
};

constexpr const char* kTake = "Y\\\xD5\xF9\\\\\r";

TEST(FailingSceneOnAirDraw, AnObjectThatThrowsWhileItsFrameIsDrawnTakesItsMessageOffAirOnce)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    Program program;
    ASSERT_TRUE(program.app->InitInstance());
    CTimelineDoc* document = program.app->GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    CSceneGraph* scene = fb1->GetScene();
    ASSERT_NE(scene, nullptr);
    auto* node = new CNode(new FailingOnAirObject, scene, true);
    node->SetName(QStringLiteral("Failing"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    CCommandBuffer buffer;
    NotingConnection connection;
    FeedRemoteCommand(*processor, buffer, connection, kTake);
    EXPECT_EQ(connection.Take(), std::vector<std::string>{"*\r\n"});
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_TRUE(orvia::WaitPumping([&] { return output->GetExpelledCount() == 1 && !fb1->IsPlaying(); }, 30000));
    EXPECT_EQ(output->GetPlayMapSize(), 0);
    EXPECT_EQ(fb1->GetErrorMessage(), QStringLiteral("Scene Exception Error R!"));
    EXPECT_EQ(log.Count("Main", "Scene Exception Error R!"), 1u) << "it failed once, not every frame";
    EXPECT_EQ(log.Count("OSG", "from FB1 Output Succeeded"), 1u);
    EXPECT_EQ(log.Count("MessageBox", "A problem was found"), 0u) << "a draw's failure prompts nobody";
    EXPECT_EQ(program.app->ExitInstance(), 0);
}

TEST(FailingSceneOnAirStart, AMessageOnAirThatFailsTheNextTakeIsTakenOffAndTheOperatorTold)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    Program program;
    ASSERT_TRUE(program.app->InitInstance());
    CTimelineDoc* document = program.app->GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    CSceneGraph* scene = fb1->GetScene();
    ASSERT_NE(scene, nullptr);
    auto* templates = new FailingTemplates;
    auto* node = new CNode(templates, scene, true);
    node->SetName(QStringLiteral("Rows"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               folder / "00000001.orv", std::filesystem::copy_options::overwrite_existing);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    // The message goes on air and holds its frame.
    CCommandBuffer buffer;
    NotingConnection connection;
    FeedRemoteCommand(*processor, buffer, connection, kTake);
    orvia::CSceneManager* output = fb1->GetOutputSceneManager();
    ASSERT_TRUE(orvia::WaitPumping([&] { return output->GetPlayedFrames() > 0 && !fb1->IsPlaying(); }, 30000));
    ASSERT_EQ(output->GetPlayMapSize(), 1);

    // The next message's take readies what is on air first: that fails.
    templates->armed = true;
    FeedRemoteCommand(*processor, buffer, connection, "Y\\1\xF8\\\\\r");
    ASSERT_TRUE(orvia::WaitPumping([&] { return log.CountWritten("MessageBox", "A problem was found") > 0; }, 30000));
    templates->armed = false;
    EXPECT_EQ(fb1->GetErrorMessage(), QStringLiteral("Scene Exception Error B!"));
    EXPECT_EQ(log.Count("Main", "Scene Exception Error B!"), 1u);
    EXPECT_EQ(output->GetExpelledCount(), 1u);
    std::vector<orvia::CPlayItem*> onAir;
    output->GetPlayMapItems(onAir);
    for (orvia::CPlayItem* item : onAir)
        EXPECT_NE(item->GetScene(), scene) << "the failing message is off the output";
    EXPECT_EQ(program.app->ExitInstance(), 0);
}

} // namespace failing_scene_on_air_test
