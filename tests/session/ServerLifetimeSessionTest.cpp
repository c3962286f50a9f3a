// The life of the program an automation client drives, as the client meets
// it over the bus:
//  - Shutdown on "orvia -FORCESERVER" closes it as its operator would: the
//    window layouts are saved, the clean exit recorded, the program exits
//    with 0; a single-use program (the default) has given up the service's
//    name after its first client, which goes on calling its unique name.
//  - Started by the bus from the activation file that "orvia -REGISTER"
//    writes, each client gets a program of its own with "Multiple Use
//    Server" 0 (two unique names behind the service) and all share one with
//    1; a program the bus started ends once its clients have let go of
//    every object.
// The activations run on a bus daemon of the test's own, whose service
// folder ($XDG_DATA_HOME/dbus-1/services) is a temporary one, so that no
// other test's call of the service's name starts a program.

#include "SessionProgram.h"

#include "support/TempDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace orvia::test::session;
using Clock = std::chrono::steady_clock;

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string Registry()
{
    return orvia::test::readFile(std::getenv("ORVIA_REGISTRY"));
}

class ServerShutdownSession : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ClientApplication(); }
};

TEST_F(ServerShutdownSession, ShutdownClosesTheProgramAsItsOperatorWould)
{
    AutomatedProgram program(kIgnoreStops, {"-FORCESERVER"});
    Client client;
    ASSERT_TRUE(client.WaitForServer(program)) << "Orvia.OrviaServer never appeared on the bus";
    const QString root = client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    ASSERT_TRUE(client.Server().startsWith(QLatin1Char(':'))) << "answered from its unique name";
    EXPECT_FALSE(client.Bus().interface()->isServiceRegistered(kService).value())
        << "a single-use program gives the service's name up after its first client";
    EXPECT_EQ(Client::Value(client.Invoke(root, "FrameBuffer", kMethod, {1})).value<QDBusObjectPath>().path().left(14),
              QStringLiteral("/Orvia/Object/"))
        << "its client goes on calling it";
    EXPECT_EQ(Registry().find("Pelmar\\Orvia\\OrviaStatus]"), std::string::npos) << "no exit recorded while it runs";

    const QDBusMessage reply = client.Call(QStringLiteral("/Orvia"), QStringLiteral("Orvia.Server"),
                                           QStringLiteral("Shutdown"), {});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(program.WaitForExit(60), 0) << "the program ends by itself, with 0";

    const std::string logs = Logs();
    EXPECT_EQ(CountOf(logs, "Client obtaining Orvia interface"), 1u) << logs;
    EXPECT_EQ(CountOf(logs, "Server is shutting down..."), 1u);
    EXPECT_EQ(CountOf(logs, "Clean exit recorded"), 1u);
    const std::string settings = Registry();
    EXPECT_NE(settings.find("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Main Frame]"), std::string::npos)
        << "the main window's close saved its layout";
    EXPECT_NE(settings.find("[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\OrviaStatus]\r\n\"Exit\"=dword:00000001"),
              std::string::npos);
}

// A bus daemon of the test's own that starts "orvia -FORCESERVER" for the
// service's name from a temporary service folder. The programs it starts
// inherit the test's settings file, folders and IPC namespace.
class ActivatingBus
{
public:
    ActivatingBus()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(m_data.path()));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // The activation file, as the program writes it for its user (with
        // settings of its own: it logs nothing into the programs' logs).
        QProcess registration;
        QProcessEnvironment registering = environment;
        registering.insert(QStringLiteral("ORVIA_REGISTRY"), QString::fromStdString(m_data.file("registering.reg")));
        registration.setProcessEnvironment(registering);
        registration.start(QString::fromStdString(orvia::test::buildDir() + "/bin/orvia"),
                           {QStringLiteral("-REGISTER"), QStringLiteral("-SILENT")});
        m_registered = registration.waitForFinished(60000) && registration.exitCode() == 0;
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~ActivatingBus()
    {
        // Programs left by a failed check go before their bus.
        for (const uint pid : m_programs)
            kill(static_cast<pid_t>(pid), SIGTERM);
        WaitFor([this] { return std::none_of(m_programs.begin(), m_programs.end(), [](uint pid) {
                    return kill(static_cast<pid_t>(pid), 0) == 0;
                }); },
                std::chrono::seconds(30));
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    bool Ready() const { return m_registered && !m_address.isEmpty(); }
    const QString& Address() const { return m_address; }
    // A client on a connection of its own.
    QDBusConnection Connect(const QString& name) const { return QDBusConnection::connectToBus(m_address, name); }
    // The process of the program behind a unique name (0 when none).
    uint ProcessOf(QDBusConnection& bus, const QString& name)
    {
        const QDBusReply<uint> pid = bus.interface()->servicePid(name);
        if (pid.isValid())
            m_programs.insert(pid.value());
        return pid.isValid() ? pid.value() : 0;
    }

private:
    orvia::test::TempDir m_data;
    QProcess m_daemon;
    QString m_address;
    bool m_registered = false;
    std::set<uint> m_programs;
};

// The settings the programs the bus starts read: logging on, "Multiple Use
// Server" as given.
void WriteSettings(int multipleUse)
{
    std::filesystem::remove_all(LogsFolder());
    std::ofstream(std::getenv("ORVIA_REGISTRY"), std::ios::trunc)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
        << "\"ENABLE LOGGING\"=dword:00000001\r\n\r\n"
        << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Settings]\r\n"
        << "\"Multiple Use Server\"=dword:0000000" << multipleUse << "\r\n"
        << kIgnoreStops.substr(kIgnoreStops.find("\r\n") + 2);
}

class ActivationSession : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ClientApplication(); }
};

TEST_F(ActivationSession, SingleUseGivesEachClientAProgramOfItsOwnThatEndsWhenItsClientLetsGo)
{
    WriteSettings(0);
    ActivatingBus bus;
    ASSERT_TRUE(bus.Ready()) << "no activation file or no bus daemon";
    QString first;
    QString second;
    {
        Client a(bus.Connect(QStringLiteral("activation-a")));
        Client b(bus.Connect(QStringLiteral("activation-b")));
        ASSERT_TRUE(a.CreateObject().startsWith(QStringLiteral("/Orvia/Object/"))) << "the bus started a program";
        ASSERT_TRUE(b.CreateObject().startsWith(QStringLiteral("/Orvia/Object/"))) << "and another";
        first = a.Server();
        second = b.Server();
        EXPECT_NE(first, second) << "two unique names behind the service";
        const uint firstPid = bus.ProcessOf(a.Bus(), first);
        const uint secondPid = bus.ProcessOf(a.Bus(), second);
        EXPECT_NE(firstPid, 0u);
        EXPECT_NE(firstPid, secondPid) << "two programs";
        EXPECT_FALSE(a.Bus().interface()->isServiceRegistered(kService).value()) << "each gave the name up";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("activation-a"));
    QDBusConnection::disconnectFromBus(QStringLiteral("activation-b"));
    QDBusConnection watcher = bus.Connect(QStringLiteral("activation-watcher"));
    EXPECT_TRUE(WaitFor([&] {
        return !watcher.interface()->isServiceRegistered(first).value()
               && !watcher.interface()->isServiceRegistered(second).value();
    }, std::chrono::seconds(60)))
        << "each program ends once its client let go";
    EXPECT_TRUE(WaitFor([] { return CountOf(Logs(), "Clean exit recorded") == 2; }, std::chrono::seconds(30)))
        << Logs();
    const std::string logs = Logs();
    EXPECT_EQ(CountOf(logs, "The last automation client let go: closing"), 2u);
    EXPECT_EQ(CountOf(logs, "this one was started for a client of the bus"), 1u)
        << "the second runs beside the first without asking";
    QDBusConnection::disconnectFromBus(QStringLiteral("activation-watcher"));
}

TEST_F(ActivationSession, MultipleUseSharesOneProgramAmongItsClients)
{
    WriteSettings(1);
    ActivatingBus bus;
    ASSERT_TRUE(bus.Ready()) << "no activation file or no bus daemon";
    QString shared;
    {
        auto a = std::make_unique<Client>(bus.Connect(QStringLiteral("shared-a")));
        ASSERT_TRUE(a->CreateObject().startsWith(QStringLiteral("/Orvia/Object/")));
        shared = a->Server();
        bus.ProcessOf(a->Bus(), shared);
        Client b(bus.Connect(QStringLiteral("shared-b")));
        const QString root = b.CreateObject();
        ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
        EXPECT_EQ(b.Server(), shared) << "one program for both";
        EXPECT_TRUE(b.Bus().interface()->isServiceRegistered(kService).value()) << "it keeps the name";
        // The first client leaves the bus (its connection closes with its last copy).
        a.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("shared-a"));
        EXPECT_TRUE(WaitFor([] { return CountOf(Logs(), "An automation client left the bus") == 1; },
                            std::chrono::seconds(30)));
        // The other client's objects keep it running.
        const QDBusMessage reply = b.Invoke(root, "FrameBuffer", kMethod, {1});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("shared-b"));
    QDBusConnection watcher = bus.Connect(QStringLiteral("shared-watcher"));
    EXPECT_TRUE(WaitFor([&] { return !watcher.interface()->isServiceRegistered(shared).value(); },
                        std::chrono::seconds(60)))
        << "it ends once the last client let go";
    EXPECT_TRUE(WaitFor([] { return CountOf(Logs(), "Clean exit recorded") == 1; }, std::chrono::seconds(30)));
    QDBusConnection::disconnectFromBus(QStringLiteral("shared-watcher"));
}

} // namespace
