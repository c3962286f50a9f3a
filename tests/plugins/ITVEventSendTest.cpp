// Interactive-TV events as they play: the ITV event object hands the event
// of a playing frame to the view service the plug-in host installs, which
// delivers its texts to a loopback listener here, one text per connection,
// each followed by one zero byte. And the client socket's reports to its
// owner. (What a stopped output shows: ITVEventControlTest.cpp.)

#include "platform/prompt/PromptService.h"
#include "support/AnsweringPresenter.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "plugins/itv/ClientSocket.h"
#include "plugins/itv/ClientSocketOwner.h"
#include "plugins/itv/ITVEventSender.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/plugins/LoopbackTarget.h"
#include "support/scene/FakeTimelineControl.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::plugins;

constexpr int kWaitMs = 5000;

using test::LoopbackTarget;

std::string Zeroed(const std::string& text)
{
    return text + std::string(1, '\0');
}

class ITVEventSend : public ::testing::Test
{
protected:
    ITVEventSend() { m_host.InstallServices(); }
    ~ITVEventSend() override { m_host.WithdrawServices(); }

    // The sockets' event loop, made before anything here.
    QApplication& m_app = test::WidgetApplication();

    CITVEvent PackageEvent(int32_t mode) const
    {
        CITVEvent event;
        event.transport = CITVEvent::kTransportPackage;
        event.packageMode = mode;
        event.basePage = "pages\\index.htm";
        event.targetAddress = "127.0.0.1";
        event.targetPort = target.Port();
        return event;
    }
    void PlayFrame(CITVEvent event, int32_t frame)
    {
        m_itv.SetEventAt(event, frame);
        m_itv.OnFrame(nullptr, &frame, nullptr);
    }

    test::TempDir program;
    CPluginHost m_host{program.path()};
    test::FakeTimelineControlHost m_timeline;
    ScopedService<ITimelineControlHost> m_timelineService{&m_timeline};
    CITVEventPrimitive m_itv;
    LoopbackTarget target;
};

TEST_F(ITVEventSend, APlayingPackageGoesOutOneTextPerConnection)
{
    m_timeline.playing = true;
    const struct
    {
        int32_t mode;
        bool fromPlayoutThread;
    } cases[] = {
        {CITVEvent::kPackageFiles, false},
        {CITVEvent::kPackageFiles, true},
        {CITVEvent::kPackageTrigger, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.mode);
        target.closed.clear();
        target.accepted = 0;
        const CITVEvent event = PackageEvent(entry.mode);
        if (entry.fromPlayoutThread) {
            std::thread playout([&] { PlayFrame(event, 4); });
            playout.join();
        } else {
            PlayFrame(event, 4);
        }
        const std::string package = Zeroed(event.BuildDocument());
        const std::vector<std::string> expected =
            entry.mode == CITVEvent::kPackageFiles
                ? std::vector<std::string>{Zeroed("<package mode=\"deleteall\"/>"), package,
                                           Zeroed("<package mode=\"transmit\"/>")}
                : std::vector<std::string>{package};
        ASSERT_TRUE(target.WaitForClosed(expected.size()));
        QTest::qWait(50); // no further connection follows
        EXPECT_EQ(target.accepted, expected.size());
        EXPECT_EQ(target.closed, expected);
    }
}

TEST_F(ITVEventSend, APausedEventAsksBeforeItSends)
{
    m_timeline.playing = true;
    CITVEvent event = PackageEvent(CITVEvent::kPackageTrigger);
    event.pause = 1;
    const struct
    {
        int32_t answer;
        size_t sent;
    } cases[] = {{IDNO, 0}, {IDCANCEL, 0}, {IDYES, 1}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.answer);
        auto answers = std::make_shared<test::AnsweringPresenter>(entry.answer);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
        PlayFrame(event, 7);
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        EXPECT_EQ(answers->texts, QStringList{QStringLiteral("Transmit ?")});
        if (entry.sent != 0) {
            ASSERT_TRUE(target.WaitForClosed(entry.sent));
        }
        QTest::qWait(50);
        EXPECT_EQ(target.accepted, entry.sent);
    }
    EXPECT_EQ(target.closed, std::vector<std::string>{Zeroed(event.BuildDocument())});
}

TEST(ITVTargetPort, OnlyDecimalPortNumbersAreTargets)
{
    const struct
    {
        const char* text;
        bool valid;
        uint16_t port;
    } cases[] = {
        {"123", true, 123}, {" 8080 ", true, 8080}, {"65535", true, 65535}, {"0", false, 0},
        {"65536", false, 0}, {"-1", false, 0},     {"0x50", false, 0},      {"", false, 0},
    };
    for (const auto& entry : cases) {
        uint16_t port = 0;
        EXPECT_EQ(ParseITVTargetPort(entry.text, &port), entry.valid) << entry.text;
        if (entry.valid) {
            EXPECT_EQ(port, entry.port) << entry.text;
        }
    }
}

TEST(ITVEventSender, ABadTargetSendsNothing)
{
    LoopbackTarget target;
    CITVEventSender sender;
    ITVMessageBlock block;
    block.document = "text";
    block.targetAddress = "127.0.0.1";
    block.targetPort = "port";
    EXPECT_FALSE(sender.Send(block));
    block.targetAddress = "localhost; rm";
    block.targetPort = target.Port();
    EXPECT_FALSE(sender.Send(block));
    QTest::qWait(50);
    EXPECT_EQ(target.accepted, 0u);
}

class RecordingOwner : public IClientSocketOwner
{
public:
    void OnSocketConnected() override { ++connected; }
    void OnSocketClosed() override { ++closed; }
    int connected = 0;
    int closed = 0;
};

TEST(ClientSocket, ReportsTheConnectionAndThePeersClose)
{
    test::WidgetApplication();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    RecordingOwner owner;
    CClientSocket socket(&owner);
    EXPECT_EQ(socket.IsConnected(), 0);
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.connected == 1; }, kWaitMs));
    EXPECT_EQ(socket.IsConnected(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kWaitMs));
    QTcpSocket* peer = server.nextPendingConnection();
    peer->write("ignored by the client");
    peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.closed == 1; }, kWaitMs));
    EXPECT_EQ(socket.IsConnected(), 0);
}

TEST(ClientSocket, AFailedConnectReportsNothing)
{
    test::WidgetApplication();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const uint16_t port = server.serverPort();
    server.close(); // nothing listens there any more
    RecordingOwner owner;
    CClientSocket socket(&owner);
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.IsClosed(); }, kWaitMs));
    QTest::qWait(20);
    EXPECT_EQ(owner.connected, 0);
    EXPECT_EQ(owner.closed, 0);
    EXPECT_EQ(socket.IsConnected(), 0);
    EXPECT_FALSE(socket.Connect(QStringLiteral("not-an-address"), port));
}

} // namespace
