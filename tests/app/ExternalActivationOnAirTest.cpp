// An "Activation (External)" event in the running program (headless): a
// persistent message "News A" taken from the canvas holds on FB1's output;
// a second message, read and taken by number over the remote interface,
// plays beside it, and its event at its fifth frame asks for the
// transition "Out" in the messages of its output whose description begins
// with "News". The play thread reaches the event: "News A" switches to
// "Out", the message that sent it keeps its own.

#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/kinds/PBEGlobalActivation.h"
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
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace external_activation_on_air_test {

// Shift and the take key: FB1's canvas message to air.
constexpr const char* kTake = "Y\\\xD5\xF9\\\\\r";

// Notes every reply.
class ReplyNotes : public IVLConnection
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

// Feeds the command on a connection thread while this (the user-interface)
// thread serves the main frame; the replies.
std::vector<std::string> Feed(CVLCmdProcess& processor, CCommandBuffer& buffer, ReplyNotes& connection,
                              const std::string& bytes)
{
    orvia::test::FeedRemoteCommand(processor, buffer, connection, bytes);
    return connection.Take();
}

// The scene on the output whose message has `description`; null when none.
CSceneGraph* SceneOnAir(orvia::CSceneManager& output, const QString& description)
{
    std::vector<orvia::CPlayItem*> items;
    output.GetPlayMapItems(items);
    for (orvia::CPlayItem* item : items) {
        if (item->GetScene() && item->GetScene()->GetMessageDescription() == description)
            return item->GetScene();
    }
    return nullptr;
}

// Makes a canvas message a persistent one of `description` with the
// transform "Out" beside its own, as the editor would; with a pattern its
// events node gets an "Activation (External)" event at frame 5 for the
// transition "Out" in the messages whose description begins with it, on
// its own output.
bool MakeCanvasMessage(CSceneGraph& scene, const QString& description, int32_t frames, const QString& pattern = {})
{
    constexpr int32_t kEventFrame = 5;
    constexpr int16_t kBeginsWith = 1;
    scene.SetMessageDescription(description);
    scene.SetPersistent(true);
    if (!scene.GetTransformEvent(QStringLiteral("Out"), true, false))
        return false;
    bool create = true;
    CNode* node = scene.GetEventsNode(&create, QString());
    auto* events = node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!events || !node->SetEndFrame(frames - 1, false, false))
        return false;
    if (pattern.isEmpty())
        return true;
    auto* activation =
        dynamic_cast<CPBEGlobalActivation*>(events->AddEventAtFrame(orvia::events::kGlobalActivation, kEventFrame));
    if (!activation)
        return false;
    activation->description = pattern;
    activation->transition = QStringLiteral("Out");
    activation->descriptionMatch = kBeginsWith;
    activation->allOutputs = false;
    return true;
}

// The scene on the output beside `besides`; null when none.
CSceneGraph* OtherSceneOnAir(orvia::CSceneManager& output, const CSceneGraph* besides)
{
    std::vector<orvia::CPlayItem*> items;
    output.GetPlayMapItems(items);
    for (orvia::CPlayItem* item : items) {
        if (item->GetScene() && item->GetScene() != besides)
            return item->GetScene();
    }
    return nullptr;
}

TEST(ExternalActivationOnAir, TheEventOfOneMessageSwitchesTheMatchingMessageOnItsOutput)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const QString kOut = QStringLiteral("Out");
    const QString kNews = QStringLiteral("News A");
    const QString kSport = QStringLiteral("Sport");
    orvia::test::ProgramArguments commandLine{"--headless"};
    auto app = std::make_unique<COrviaApp>(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app->InitInstance());
    CTimelineDoc* document = app->GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    orvia::CSceneManager& output = *fb1->GetOutputSceneManager();
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);
    CCommandBuffer buffer;
    ReplyNotes connection;

    // "News A" made on the canvas and taken to air, where it plays its
    // frames and holds.
    CSceneGraph* newsScene = fb1->GetScene();
    ASSERT_NE(newsScene, nullptr);
    ASSERT_TRUE(MakeCanvasMessage(*newsScene, kNews, 2));
    EXPECT_EQ(Feed(*processor, buffer, connection, kTake), std::vector<std::string>{"*\r\n"});
    ASSERT_TRUE(orvia::WaitPumping(
        [&] { return SceneOnAir(output, kNews) && output.GetPlayedFrames() > 0 && !fb1->IsPlaying(); }, 30000));
    newsScene = SceneOnAir(output, kNews);
    ASSERT_NE(newsScene->GetActiveTransformName(), kOut);
    // "Sport" made on the canvas, now empty, saved as message 6 and read
    // and taken by number beside it (the description it comes back with,
    // "Sport" or "Untitled", does not begin with "News").
    ASSERT_NE(fb1->GetScene(), nullptr);
    ASSERT_TRUE(MakeCanvasMessage(*fb1->GetScene(), kSport, 60, QStringLiteral("News")));
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString((folder / "00000006.orv").string())));
    EXPECT_EQ(Feed(*processor, buffer, connection, "Y\\6\xF8\\\\\r"), std::vector<std::string>{"*\r\n"});
    CSceneGraph* sportScene = nullptr;
    ASSERT_TRUE(orvia::WaitPumping(
        [&] {
            sportScene = OtherSceneOnAir(output, newsScene);
            return sportScene != nullptr;
        },
        30000));

    EXPECT_TRUE(orvia::WaitPumping([&] { return newsScene->GetActiveTransformName() == kOut; }, 30000))
        << "News A is still in " << newsScene->GetActiveTransformName().toStdString();
    EXPECT_EQ(SceneOnAir(output, kNews), newsScene) << "News A stays on air";
    EXPECT_EQ(OtherSceneOnAir(output, newsScene), sportScene) << "the message read plays beside it";
    EXPECT_NE(sportScene->GetActiveTransformName(), kOut) << "its description does not begin with News";
    EXPECT_EQ(app->ExitInstance(), 0);
}

} // namespace external_activation_on_air_test
