// The remote interface's configuration dialog ("Vexlan"), its small enable
// dialog, the window of the wait for an external update, and the main window's "Vexlan Configuration" that applies the
// dialog's values to the settings, the connections and the status pane.

#include "ui/VLConfigDlg.h"
#include "ui/VLEnableDlg.h"
#include "ui/VLWaitMsgDlg.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/TelnetServer.h"
#include "scene/ports/MacroRecording.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "support/LogCapture.h"
#include "support/WidgetApplication.h"
#include "ui/MainFrameIds.h"
#include "document/ports/MacroEngine.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VLConfigDialog : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

// What the dialog shows on opening, from the values it is given.
TEST_F(VLConfigDialog, OpeningShowsTheSettingsAsTheOperatorSeesThem)
{
    VLConfigValues values;
    values.settings.serialPort = RemoteSettings::kTelnetOnly;
    values.settings.machineCode = -1;
    values.settings.recallKeys = 1;
    values.settings.recallKeysPort = 0;
    values.settings.synchronousTelnet = false;
    values.portPresent[1] = false;
    values.proEventsAllowed = false;
    values.fieldOrdering = 1;
    CVLConfigDlg dialog(values);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vexlan"));
    // Telnet only shows as no serial connection with telnet set.
    EXPECT_TRUE(dialog.SerialButton(0)->isChecked());
    EXPECT_TRUE(dialog.Telnet()->isChecked());
    // The machine has no second port: neither it nor both ports can be chosen.
    EXPECT_TRUE(dialog.SerialButton(1)->isEnabled());
    EXPECT_FALSE(dialog.SerialButton(2)->isEnabled());
    EXPECT_FALSE(dialog.SerialButton(3)->isEnabled());
    EXPECT_TRUE(dialog.RecallKeys()->isChecked());
    EXPECT_TRUE(dialog.KeypadPortButton(0)->isChecked());
    EXPECT_TRUE(dialog.NonBlockingTelnet()->isChecked());
    EXPECT_FALSE(dialog.ProEvents()->isEnabled());
    // The machine code is ignored: -1, and its edit is off.
    EXPECT_TRUE(dialog.IgnoreMachineCode()->isChecked());
    EXPECT_EQ(dialog.MachineCode()->text(), QStringLiteral("-1"));
    EXPECT_FALSE(dialog.MachineCode()->isEnabled());
    // Classic ordering shows as its box; the ordering group is hidden.
    EXPECT_TRUE(dialog.ClassicOrdering()->isChecked());
    EXPECT_FALSE(dialog.ClassicOrdering()->isHidden());
    EXPECT_TRUE(dialog.OrderingGroup()->isHidden());
    // Collapsed: the diagnostics are hidden.
    EXPECT_TRUE(dialog.DiagnosticsArea()->isHidden());

    values.fieldOrderingShown = true;
    values.fieldOrdering = 2;
    values.settings.machineCode = 12;
    values.diagnostics = true;
    values.lastInput = QStringLiteral("Y\\42\\\\");
    CVLConfigDlg shown(values);
    EXPECT_TRUE(shown.ClassicOrdering()->isHidden());
    EXPECT_FALSE(shown.OrderingGroup()->isHidden());
    EXPECT_TRUE(shown.OrderingButton(2)->isChecked());
    EXPECT_EQ(shown.MachineCode()->text(), QStringLiteral("12"));
    EXPECT_TRUE(shown.MachineCode()->isEnabled());
    EXPECT_FALSE(shown.DiagnosticsArea()->isHidden());
    EXPECT_EQ(shown.LastInput()->text(), QStringLiteral("Y\\42\\\\"));
}

// The machine code takes -1 to 99 (as at start-up); "Ignore Machine Code"
// forces -1; the diagnostics follow their box; the recall keys' box logs
// each change; the values come back as the controls stand.
TEST_F(VLConfigDialog, ControlsGiveTheValuesBack)
{
    VLConfigValues values;
    values.settings.serialPort = 1;
    values.fieldOrdering = 2;
    CVLConfigDlg dialog(values);
    dialog.IgnoreMachineCode()->setChecked(false);
    EXPECT_TRUE(dialog.MachineCode()->isEnabled());
    struct Case
    {
        const char* typed;
        int32_t code;
    };
    for (const Case& c : {Case{"42", 42}, Case{"99", 99}, Case{"100", -1}, Case{"-2", -1}, Case{"", -1}}) {
        dialog.MachineCode()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.Values().settings.machineCode, c.code) << c.typed;
    }
    dialog.MachineCode()->setText(QStringLiteral("42"));
    dialog.IgnoreMachineCode()->setChecked(true);
    EXPECT_EQ(dialog.MachineCode()->text(), QStringLiteral("-1"));
    EXPECT_EQ(dialog.Values().settings.machineCode, -1);

    dialog.Diagnostics()->setChecked(true);
    EXPECT_FALSE(dialog.DiagnosticsArea()->isHidden());
    dialog.Diagnostics()->setChecked(false);
    EXPECT_TRUE(dialog.DiagnosticsArea()->isHidden());

    orvia::test::LogCapture log;
    dialog.RecallKeys()->setChecked(true);
    EXPECT_EQ(log.Count("VLStatus", "RecallKeys checkbox modified. New value: 1"), 1u);

    dialog.SerialButton(3)->setChecked(true);
    dialog.Unicode()->setChecked(true);
    dialog.NonBlockingTelnet()->setChecked(true);
    dialog.MessageDirectory()->setText(QStringLiteral("/data/messages"));
    const VLConfigValues back = dialog.Values();
    EXPECT_EQ(back.settings.serialPort, 3);
    EXPECT_EQ(back.settings.recallKeys, 1);
    EXPECT_TRUE(back.settings.unicode);
    EXPECT_FALSE(back.settings.synchronousTelnet);
    EXPECT_EQ(back.messageDirectory, QStringLiteral("/data/messages"));
    // Only the classic box shows: the numeric ordering stays as it was ...
    EXPECT_EQ(back.fieldOrdering, 2);
    // ... until the box is set, and cleared again gives the group ordering.
    dialog.ClassicOrdering()->setChecked(true);
    EXPECT_EQ(dialog.Values().fieldOrdering, 1);
}

TEST_F(VLConfigDialog, TheEnableDialogTakesEachSwitchAtOnce)
{
    CVLEnableDlg dialog({true, false, false});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vexlan"));
    EXPECT_TRUE(dialog.VlUpdate()->isChecked());
    dialog.ExternalUpdate()->setChecked(true);
    dialog.VlUpdate()->setChecked(false);
    dialog.ShowInAltT()->setChecked(true);
    EXPECT_FALSE(dialog.Current().vlUpdate);
    EXPECT_TRUE(dialog.Current().externalUpdate);
    EXPECT_TRUE(dialog.Current().showInAltT);
}

// "Vexlan Configuration" on the main window: the dialog's values are
// written, the connections take them (telnet here, on a free port), "VL
// ORDER" is stored and the status pane shows the interface's state.
class VLConfigurationCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Preference", "VLemulation"})
            m_store.DeleteKey(QString::fromLatin1(key));
    }

    CRegistryStore& m_store = orvia::ServiceOrDefault<CRegistryStore>();
};

TEST_F(VLConfigurationCommand, OkAppliesTheValuesToTheConnectionsAndTheStatusPane)
{
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    ASSERT_TRUE(window.OnCreate());
    CVLCmdProcess processor;
    CVLPortManager ports(processor);
    orvia::ScopedService<CVLCmdProcess> processorSlot(&processor);
    orvia::ScopedService<orvia::IRemoteControlLink> portsSlot(&ports);

    VLConfigValues values = window.CurrentVLConfiguration();
    EXPECT_EQ(values.settings.serialPort, 0);
    EXPECT_EQ(values.lastInput, QStringLiteral("N\\A"));
    values.settings.serialPort = RemoteSettings::kTelnetOnly;
    values.settings.telnetPort = 0;
    values.settings.proEvents = true;
    values.settings.machineCode = 7;
    values.fieldOrdering = 2;
    ASSERT_TRUE(window.OnVLConfiguration(&values));

    const QString key = QStringLiteral("VLemulation");
    EXPECT_EQ(m_store.GetDword(key, QStringLiteral("SerialPort"), 0), 4u);
    EXPECT_EQ(m_store.GetDword(key, QStringLiteral("MachineCode"), 0), 7u);
    EXPECT_EQ(m_store.GetDword(key, QStringLiteral("Xmit Pro Events"), 0), 1u);
    EXPECT_EQ(m_store.GetDword(key, QStringLiteral("Synchronous Telnet"), 0), 1u);
    EXPECT_NE(ports.Telnet(), nullptr);
    EXPECT_TRUE(processor.Enabled());
    EXPECT_TRUE(processor.ProEvents());
    EXPECT_EQ(processor.MachineCode(), 7);
    EXPECT_EQ(core.Preferences().VlOrder(), 2);
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Preference"), QStringLiteral("VL ORDER"), 0), 2u);
    COrviaStatusBar* bar = window.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    const int pane = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_REMOTE);
    EXPECT_TRUE(bar->GetPaneRecord(pane)->enabled);
    EXPECT_EQ(bar->GetPaneText(pane), QStringLiteral("VL-T"));

    // Everything off stops the connection and greys the pane.
    values.settings.serialPort = 0;
    values.settings.telnet = false;
    ASSERT_TRUE(window.OnVLConfiguration(&values));
    EXPECT_EQ(ports.Telnet(), nullptr);
    EXPECT_FALSE(bar->GetPaneRecord(pane)->enabled);
    ports.StopAll();
}

// The wait's window: Cancel (or Escape) ends the wait through its callback;
// a Close from the main frame hides it without cancelling; the file and
// clipboard buttons do nothing.
TEST_F(VLConfigDialog, TheWaitWindowsCancelEndsTheWait)
{
    int cancels = 0;
    CVLWaitMsgDlg dialog([&] { ++cancels; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Waiting for External Update (R cmd)"));
    EXPECT_FALSE(dialog.isModal());
    dialog.Open();
    EXPECT_TRUE(dialog.isVisible());
    dialog.FromFileButton()->click();
    dialog.FromClipboardButton()->click();
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.Close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(cancels, 0);
    dialog.Open();
    dialog.CancelButton()->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog.isVisible());
    dialog.Open();
    dialog.reject();
    EXPECT_EQ(cancels, 2);
}

// The main window makes the wait's window (the application installs it for the main frame).
TEST_F(VLConfigurationCommand, TheMainWindowHasTheWaitsWindow)
{
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    ASSERT_TRUE(window.OnCreate());
    auto* prompt = dynamic_cast<CVLWaitMsgDlg*>(window.GetExternalWaitPrompt());
    ASSERT_NE(prompt, nullptr);
    prompt->Open();
    prompt->CancelButton()->click();
    EXPECT_FALSE(prompt->isVisible());
}

// A macro recorder that says whether it records.
class IndicatorMacroRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString&) override {}
    bool recording = false;
};

// The macro engine, executing a macro or not.
class IndicatorMacroEngine : public orvia::IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return executing; }
    bool executing = false;
};

// The idle update keeps the indicators: the macro pane dark red while a
// macro is recorded, green while one executes and grey otherwise; the remote pane enabled, with the
// connection's label, exactly while the remote interface has one open.
TEST_F(VLConfigurationCommand, TheIdleUpdateKeepsTheMacroAndRemoteIndicators)
{
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    ASSERT_TRUE(window.OnCreate());
    COrviaStatusBar* bar = window.GetStatusBar();
    const int macro = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_MACRO);
    const int remote = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_REMOTE);

    window.OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneTextColor(macro), 0x808080) << "no macro recorded";
    EXPECT_FALSE(bar->GetPaneRecord(remote)->enabled) << "no remote interface";
    IndicatorMacroRecorder recorder;
    orvia::ScopedService<orvia::IMacroRecorder> recorderSlot(&recorder);
    recorder.recording = true;
    window.OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneTextColor(macro), 0x0000B4) << "RGB(180, 0, 0) while recording";
    EXPECT_TRUE(bar->GetPaneRecord(macro)->enabled);
    recorder.recording = false;
    window.OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneTextColor(macro), 0x808080);
    {
        IndicatorMacroEngine engine;
        orvia::ScopedService<orvia::IMacroEngine> engineSlot(&engine);
        window.OnIdleUpdate();
        EXPECT_EQ(bar->GetPaneTextColor(macro), 0x808080) << "an engine that runs nothing";
        engine.executing = true;
        window.OnIdleUpdate();
        EXPECT_EQ(bar->GetPaneTextColor(macro), 0x00B400) << "RGB(0, 180, 0) while a macro executes";
        recorder.recording = true;
        window.OnIdleUpdate();
        EXPECT_EQ(bar->GetPaneTextColor(macro), 0x0000B4) << "recording comes first";
        recorder.recording = false;
    }
    window.OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneTextColor(macro), 0x808080);

    CVLCmdProcess processor;
    CVLPortManager ports(processor);
    orvia::ScopedService<CVLCmdProcess> processorSlot(&processor);
    orvia::ScopedService<orvia::IRemoteControlLink> portsSlot(&ports);
    window.OnIdleUpdate();
    EXPECT_FALSE(bar->GetPaneRecord(remote)->enabled) << "nothing open";
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    ASSERT_TRUE(ports.Start(settings));
    window.OnIdleUpdate();
    EXPECT_TRUE(bar->GetPaneRecord(remote)->enabled);
    EXPECT_EQ(bar->GetPaneText(remote), QStringLiteral("VL-T"));
    ports.StopAll();
    processor.SetEnabled(false);
    window.OnIdleUpdate();
    EXPECT_FALSE(bar->GetPaneRecord(remote)->enabled) << "closed again";
}

} // namespace
