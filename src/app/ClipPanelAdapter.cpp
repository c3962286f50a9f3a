#include "app/ClipPanelAdapter.h"

#include "devices/ClipDeviceSet.h"
#include "output/ports/OutputClipDevices.h"
#include "platform/services/ServiceSlot.h"
#include "ui/clipdevices/ClipPanelTemplate.h"
#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "ui/ports/ClipFileWindows.h"

namespace orvia {

CClipPanelAdapter::CClipPanelAdapter(devices::CClipDeviceSet& devices, CMainFrameWnd* mainWindow)
    : m_template(std::make_unique<CClipPanelTemplate>(&devices.Registry(), &devices.Service()))
{
    m_template->SetMainWindow(mainWindow);
    InstallService<CClipPanelTemplate>(m_template.get());
    InstallService<ui::IClipFileWindows>(m_template.get());
    InstallService<IOutputClipDevices>(m_template.get());
    InstallService<automation::IClipControlPanel>(this);
}

void CClipPanelAdapter::InstallRecordTarget()
{
    if (Service<IRecordTargets>() == this)
        return;
    m_otherTargets = Service<IRecordTargets>();
    InstallService<IRecordTargets>(this);
}

CClipPanelAdapter::~CClipPanelAdapter()
{
    if (Service<IRecordTargets>() == this)
        InstallService<IRecordTargets>(m_otherTargets);
    if (Service<automation::IClipControlPanel>() == this)
        InstallService<automation::IClipControlPanel>(nullptr);
    if (Service<IOutputClipDevices>() == m_template.get())
        InstallService<IOutputClipDevices>(nullptr);
    if (Service<ui::IClipFileWindows>() == m_template.get())
        InstallService<ui::IClipFileWindows>(nullptr);
    if (Service<CClipPanelTemplate>() == m_template.get())
        InstallService<CClipPanelTemplate>(nullptr);
}

bool CClipPanelAdapter::LoadAndAddClip(const QString& clipFile, const QString& deviceName)
{
    CClipFileView* panel = m_template->FirstPanel();
    const bool opened = panel == nullptr;
    if (opened)
        panel = m_template->OpenPanel();
    if (!panel)
        return false;
    const bool listed = deviceName.isEmpty() || panel->SelectListLine(deviceName);
    if (listed && !clipFile.isEmpty()) {
        panel->SetClipId(clipFile);
        panel->OnLoad();
        panel->OnTimelineAdd();
    }
    if (opened)
        m_template->CloseAll();
    return true;
}

bool CClipPanelAdapter::CanRecord(int32_t kind) const
{
    if (kind == kRecordClipFile)
        return m_template->FirstPanel() != nullptr;
    return m_otherTargets && m_otherTargets->CanRecord(kind);
}

bool CClipPanelAdapter::Record(int32_t kind, const QString& path)
{
    if (kind == kRecordClipFile)
        return m_template->RecordClipFile(path);
    return m_otherTargets && m_otherTargets->Record(kind, path);
}

QString CClipPanelAdapter::TargetName(int32_t kind) const
{
    return m_otherTargets ? m_otherTargets->TargetName(kind) : QString();
}

} // namespace orvia
