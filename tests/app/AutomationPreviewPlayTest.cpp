// The application as an automation client on its session bus reaches it: the
// program in this process for an automation client (-FORCESERVER) serves
// the bus of a dbus-daemon of the test's own, and a client connection plays
// frame buffer 1 once its output is set for preview: the main frame refuses
// the play ("PLAY ABORTED; FB not present or set for preview"), an
// immediate play answers FALSE and a waiting one TRUE after its empty wait.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "support/LogCapture.h"
#include "AutomationBusClient.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

TEST(AutomationPreviewPlay, APlayOnAPreviewOutputIsRefused)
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
        auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(document->GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        manager->SetFrameBufferRole(fb1->GetOutputIndex(), orvia::kRolePreview, 0);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("preview-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        // The program's server is single use: its client calls the unique name that answered.
        const QString server = created.service();
        const QString proxy =
            Value(Invoke(client, server, root, "FrameBuffer", 1, {1})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(proxy.startsWith(QStringLiteral("/Orvia/Object/"))) << proxy.toStdString();

        const struct
        {
            int options;
            bool answer;
        } cases[] = {{0, false}, {1, true}};
        for (const auto& row : cases) {
            SCOPED_TRACE(row.options);
            const size_t before = log.Count("Automation", "PLAY ABORTED; FB not present or set for preview");
            const QDBusMessage reply = Invoke(client, server, proxy, "Play", 1, {row.options});
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            EXPECT_EQ(Value(reply).toBool(), row.answer);
            EXPECT_EQ(log.Count("Automation", "PLAY ABORTED; FB not present or set for preview"), before + 1);
        }
        EXPECT_FALSE(fb1->IsRunning());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("preview-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
