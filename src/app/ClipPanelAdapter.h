#pragma once

// CClipPanelAdapter: the clip control panels as the rest of the program
// reaches them: their document type (Window > "&Clip Control Panel", File
// > Open of a ".ccf"), the main window's "Clip File" frame, the
// frame-buffer manager's clip devices, the record dialog's clip control
// file (kind 5; the other kinds go on to the targets installed before),
// and the scene proxies' AddClip, which drives a panel the way an
// operator does. Installs all of it while it lives.

#include "automation/ports/ClipControlPanel.h"
#include "document/ports/RecordTargets.h"

#include <memory>

class CClipPanelTemplate;
class CMainFrameWnd;

namespace orvia::devices {
class CClipDeviceSet;
}

namespace orvia {

class CClipPanelAdapter : public automation::IClipControlPanel, public IRecordTargets
{
public:
    static constexpr int32_t kRecordClipFile = 5;

    CClipPanelAdapter(devices::CClipDeviceSet& devices, CMainFrameWnd* mainWindow);
    ~CClipPanelAdapter() override;
    CClipPanelAdapter(const CClipPanelAdapter&) = delete;
    CClipPanelAdapter& operator=(const CClipPanelAdapter&) = delete;

    CClipPanelTemplate& Template() { return *m_template; }
    // Takes the record dialog's kind 5, the targets installed before kept
    // for the other kinds (after the board tools, which chain the same way).
    void InstallRecordTarget();

    // ---- automation::IClipControlPanel ----
    bool LoadAndAddClip(const QString& clipFile, const QString& deviceName) override;
    // ---- IRecordTargets: kind 5 here, the others where they were ----
    bool CanRecord(int32_t kind) const override;
    bool Record(int32_t kind, const QString& path) override;
    // The plug-in slots' names come from the targets installed before.
    QString TargetName(int32_t kind) const override;

private:
    std::unique_ptr<CClipPanelTemplate> m_template;
    IRecordTargets* m_otherTargets = nullptr;
};

} // namespace orvia
