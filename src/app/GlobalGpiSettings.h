#pragma once

// CGlobalGpiSettings: the main window's "&Global GPIs" command on the GPI
// manager (orvia::ui::IGlobalGpis). The banked devices' settings ("Generic
// GPIs" under "ZarnLE Config") are read again into the manager, the
// current scene's pauses are checked against the global GPIs, and the
// settings are stored back.
//
// RunDialog runs "Configure Global GPIs" (ui/clipdevices/GlobalGpiDlg.h) over
// the manager and the renderer boards' global GPIs (the
// devices::CGlobalGpiControl service). A stored value that cannot be read is
// logged and never overwritten: the command then ends as cancelled and the
// manager keeps the settings it had. Where no operator can answer
// (headless, the modal suppressor on) the dialog is not shown, logged, and
// the command ends as cancelled.
//
// Kept by CGpiServices; the manager is asked for afresh on every call, since
// the board search makes it after the application installs this.

#include "ui/ports/GlobalGpis.h"

#include <cstdint>
#include <functional>

class CDialogLEGpioMgr;

namespace orvia {

class CGlobalGpiSettings final : public ui::IGlobalGpis
{
public:
    static constexpr int32_t kReadErrorLevel = 7;
    using ManagerSource = std::function<CDialogLEGpioMgr*()>;

    explicit CGlobalGpiSettings(ManagerSource manager);

    void ReloadGenericGpis() override;
    bool RunDialog() override;
    void CheckScenePauses(CSceneGraph& scene) override;
    void StoreGenericGpis() override;

private:
    ManagerSource m_manager;
    // The manager the settings were last read into, or null when they
    // could not be read (nothing is stored then).
    CDialogLEGpioMgr* m_readInto = nullptr;
};

} // namespace orvia
