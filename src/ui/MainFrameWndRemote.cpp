// CMainFrameWnd: the remote interface's configuration ("Vexlan
// Configuration", ID_VL_CONFIGURATION).

#include "ui/MainFrameWnd.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/ApplyVLSettings.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"
#include "ui/VLWaitMsgDlg.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString kRemoteKey = QString::fromLatin1(RemoteSettings::kKey);

// A recorded text with its time, "N\A" when there is none.
void ShowRecord(const CVLCmdProcess::Record& record, QString* text, QString* time)
{
    if (record.text.empty()) {
        *text = QStringLiteral("N\\A");
        *time = QStringLiteral("N\\A");
        return;
    }
    *text = QString::fromStdString(record.text);
    *time = QDateTime::fromMSecsSinceEpoch(record.time).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

VLConfigValues CMainFrameWnd::CurrentVLConfiguration() const
{
    VLConfigValues values;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    values.settings = RemoteSettings::Read(store);
    const CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    // The serial connection shows only while the interface runs on a valid one.
    const int32_t port = values.settings.serialPort;
    if (!processor || !processor->Enabled() || port < 0 || port > RemoteSettings::kTelnetOnly)
        values.settings.serialPort = 0;
    values.fieldOrdering = m_frame.Preferences().VlOrder();
    for (int i = 0; i < 2; ++i)
        values.portPresent[i] = QFileInfo::exists(QString::fromStdString(values.settings.portDevices[i]));
    if (processor) {
        values.messageDirectory = QString::fromStdString(processor->MessageDirectory());
        ShowRecord(processor->LastInput(), &values.lastInput, &values.inputTime);
        ShowRecord(processor->LastOutput(), &values.lastOutput, &values.outputTime);
    }
    return values;
}

bool CMainFrameWnd::OnVLConfiguration(const VLConfigValues* answer)
{
    VLConfigValues values;
    if (answer) {
        values = *answer;
    } else {
        if (orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed())
            return false;
        CVLConfigDlg dialog(CurrentVLConfiguration(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        values = dialog.Values();
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(kRemoteKey, QStringLiteral("Xmit Pro Events"), values.settings.proEvents ? 1 : 0);
    store.SetDword(kRemoteKey, QStringLiteral("Synchronous Telnet"), values.settings.synchronousTelnet ? 1 : 0);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    auto* ports = dynamic_cast<CVLPortManager*>(orvia::Service<orvia::IRemoteControlLink>());
    if (ports)
        ApplyVLSettings(values.settings, store, *ports);
    else
        values.settings.Write(store);
    m_frame.Preferences().SetVlOrder(values.fieldOrdering);
    m_frame.SavePreferences();
    if (processor) {
        processor->SetProEvents(values.settings.proEvents);
        if (!values.messageDirectory.isEmpty())
            processor->SetMessageDirectory(values.messageDirectory.toStdString());
    }
    if (m_statusBar) {
        const int pane = m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_REMOTE);
        const bool enabled = processor && processor->Enabled();
        m_statusBar->SetPaneEnabled(pane, enabled);
        if (ports)
            m_statusBar->SetPaneText(pane, QString::fromStdString(ports->Label()));
    }
    return true;
}

orvia::IExternalWaitPrompt* CMainFrameWnd::GetExternalWaitPrompt() const
{
    return m_waitPrompt;
}
