#pragma once

// The fixtures of the tests that start the whole program in this process.
//
// InProcessProgramTest: SetUp captures the log and starts the program with
// its windows on Qt's offscreen platform (DISPLAY is named only while it
// starts, as a desktop session would have it); TearDown ends it, and a test
// that ran to its end expects the exit code 0. A test that looks at what
// the end leaves ends the program itself with EndProgram. ProgramOnBusTest
// does the same on a D-Bus session bus of the test's own
// (support/OwnSessionBus.h) with the program's automation server on it: the
// end lets go of the clients Connect made and stops the server before the
// program ends.
//
// Each suite derives a fixture of its own name (a second windowed program in
// the same suite's process is skipped):
//
//     class SceneStreamAirBus : public orvia::test::ProgramOnBusTest
//     {
//     };
//     TEST_F(SceneStreamAirBus, ...)
//     {
//         QDBusConnection client = Connect(QStringLiteral("stream-air-client"));
//         CTimelineDoc* document = App().GetTimelineDoc();
//         ...
//     }

#include "app/OrviaApp.h"
#include "automation/server/AutomationServer.h"
#include "support/LogCapture.h"
#include "support/OwnSessionBus.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

namespace orvia::test {

class InProcessProgramTest : public ::testing::Test
{
protected:
    enum class Bus
    {
        None,
        WithServer, // a session bus of the test's own and the automation server on it
    };

    // `arguments`: the program's command line after its name.
    explicit InProcessProgramTest(std::initializer_list<const char*> arguments = {}, Bus bus = Bus::None)
        : m_commandLine(arguments), m_withBus(bus == Bus::WithServer)
    {
    }

    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
        if (m_withBus) {
            m_bus.emplace();
            ASSERT_FALSE(m_bus->Address().isEmpty()) << "dbus-daemon did not start";
        }
        m_log = std::make_unique<LogCapture>();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DISPLAY", ":offscreen", 1);
        m_app = std::make_unique<COrviaApp>(m_commandLine.Count(), m_commandLine.Values());
        m_started = m_app->InitInstance();
        ::unsetenv("DISPLAY");
        ASSERT_TRUE(m_started);
        if (m_withBus) {
            m_server.emplace();
            ASSERT_TRUE(m_server->StartOn(m_bus->Address()));
        }
    }

    // The program goes before the server, the log and the bus do.
    void TearDown() override
    {
        if (!m_ended) {
            const int exitCode = EndProgram();
            if (m_started && !IsSkipped() && !HasFatalFailure()) {
                EXPECT_EQ(exitCode, 0);
            }
        }
        m_server.reset();
        m_app.reset();
        m_log.reset();
        m_bus.reset();
    }

    // The clients go, the server stops and the program ends: its exit code
    // (-1 when it did not start). Once only.
    int EndProgram()
    {
        m_ended = true;
        for (const QString& name : m_clients)
            QDBusConnection::disconnectFromBus(name);
        if (m_server)
            m_server->Stop();
        return m_started ? m_app->ExitInstance() : -1;
    }

    COrviaApp& App() { return *m_app; }
    LogCapture& Log() { return *m_log; }
    const QString& BusAddress() const { return m_bus->Address(); }
    // A client connection to the test's bus under `name`, let go of at the end.
    QDBusConnection Connect(const QString& name)
    {
        m_clients.append(name);
        return QDBusConnection::connectToBus(m_bus->Address(), name);
    }

private:
    ProgramArguments m_commandLine;
    const bool m_withBus;
    std::optional<OwnSessionBus> m_bus;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<COrviaApp> m_app;
    std::optional<automation::CAutomationServer> m_server;
    QStringList m_clients;
    bool m_started = false;
    bool m_ended = false;
};

class ProgramOnBusTest : public InProcessProgramTest
{
protected:
    explicit ProgramOnBusTest(std::initializer_list<const char*> arguments = {})
        : InProcessProgramTest(arguments, Bus::WithServer)
    {
    }
};

} // namespace orvia::test
