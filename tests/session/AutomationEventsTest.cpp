// Plug-in events reach the automation clients the way the program fires
// them: posted to the main window's fallback receiver, each goes to every
// client that holds an object of the server, as a targeted signal
// "Orvia.Events.Event" (s name, i id, av arguments) on that client's own
// connection. The server runs in this process on the test's session bus.

#include "EventRecorder.h"

#include "automation/server/AutomationServer.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "ui/PluginEventFallback.h"
#include "ui/ports/AutomationClients.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia;

QCoreApplication& EventsApplication()
{
    static int argc = 1;
    static char name[] = "orvia_tests_automation_session";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

// The arguments a signal's "av" carried, as plain values.
QVariantList Arguments(const QDBusMessage& event)
{
    QVariantList values;
    const QDBusArgument list = event.arguments().value(2).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd())
        values.push_back(list.asVariant().value<QDBusVariant>().variant());
    list.endArray();
    return values;
}

class AutomationEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EventsApplication();
        m_address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        ASSERT_TRUE(m_server.StartOn(m_address)) << "run under dbus-run-session";
        for (auto* client : {&m_holder, &m_bystander}) {
            const QString name = client == &m_holder ? QStringLiteral("holder") : QStringLiteral("bystander");
            *client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, name));
            ASSERT_TRUE((*client)->isConnected());
        }
        ASSERT_TRUE(m_holder->connect(QString(), QStringLiteral("/Orvia"), QStringLiteral("Orvia.Events"),
                                      QStringLiteral("Event"), &m_heard, SLOT(Note(QDBusMessage))));
        ASSERT_TRUE(m_bystander->connect(QString(), QStringLiteral("/Orvia"), QStringLiteral("Orvia.Events"),
                                         QStringLiteral("Event"), &m_overheard, SLOT(Note(QDBusMessage))));
    }
    void TearDown() override
    {
        m_holder.reset();
        m_bystander.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("holder"));
        QDBusConnection::disconnectFromBus(QStringLiteral("bystander"));
        m_server.Stop();
    }

    // The holder's root object (the server is in this process: the call
    // runs the event loop while it waits).
    QString CreateObject()
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(automation::CAutomationServer::kServiceName), QStringLiteral("/Orvia"),
            QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject"));
        const QDBusMessage reply = m_holder->call(call, QDBus::BlockWithGui, 10000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusObjectPath>().path();
    }
    // Posts the event as a plug-in's thread does and serves it.
    bool Fire(ui::CPluginEventFallback& fallback, const char* name, std::vector<Variant> arguments)
    {
        const size_t before = m_heard.events.size();
        if (!PostMessage(fallback.Receiver(), msg::UWM_PLUGIN_EVENT_FALLBACK, 0, 0,
                         MakePayload<ui::PluginEventRecord>(
                             ui::PluginEventRecord{QString::fromLatin1(name), std::move(arguments)})))
            return false;
        return WaitPumping(
            [&] {
                QCoreApplication::processEvents();
                return m_heard.events.size() > before;
            },
            10000);
    }

    QString m_address;
    automation::CAutomationServer m_server;
    std::unique_ptr<QDBusConnection> m_holder;
    std::unique_ptr<QDBusConnection> m_bystander;
    EventRecorder m_heard;
    EventRecorder m_overheard;
};

TEST_F(AutomationEvents, EventsGoToTheClientsThatHoldObjects)
{
    ScopedService<ui::IAutomationClients> clients(&m_server);
    ui::CPluginEventFallback fallback;
    ASSERT_TRUE(CreateObject().startsWith(QStringLiteral("/Orvia/Object/")));

    ASSERT_TRUE(Fire(fallback, "OnCue", {Variant::FromI4(2), Variant::FromString(QStringLiteral("FB1"))}));
    ASSERT_TRUE(Fire(fallback, "OnTake", {}));
    // Event names compare without case: the same event keeps its id.
    ASSERT_TRUE(Fire(fallback, "oncue", {Variant::FromBool(true)}));

    ASSERT_EQ(m_heard.events.size(), 3u);
    const struct
    {
        const char* name;
        int id;
        QVariantList arguments;
    } expected[] = {
        {"OnCue", 1, {2, QStringLiteral("FB1")}},
        {"OnTake", 2, {}},
        {"OnCue", 1, {true}},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const QDBusMessage& event = m_heard.events[i];
        EXPECT_EQ(event.signature(), QStringLiteral("siav"));
        EXPECT_EQ(event.arguments().value(0).toString(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(event.arguments().value(1).toInt(), expected[i].id);
        EXPECT_EQ(Arguments(event), expected[i].arguments);
    }
    // The bystander holds nothing: none of the events was sent to it.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(m_overheard.events.empty());
}

} // namespace
