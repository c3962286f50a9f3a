// The remote interface's telnet socket closing, as an automation wait of the
// running program (headless) meets it: the remote interface opens telnet
// from the settings, its stop tells the main frame, which posts itself the
// socket-closed message; a nested automation wait on the user-interface
// thread finds it queued and ends with "Socket shutting down", and the
// message, left in the queue, runs in the main frame afterwards.

#include "app/OrviaApp.h"
#include "automation/AutomationWaits.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/messaging/Messaging.h"
#include "remote/RemoteSettings.h"
#include "remote/VLPortManager.h"
#include "remote/TelnetServer.h"
#include "support/ProgramArguments.h"
#include "text/ports/RemoteControlLink.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The text of the error the wait raised; empty when it did not end.
QString WaitEnding()
{
    try {
        orvia::automation::PumpAutomationMessages();
    } catch (const orvia::CDispatchException& e) {
        EXPECT_EQ(e.Code(), orvia::eorvErrInvalidItem);
        return e.Text();
    }
    return {};
}

TEST(AutomationSocketClose, ATelnetStopEndsAnAutomationWait)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        auto* ports = dynamic_cast<CVLPortManager*>(orvia::Service<orvia::IRemoteControlLink>());
        ASSERT_NE(ports, nullptr) << "the remote interface is installed";
        RemoteSettings settings = ports->Settings();
        settings.serialPort = RemoteSettings::kTelnetOnly;
        settings.telnetPort = 0;
        ASSERT_TRUE(ports->Apply(settings));
        ASSERT_NE(ports->Telnet(), nullptr);
        EXPECT_EQ(WaitEnding(), QString()) << "the socket is open";

        ports->StopTelnet();
        EXPECT_EQ(WaitEnding(), QStringLiteral("Socket shutting down"));
        EXPECT_EQ(WaitEnding(), QStringLiteral("Socket shutting down")) << "the message stays queued";
        EXPECT_EQ(log.Count("VLStatus", "The remote interface's telnet socket closed"), 0u);
        orvia::PumpMessages();
        EXPECT_EQ(log.Count("VLStatus", "The remote interface's telnet socket closed"), 1u);
        EXPECT_EQ(WaitEnding(), QString()) << "the main frame took it: waits go on";
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
