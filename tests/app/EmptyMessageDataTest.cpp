// SetMessageData without data in the running program (headless, its server
// on a session bus of the test's own): with sample message 2 (a crawl)
// playing on FB1, an automation client's empty message data clears the
// output as a read from elsewhere clears it (code 28: the play stops, the
// message's name is forgotten), logs what it cleared, and the given GUID
// becomes the canvas's; with another message of another GUID current on
// the canvas a new message is appended for the data that follows, and the
// other message stays whether or not it was ever saved.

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
#include "remote/ports/RemoteFrameBuffers.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;

class SilentConnection : public IVLConnection
{
public:
    bool Send(const char*, size_t) override { return true; }
    std::string Label() const override { return "VL-emptydata"; }
};

TEST(EmptyMessageData, ClearsThePlayingOutputWithCode28)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
        ASSERT_NE(buffers, nullptr);
        CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
        ASSERT_NE(processor, nullptr);

        const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000002.orv",
                                   folder / "00000002.orv", std::filesystem::copy_options::overwrite_existing);
        // The read key puts the crawl on the playing output.
        CCommandBuffer buffer;
        SilentConnection connection;
        std::atomic<bool> fed{false};
        std::thread feeder([&] {
            const std::string read = "Y\\2\xF8\\\\\r";
            processor->Receive(read.data(), read.size(), buffer, &connection);
            fed = true;
        });
        EXPECT_TRUE(orvia::WaitPumping([&] { return fed.load(); }, 60000));
        feeder.join();
        ASSERT_TRUE(orvia::WaitPumping([&] { return buffers->IsBusy(1); }, 20000)) << "the crawl plays";

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("empty-data-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage reply = Invoke(client, created.service(), root, "SetMessageData", 1,
                                          {QByteArray(), QStringLiteral("{NEXT-MESSAGE}")});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();

        EXPECT_TRUE(orvia::WaitPumping([&] { return !buffers->IsBusy(1); }, 5000)) << "the crawl was taken off";
        EXPECT_FALSE(fb1->IsRunning());
        EXPECT_TRUE(document->GetDisplayName().isEmpty()) << "code 28 forgets the message's name";
        EXPECT_EQ(document->GetMessageGUID(), QStringLiteral("{NEXT-MESSAGE}"));
        EXPECT_EQ(log.Count("KOVA", "SetMessageData rcvd no data, clearing scene GUID="), 1u);
        EXPECT_EQ(log.Count("KOVA", " of 1 present"), 1u) << "the canvas of FB1 held one message";
        EXPECT_EQ(log.Count("KOVA", "Appending new scene"), 0u) << "one message was present";

        // With a second message of another GUID current on the canvas, the
        // data that follows gets a new message of its own beside it; the
        // message before stays, read from its file or never saved.
        orvia::CSceneManager* canvas = fb1->GetCanvasSceneManager();
        ASSERT_NE(canvas, nullptr);
        struct KeptMessage {
            const char* what;
            QString guid;
            bool fromFile;
            QString next;
        };
        const KeptMessage rows[] = {
            {"read from its file", QStringLiteral("{ON-AIR}"), true, QStringLiteral("{SECOND}")},
            {"never saved", QStringLiteral("{UNSAVED}"), false, QStringLiteral("{THIRD}")},
        };
        for (const KeptMessage& row : rows) {
            SCOPED_TRACE(row.what);
            ASSERT_NE(fb1->AddScene(), nullptr);
            document->SetMessageGUID(row.guid);
            ASSERT_GE(canvas->GetPlayMapSize(), 2);
            ASSERT_EQ(fb1->GetCurrentItem()->GetGuidText(), row.guid);
            ASSERT_TRUE(fb1->GetCurrentItem()->GetFilePath().isEmpty());
            const QString kept = QString::number(fb1->GetCurrentItem()->GetId());
            if (row.fromFile)
                fb1->GetCurrentItem()->SetFilePath(QString::fromStdString((folder / "00000002.orv").string()));
            const QDBusMessage again = Invoke(client, created.service(), root, "SetMessageData", 1,
                                              {QByteArray(), row.next});
            ASSERT_EQ(again.type(), QDBusMessage::ReplyMessage) << again.errorMessage().toStdString();
            EXPECT_EQ(log.Count("KOVA", "Appending new scene; existing scene has non-empty GUID " + row.guid.toStdString()), 1u);
            ASSERT_NE(canvas->FindItemById(kept), nullptr) << "the other message stays";
            EXPECT_EQ(canvas->FindItemById(kept)->GetGuidText(), row.guid);
            ASSERT_NE(fb1->GetCurrentItem(), nullptr);
            EXPECT_NE(QString::number(fb1->GetCurrentItem()->GetId()), kept);
            EXPECT_EQ(fb1->GetCurrentItem()->GetGuidText(), row.next);
        }
        const QString appended = QString::number(fb1->GetCurrentItem()->GetId());

        // The same GUID again: nothing is appended.
        const QDBusMessage same = Invoke(client, created.service(), root, "SetMessageData", 1,
                                         {QByteArray(), QStringLiteral("{THIRD}")});
        ASSERT_EQ(same.type(), QDBusMessage::ReplyMessage) << same.errorMessage().toStdString();
        EXPECT_EQ(log.Count("KOVA", "Appending new scene"), 2u) << "one for each row above";
        EXPECT_EQ(QString::number(fb1->GetCurrentItem()->GetId()), appended);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("empty-data-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
