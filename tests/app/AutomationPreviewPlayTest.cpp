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

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A session bus daemon of the test's own, named in DBUS_SESSION_BUS_ADDRESS
// while the object lives.
class OwnSessionBus
{
public:
    OwnSessionBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~OwnSessionBus()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    const QString& Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

QDBusMessage Invoke(QDBusConnection& client, const QString& path, const char* name, uint flags,
                    const QVariantList& values)
{
    QDBusArgument list;
    list.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QVariant& value : values)
        list << QDBusVariant(value);
    list.endArray();
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), path,
                                                       QStringLiteral("Orvia.Dispatch"), QStringLiteral("Invoke"));
    call.setArguments({QString::fromLatin1(name), flags, QVariant::fromValue(list)});
    // The server runs on this thread: the call runs the event loop meanwhile.
    return client.call(call, QDBus::BlockWithGui, 60000);
}

QVariant Value(const QDBusMessage& reply)
{
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

TEST(AutomationPreviewPlay, APlayOnAPreviewOutputIsRefused)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    static int argc = 3;
    static char name[] = "orvia";
    static char headless[] = "--headless";
    static char server[] = "-FORCESERVER";
    static char* argv[] = {name, headless, server, nullptr};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    COrviaApp app(argc, argv);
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
        const QDBusMessage created = client.call(
            QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), QStringLiteral("/Orvia"),
                                           QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject")),
            QDBus::BlockWithGui, 60000);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString proxy = Value(Invoke(client, root, "FrameBuffer", 1, {1})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(proxy.startsWith(QStringLiteral("/Orvia/Object/"))) << proxy.toStdString();

        const struct
        {
            int options;
            bool answer;
        } cases[] = {{0, false}, {1, true}};
        for (const auto& row : cases) {
            SCOPED_TRACE(row.options);
            const size_t before = log.Count("Automation", "PLAY ABORTED; FB not present or set for preview");
            const QDBusMessage reply = Invoke(client, proxy, "Play", 1, {row.options});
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
