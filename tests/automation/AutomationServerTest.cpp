// The automation server on a private session bus of its own: root objects
// made by CreateObject, members called by name and id, values in both
// directions, errors, other clients' objects and a client that leaves.

#include "automation/ports/CustomFrames.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/MessageHost.h"
#include "automation/ports/ServerLifetime.h"
#include "automation/root/MessageDataBlock.h"
#include "automation/root/OrviaObject.h"
#include "automation/server/AutomationServer.h"
#include "automation/server/DBusValues.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

QCoreApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "orvia_tests_automation";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

// A session bus daemon of the test's own, stopped with the fixture.
class PrivateBus
{
public:
    PrivateBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    const QString& Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

class AutomationServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TestApplication(); }

    void SetUp() override
    {
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(m_server.StartOn(m_bus.Address()));
        m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("client-a")));
        ASSERT_TRUE(m_client->isConnected());
    }
    void TearDown() override
    {
        m_client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client-a"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client-b"));
        m_server.Stop();
    }

    static QDBusMessage Call(QDBusConnection& connection, const QString& path, const QString& interface,
                             const QString& member, const QVariantList& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(CAutomationServer::kServiceName), path,
                                                           interface, member);
        call.setArguments(arguments);
        return connection.call(call, QDBus::BlockWithGui, 10000);
    }
    QString CreateObject(QDBusConnection& connection)
    {
        const QDBusMessage reply = Call(connection, QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"),
                                        QStringLiteral("CreateObject"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusObjectPath>().path();
    }
    static QVariant Args(const QVariantList& values)
    {
        QDBusArgument list;
        list.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const QVariant& value : values)
            list << QDBusVariant(value);
        list.endArray();
        return QVariant::fromValue(list);
    }
    QDBusMessage Invoke(const QString& path, const QString& name, uint flags, const QVariantList& values = {})
    {
        return Call(*m_client, path, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Invoke"),
                    {name, flags, Args(values)});
    }

    PrivateBus m_bus;
    CAutomationServer m_server;
    std::unique_ptr<QDBusConnection> m_client;
};

TEST_F(AutomationServerTest, RootObjectIdsAndCalls)
{
    const QString root = CreateObject(*m_client);
    EXPECT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));

    QDBusMessage reply = Call(*m_client, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("GetIDsOfNames"),
                              {QStringList{QStringLiteral("status"), QStringLiteral("Parameter")}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().value(0)), (QList<int>{1, 141}));

    reply = Call(*m_client, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("GetIDsOfNames"),
                 {QStringList{QStringLiteral("NoSuchName")}});
    EXPECT_EQ(reply.errorName(), QStringLiteral("Orvia.Error.Dispatch"));
    EXPECT_TRUE(reply.errorMessage().startsWith(QStringLiteral("0x80020006")));

    // A member that is no property: refused with the dispatch error, code first.
    reply = Invoke(root, QStringLiteral("FrameBuffers"), DISPATCH_PROPERTYPUT, {1});
    EXPECT_TRUE(reply.errorMessage().startsWith(QStringLiteral("0x80020003"))) << reply.errorMessage().toStdString();

    reply = Invoke(root, QStringLiteral("GetProperty"), DISPATCH_METHOD, {QStringLiteral("delfo.modalsuppressor")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().userType(), QMetaType::Int);

    reply = Call(*m_client, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Members"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), QStringLiteral("a(siu)"));

    reply = Call(*m_client, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Release"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_server.ObjectCount(), 0u);
    reply = Invoke(root, QStringLiteral("LoggingMode"), DISPATCH_PROPERTYGET);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

TEST_F(AutomationServerTest, ObjectsBelongToTheirClient)
{
    const QString root = CreateObject(*m_client);
    {
        QDBusConnection other = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("client-b"));
        ASSERT_TRUE(other.isConnected());
        const QDBusMessage reply = Call(other, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Invoke"),
                                        {QStringLiteral("LoggingMode"), 2u, Args({})});
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));

        // Another's path as an argument is unknown too.
        const QString otherRoot = CreateObject(other);
        const QDBusMessage asArgument = Invoke(root, QStringLiteral("SetProperty"), DISPATCH_METHOD,
                                               {QStringLiteral("x"), QVariant::fromValue(QDBusObjectPath(otherRoot))});
        EXPECT_EQ(asArgument.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    }
    // A client that leaves the bus has its objects released.
    EXPECT_EQ(m_server.ObjectCount(), 2u);
    QDBusConnection::disconnectFromBus(QStringLiteral("client-b"));
    QElapsedTimer waited;
    waited.start();
    while (m_server.ObjectCount() != 1u && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_EQ(m_server.ObjectCount(), 1u);
}

TEST_F(AutomationServerTest, BadCallsAreRefused)
{
    const QString root = CreateObject(*m_client);
    QDBusMessage reply = Invoke(root, QStringLiteral("LoggingMode"), 8);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    reply = Call(*m_client, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Invoke"), {QStringLiteral("x")});
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    reply = Call(*m_client, QStringLiteral("/Orvia/Object/999"), QStringLiteral("Orvia.Dispatch"),
                 QStringLiteral("Release"));
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    // A value of a signature the layer does not take.
    QDBusArgument map;
    map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<int>());
    map.endMap();
    reply = Invoke(root, QStringLiteral("GetProperty"), DISPATCH_METHOD, {QVariant::fromValue(map)});
    EXPECT_TRUE(reply.errorMessage().startsWith(QStringLiteral("0x80020005"))) << reply.errorMessage().toStdString();
}

// Values of kinds without a D-Bus type of their own come as (qv) with the
// kind first; values nested too deeply, lists of too many values and kinds
// the layer does not know are refused with DISP_E_TYPEMISMATCH before the
// member runs.
TEST_F(AutomationServerTest, ArgumentValuesAreBoundedAndTyped)
{
    const QString root = CreateObject(*m_client);
    const auto structure = [](ushort kind, const QVariant& value) {
        QDBusArgument argument;
        argument.beginStructure();
        argument << kind << QDBusVariant(value);
        argument.endStructure();
        return QVariant::fromValue(argument);
    };
    QVariant deep = QVariant::fromValue(1);
    for (int i = 0; i < 40; ++i)
        deep = QVariant::fromValue(QDBusVariant(deep));
    QVariant shallow = QVariant::fromValue(1);
    for (int i = 0; i < 8; ++i)
        shallow = QVariant::fromValue(QDBusVariant(shallow));
    QList<int> many(static_cast<qsizetype>(kMaxDBusElements) + 1, 7);
    const struct
    {
        const char* what;
        QVariant value;
        bool taken;
    } cases[] = {
        {"a signed byte as (qv)", structure(16, 5), true},
        {"a float as (qv)", structure(4, 2.5), true},
        {"a null as (qv)", structure(1, 0), true},
        {"a kind the layer does not know", structure(77, 1), false},
        {"variants nested eight deep", shallow, true},
        {"variants nested forty deep", deep, false},
        {"a list of one value too many", QVariant::fromValue(many), false},
        {"a list of a few values", QVariant::fromValue(QList<int>{1, 2, 3}), true},
    };
    for (const auto& row : cases) {
        const QDBusMessage reply =
            Invoke(root, QStringLiteral("SetProperty"), DISPATCH_METHOD, {QStringLiteral("Unknown.Name"), row.value});
        if (row.taken) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << row.what << reply.errorMessage().toStdString();
        } else {
            EXPECT_EQ(reply.errorName(), QStringLiteral("Orvia.Error.Dispatch")) << row.what;
            EXPECT_TRUE(reply.errorMessage().startsWith(QStringLiteral("0x80020005")))
                << row.what << reply.errorMessage().toStdString();
        }
    }
}

// A canvas that takes any message data it is given.
class LoadingCanvas : public IMessageHost
{
public:
    bool HasCanvasDocument() const override { return true; }
    bool StoreMessageData(QByteArray* bytes) override
    {
        *bytes = canvas;
        return true;
    }
    bool LoadMessageData(const QByteArray& bytes, const QString&) override
    {
        canvas = bytes;
        ++loads;
        return true;
    }
    void ClearForNoMessageData(const QString&) override {}
    std::optional<QByteArray>* MessageDataCache() override { return &cache; }
    QString MessageGUID() const override { return {}; }
    void SetMessageGUID(const QString&) override {}
    int32_t ShownMessageNumber() const override { return 0; }
    QString MessageFilePath(int32_t, const QString&) const override { return {}; }
    QString AssetDirectory(const QString&) const override { return {}; }

    QByteArray canvas;
    std::optional<QByteArray> cache;
    int loads = 0;
};

// Message data blocks of canvases with pictures in them run to hundreds of
// kilobytes: a byte array of such a block crosses the bus and loads; one
// beyond the bytes a value may carry is refused before anything is built.
TEST_F(AutomationServerTest, LargeMessageDataBlocksCrossTheBus)
{
    LoadingCanvas canvas;
    ScopedService<IMessageHost> service(&canvas);
    const QString root = CreateObject(*m_client);
    // Bytes that do not compress: the block is as large as the canvas.
    QByteArray data(600 * 1024, '\0');
    uint32_t state = 12345;
    for (char& byte : data) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    const QByteArray block = *CMessageDataBlock::Pack(data);
    ASSERT_GT(static_cast<size_t>(block.size()), kMaxDBusElements);
    QDBusMessage reply = Invoke(root, QStringLiteral("SetMessageData"), DISPATCH_METHOD, {block, QString()});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(canvas.loads, 1);
    EXPECT_EQ(canvas.canvas, data);

    const QByteArray tooLarge(static_cast<qsizetype>(kMaxDBusArrayBytes) + 1, '\x01');
    reply = Invoke(root, QStringLiteral("SetMessageData"), DISPATCH_METHOD, {tooLarge, QString()});
    EXPECT_TRUE(reply.errorMessage().startsWith(QStringLiteral("0x80020005"))) << reply.errorMessage().toStdString();
    EXPECT_EQ(canvas.loads, 1);
}

// A document that still names a frame buffer after it was destroyed (the
// address stays in its table): the proxy must not trust the table alone.
class StaleFrameBufferHost : public IFrameBufferHost
{
public:
    CFrameBuffer* FindFrameBuffer(int32_t number) const override { return number == 1 ? buffer : nullptr; }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return true; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return ++reads; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return ++plays; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

    CFrameBuffer* buffer = nullptr;
    int reads = 0;
    int plays = 0;
};

// A client holds a frame buffer's proxy while the buffer is destroyed: the
// proxy answers as one without a frame buffer from then on, and hands
// nothing to the main frame.
TEST_F(AutomationServerTest, AFrameBufferProxyOutlivingItsBufferAnswersAsWithoutOne)
{
    StaleFrameBufferHost host;
    ScopedService<IFrameBufferHost> service(&host);
    auto buffer = std::make_unique<CFrameBuffer>(nullptr);
    buffer->SetNumber(1);
    buffer->SetBoardNum(3);
    host.buffer = buffer.get();
    const QString root = CreateObject(*m_client);
    QDBusMessage reply = Invoke(root, QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {1});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QString proxy = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    ASSERT_TRUE(proxy.startsWith(QStringLiteral("/Orvia/Object/")));
    const auto value = [&](const char* name, uint flags, const QVariantList& arguments = {}) {
        const QDBusMessage answer = Invoke(proxy, QString::fromLatin1(name), flags, arguments);
        EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << name << answer.errorMessage().toStdString();
        return answer.arguments().value(0).value<QDBusVariant>().variant();
    };
    EXPECT_EQ(value("BoardNum", DISPATCH_PROPERTYGET).toInt(), 3);
    EXPECT_EQ(value("FBIndex", DISPATCH_PROPERTYGET).toInt(), 1);
    EXPECT_TRUE(value("Load", DISPATCH_METHOD, {42, 0}).toBool());

    buffer.reset();
    const struct
    {
        const char* member;
        uint flags;
        QVariantList arguments;
        QVariant answer;
    } cases[] = {
        {"BoardNum", DISPATCH_PROPERTYGET, {}, -1},
        {"FBIndex", DISPATCH_PROPERTYGET, {}, 0},
        {"Name", DISPATCH_PROPERTYGET, {}, QString()},
        {"Load", DISPATCH_METHOD, {42, 0}, false},
        {"Play", DISPATCH_METHOD, {0}, false},
        {"Stop", DISPATCH_METHOD, {1}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.member);
        const QVariant answer = value(row.member, row.flags, row.arguments);
        EXPECT_EQ(answer.toString(), row.answer.toString());
    }
    EXPECT_EQ(host.reads, 1) << "only the load while the buffer lived reached the main frame";
    EXPECT_EQ(host.plays, 0);
}

// Custom frames as the plug-in host keeps them: each remembers whom it was
// opened for, and its control (a root object standing in for one) goes
// only to that owner.
class OwnedFrames : public ICustomFrames
{
public:
    int32_t ActivateFrame(const QString&) override { return 0; }
    int32_t OpenFrame(const CustomFrameRequest& request) override
    {
        owners.push_back(request.context);
        return static_cast<int32_t>(owners.size());
    }
    CDispatchObject* FrameControl(int32_t window, const QString& context) override
    {
        if (window < 1 || window > static_cast<int32_t>(owners.size())
            || owners[static_cast<size_t>(window - 1)].compare(context, Qt::CaseInsensitive) != 0)
            return nullptr;
        return new COrviaObject;
    }
    std::vector<QString> owners;
};

// Every bus client's root object has the context "::": the frames it opens
// belong to its connection, so another client cannot reach their controls.
TEST_F(AutomationServerTest, AFramesControlGoesOnlyToTheConnectionThatOpenedIt)
{
    OwnedFrames frames;
    ScopedService<ICustomFrames> service(&frames);
    const QString root = CreateObject(*m_client);
    QDBusMessage reply = Invoke(root, QStringLiteral("MDIFrame"), DISPATCH_METHOD,
                                {QStringLiteral("Panel"), 0, 0, 200, 100, 400, 300, 0, 0, QStringLiteral("Orvia.TestA")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const int window = reply.arguments().value(0).value<QDBusVariant>().variant().toInt();
    ASSERT_EQ(window, 1);
    EXPECT_EQ(frames.owners.front(), m_client->baseService()) << "the opener is its connection";
    const auto controlPath = [&](QDBusConnection& connection, const QString& object) {
        const QDBusMessage answer = Call(connection, object, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Invoke"),
                                         {QStringLiteral("MDIFrameControl"), uint(DISPATCH_METHOD), Args({window})});
        EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        return answer.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    };
    EXPECT_TRUE(controlPath(*m_client, root).startsWith(QStringLiteral("/Orvia/Object/")));
    QDBusConnection other = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("client-b"));
    ASSERT_TRUE(other.isConnected());
    EXPECT_EQ(controlPath(other, CreateObject(other)), QStringLiteral("/")) << "another client, the same context text";
}

// What the program hears of its server's life.
class NotedLifetime : public IServerLifetime
{
public:
    void ShutdownRequested() override { ++shutdowns; }
    void LastObjectReleased() override { ++lastReleases; }
    int shutdowns = 0;
    int lastReleases = 0;
};

// Shutdown answers at once and hands the program the close; the program
// hears when no client holds an object any more, by a Release or by the
// client leaving the bus, and not while one still does.
TEST_F(AutomationServerTest, ShutdownAndTheLastObjectGivenBackReachTheProgram)
{
    orvia::test::LogCapture log;
    NotedLifetime lifetime;
    ScopedService<IServerLifetime> service(&lifetime);
    QDBusMessage reply =
        Call(*m_client, QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"), QStringLiteral("Shutdown"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(reply.arguments().isEmpty());
    EXPECT_EQ(lifetime.shutdowns, 1);
    reply = Call(*m_client, QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"), QStringLiteral("Shutdown"), {1});
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) << "Shutdown takes nothing";
    EXPECT_EQ(lifetime.shutdowns, 1);

    const QString first = CreateObject(*m_client);
    const QString second = CreateObject(*m_client);
    const auto release = [this](const QString& path) {
        return Call(*m_client, path, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Release")).type();
    };
    EXPECT_EQ(release(first), QDBusMessage::ReplyMessage);
    EXPECT_EQ(lifetime.lastReleases, 0) << "the second is still held";
    EXPECT_EQ(release(second), QDBusMessage::ReplyMessage);
    EXPECT_EQ(lifetime.lastReleases, 1);

    CreateObject(*m_client);
    m_client.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("client-a"));
    QElapsedTimer waited;
    waited.start();
    while (lifetime.lastReleases < 2 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(lifetime.lastReleases, 2) << "its client left the bus";
    EXPECT_EQ(m_server.ObjectCount(), 0u);
    EXPECT_EQ(log.Count("Plugin", "Server is shutting down..."), 1u);
    EXPECT_EQ(log.Count("Plugin", "Client obtaining Orvia interface"), 3u);
}

// A single-use server gives the service's name up once it has made its
// first client's root object; that client goes on on the unique name that
// answered it, and the next client's call of the name finds nobody (on this
// bus there is no activation file to start another program).
TEST(AutomationServerSingleUseTest, TheFirstClientKeepsTheServerOnItsUniqueName)
{
    TestApplication();
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    CAutomationServer server;
    server.SetSingleUse(true);
    ASSERT_TRUE(server.StartOn(bus.Address()));
    EXPECT_TRUE(server.HoldsServiceName());
    {
        QDBusConnection first = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("single-first"));
        QDBusConnection next = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("single-next"));
        const auto call = [](QDBusConnection& connection, const QString& service, const QString& path,
                             const QString& interface, const QString& member) {
            return connection.call(QDBusMessage::createMethodCall(service, path, interface, member),
                                   QDBus::BlockWithGui, 10000);
        };
        const QString name = QString::fromLatin1(CAutomationServer::kServiceName);
        const QDBusMessage made =
            call(first, name, QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject"));
        ASSERT_EQ(made.type(), QDBusMessage::ReplyMessage) << made.errorMessage().toStdString();
        const QString unique = made.service();
        ASSERT_TRUE(unique.startsWith(QLatin1Char(':')));
        EXPECT_FALSE(server.HoldsServiceName());
        EXPECT_FALSE(first.interface()->isServiceRegistered(name).value());
        const QString root = made.arguments().value(0).value<QDBusObjectPath>().path();
        EXPECT_EQ(call(first, unique, root, QStringLiteral("Orvia.Dispatch"), QStringLiteral("Members")).type(),
                  QDBusMessage::ReplyMessage)
            << "its objects answer on the unique name";
        EXPECT_EQ(call(first, unique, QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject"))
                      .type(),
                  QDBusMessage::ReplyMessage)
            << "and so does the server";
        EXPECT_EQ(call(next, name, QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject"))
                      .errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
        EXPECT_EQ(server.ObjectCount(), 2u);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("single-first"));
    QDBusConnection::disconnectFromBus(QStringLiteral("single-next"));
    server.Stop();
}

TEST(AutomationServerAddressTest, OnlyLocalSocketsServe)
{
    EXPECT_TRUE(CAutomationServer::IsLocalBusAddress(QStringLiteral("unix:path=/run/user/1000/bus")));
    EXPECT_TRUE(CAutomationServer::IsLocalBusAddress(QStringLiteral("unix:abstract=/tmp/x,guid=1;unix:path=/a")));
    EXPECT_FALSE(CAutomationServer::IsLocalBusAddress(QStringLiteral("tcp:host=0.0.0.0,port=5555")));
    EXPECT_FALSE(CAutomationServer::IsLocalBusAddress(QStringLiteral("nonce-tcp:host=localhost,port=1")));
    EXPECT_FALSE(CAutomationServer::IsLocalBusAddress(QStringLiteral("unix:path=/a;tcp:host=h,port=1")));
    EXPECT_FALSE(CAutomationServer::IsLocalBusAddress(QString()));
    orvia::test::LogCapture log;
    CAutomationServer server;
    EXPECT_FALSE(server.StartOn(QStringLiteral("tcp:host=127.0.0.1,port=1")));
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(log.Count("Automation",
                        "The automation server stays off: the session bus address is not a local socket (unix:)"),
              1u);
}

// A server that serves another user (as it would if a process of another
// user reached the bus) refuses every call of this one, CreateObject,
// Shutdown, DdeExecute and calls on objects alike, before anything is made or closed.
TEST(AutomationServerUserTest, CallsOfAnotherUserAreDenied)
{
    TestApplication();
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    CAutomationServer server(::getuid() + 1);
    NotedLifetime lifetime;
    ScopedService<IServerLifetime> service(&lifetime);
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("client-other-user"));
        ASSERT_TRUE(client.isConnected());
        for (const auto& [path, interface, member] :
             {std::tuple{"/Orvia", "Orvia.Server", "CreateObject"}, std::tuple{"/Orvia", "Orvia.Server", "Shutdown"},
              std::tuple{"/Orvia", "Orvia.Server", "DdeExecute"},
              std::tuple{"/Orvia/Object/1", "Orvia.Dispatch", "Release"}}) {
            QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(CAutomationServer::kServiceName),
                                                               QString::fromLatin1(path), QString::fromLatin1(interface),
                                                               QString::fromLatin1(member));
            const QDBusMessage reply = client.call(call, QDBus::BlockWithGui, 10000);
            EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")) << member;
        }
    }
    EXPECT_EQ(server.ObjectCount(), 0u);
    EXPECT_EQ(lifetime.shutdowns, 0) << "another user's Shutdown reaches nothing";
    QDBusConnection::disconnectFromBus(QStringLiteral("client-other-user"));
    server.Stop();
}

} // namespace
