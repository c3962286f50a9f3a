// The "VLemulation" settings and how the connection manager applies them.

#include "remote/RemoteTestSupport.h"

#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/UiThread.h"
#include "platform/services/ServiceSlot.h"
#include "remote/ApplyVLSettings.h"
#include "remote/RemoteSettings.h"
#include "remote/TelnetServer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("VLemulation");

class RemoteSettingsTest : public ::testing::Test
{
protected:
    orvia::test::TempDir folder;
    CRegistryStore store{folder.file("registry.reg")};
};

TEST_F(RemoteSettingsTest, FreshStoreGetsTheKeyAndTheDefaults)
{
    const RemoteSettings settings = RemoteSettings::Read(store);
    EXPECT_TRUE(store.KeyExists(kKey));
    EXPECT_EQ(settings.serialPort, -1);
    EXPECT_EQ(settings.machineCode, -1);
    EXPECT_EQ(settings.recallKeysPort, 1);
    EXPECT_FALSE(settings.telnet);
    EXPECT_TRUE(settings.embeddedCommands);
    EXPECT_TRUE(settings.synchronousTelnet);
    EXPECT_EQ(settings.listenAddress, "127.0.0.1");
    EXPECT_EQ(settings.allowedHosts, "");
    EXPECT_EQ(settings.telnetPort, 23);
    EXPECT_EQ(settings.telnetIdleLimitS, 600u) << "ten minutes";
}

TEST_F(RemoteSettingsTest, MachineCodeRangeIsTheSameAtStartAndInTheDialog)
{
    struct Case
    {
        uint32_t stored;
        int32_t read;
    };
    const Case cases[] = {{99, 99}, {100, -1}, {150, -1}, {0xFFFFFFFFu, -1}, {0xFFFFFFFEu, -1}, {0, 0}};
    for (const Case& c : cases) {
        store.SetDword(kKey, QStringLiteral("MachineCode"), c.stored);
        EXPECT_EQ(RemoteSettings::Read(store).machineCode, c.read) << c.stored;
    }
    RemoteSettings settings;
    settings.machineCode = 100;
    EXPECT_FALSE(settings.Write(store));
    settings.machineCode = 99;
    settings.serialPort = 4;
    settings.telnet = true;
    EXPECT_TRUE(settings.Write(store));
    const RemoteSettings read = RemoteSettings::Read(store);
    EXPECT_EQ(read.machineCode, 99);
    EXPECT_EQ(read.serialPort, 4);
    EXPECT_TRUE(read.telnet);
}

TEST_F(RemoteSettingsTest, YesNoValuesCountOnlyWhenOne)
{
    store.SetDword(kKey, QStringLiteral("EnableTelnet"), 2);
    store.SetDword(kKey, QStringLiteral("Support Embedded Commands"), 5);
    store.SetDword(kKey, QStringLiteral("Transmit X On Read"), 1);
    const RemoteSettings settings = RemoteSettings::Read(store);
    EXPECT_FALSE(settings.telnet);
    EXPECT_FALSE(settings.embeddedCommands);
    EXPECT_TRUE(settings.transmitXOnRead);
}

TEST_F(RemoteSettingsTest, ManagerRestartsOnlyWhatChanged)
{
    orvia::test::FakeRemoteMainFrame mainFrame;
    orvia::ScopedService<orvia::IRemoteMainFrame> slot(&mainFrame);
    CVLCmdProcess processor;
    CVLPortManager manager(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    ASSERT_TRUE(manager.Start(settings));
    CTelnetServer* running = manager.Telnet();
    ASSERT_NE(running, nullptr);
    // OK without changes keeps the running connection.
    EXPECT_TRUE(manager.Apply(settings));
    EXPECT_EQ(manager.Telnet(), running);
    // A new machine code applies without a restart.
    settings.machineCode = 7;
    EXPECT_TRUE(manager.Apply(settings));
    EXPECT_EQ(manager.Telnet(), running);
    EXPECT_EQ(processor.MachineCode(), 7);
    // Everything off stops the connections.
    settings.serialPort = 0;
    EXPECT_TRUE(manager.Apply(settings));
    EXPECT_EQ(manager.Telnet(), nullptr);
    EXPECT_FALSE(processor.Enabled());
}

TEST_F(RemoteSettingsTest, PortOutOfRangeOpensNothing)
{
    CVLCmdProcess processor;
    CVLPortManager manager(processor);
    RemoteSettings settings;
    EXPECT_FALSE(manager.Start(settings));
    EXPECT_EQ(manager.Diagnostic(), "Comm port not specified correctly <-1>. Initialization failed.\n");
}

// The settings taken again after the preferences changed: the message
// directory gains its separator, the user id may be forgotten, and the
// options are logged only while the interface is enabled.
TEST_F(RemoteSettingsTest, ResetTakesTheMessageFolderAndLogsTheOptions)
{
    CVLCmdProcess processor;
    orvia::test::LogCapture log;
    processor.Reset(true, "/data/messages", true);
    EXPECT_EQ(processor.MessageDirectory(), "/data/messages/");
    EXPECT_TRUE(processor.ProEvents());
    EXPECT_EQ(log.Count("VLStatus", "Xmit Pro Events"), 0u);

    processor.SetEnabled(true);
    processor.SetUnicodeIO(true);
    processor.Reset(false, "/data/other/", false);
    EXPECT_EQ(processor.MessageDirectory(), "/data/other/");
    EXPECT_EQ(log.Count("VLStatus", "Unicode Enabled, Xmit Pro Events Disabled, Embedded Cmds Enabled; Request External Disabled"),
              1u);
    processor.LogSettings(false);
    EXPECT_EQ(log.Count("VLStatus", "VL directory now /data/other/"), 1u);
}

class NotedPortPrompts : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord& prompt) override
    {
        shown.push_back({prompt.caption, prompt.text});
        return orvia::IDOK;
    }
    void Dismiss(uint64_t, int32_t) override {}
    std::vector<std::pair<QString, QString>> shown;
};

// The dialog's OK: the values are written and applied; a serial port that
// does not open is named in a box titled "Cannot initialize port!" and the
// settings are kept; a machine code out of range writes nothing.
TEST_F(RemoteSettingsTest, ApplyingTheDialogWritesThenRestartsAndNamesAPortThatFails)
{
    orvia::test::FakeRemoteMainFrame mainFrame;
    orvia::ScopedService<orvia::IRemoteMainFrame> slot(&mainFrame);
    orvia::UiThread::Initialize();
    auto prompts = std::make_shared<NotedPortPrompts>();
    orvia::PromptService& service = orvia::ServiceOrDefault<orvia::PromptService>();
    const bool wasSuppressed = service.IsSuppressed();
    const bool wasHeadless = service.IsHeadless();
    service.SetSuppressed(false);
    service.SetHeadless(false);
    service.SetPresenter(prompts);
    CVLCmdProcess processor;
    CVLPortManager manager(processor);

    RemoteSettings settings;
    settings.serialPort = 1;
    settings.portDevices[0] = "/nonexistent/tty";
    EXPECT_EQ(ApplyVLSettings(settings, store, manager), 1);
    EXPECT_EQ(store.GetDword(kKey, QStringLiteral("SerialPort"), 0), 1u);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].first, QStringLiteral("Cannot initialize port!"));
    EXPECT_TRUE(prompts->shown[0].second.contains(QStringLiteral("Not able to open /nonexistent/tty")));

    settings.serialPort = 0;
    settings.machineCode = 100;
    EXPECT_EQ(ApplyVLSettings(settings, store, manager), 0);
    EXPECT_EQ(store.GetDword(kKey, QStringLiteral("SerialPort"), 0), 1u);
    EXPECT_EQ(prompts->shown.size(), 1u);
    service.SetPresenter(nullptr);
    service.SetSuppressed(wasSuppressed);
    service.SetHeadless(wasHeadless);
}

} // namespace
