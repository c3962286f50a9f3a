#pragma once

// CGpiServices: the GPI manager as the outputs, the pause checks and the
// clocks and timers reach it (orvia::IOutputGpiManager, orvia::IGpiPauses,
// orvia::IClockTimerGpi). It makes the manager when the board search asks
// (on the user-interface thread), over the GPI hardware of this machine,
// and publishes it as Service<CDialogLEGpioMgr> for the playback events.
//
// No GPI board is fitted to a Linux machine: the hardware is the simulated
// board, empty unless a caller (a test, a tool) fills it before the search.

#include "events/gpi/SimulatedGpiBoard.h"
#include "events/ports/GpiManagerHost.h"
#include "objects2d/ports/ClockTimerGpi.h"
#include "output/ports/GpiPauses.h"
#include "output/ports/OutputGpiManager.h"

#include <memory>

class CDialogLEGpioMgr;

namespace orvia {

class CGpiServices final : public IOutputGpiManager, public IGpiPauses, public IClockTimerGpi
{
public:
    // `host` takes the assignments that lead outside the manager (may be null).
    explicit CGpiServices(events::IGpiManagerHost* host = nullptr);
    ~CGpiServices() override;

    // The hardware the manager is made over (filled before Create).
    events::SimulatedGpiBoard& GetBoard() { return m_board; }
    CDialogLEGpioMgr* GetManager() const { return m_manager.get(); }

    // ---- IOutputGpiManager ----
    bool Exists() const override;
    bool Create(int32_t deviceCount) override;
    bool TriggerGpi(int32_t number) override;
    int32_t TriggerGpo(int32_t number, int32_t mode) override;

    // ---- IGpiPauses ----
    bool IsActionPin(int32_t gpi) const override;
    void ReadPin(int32_t gpi) override;
    bool ArmPause(int32_t gpi) override;
    bool IsPauseSignalled(int32_t gpi) const override;

    // ---- IClockTimerGpi ----
    int32_t GetBoardPinMode(int32_t board, int32_t pin) const override;
    bool IsBoardPinBusy(int32_t board, int32_t pin) const override;
    uintptr_t WaitForInput(int32_t board, int32_t pin) override;
    bool HasGlobalAssignment(int32_t gpi) const override;
    bool HasPin(int32_t gpi) const override;
    int32_t GetPinType(int32_t gpi) const override;
    void AssignClockAction(int32_t gpi, int32_t action, CNode* node) override;
    void ReleasePin(int32_t gpi) override;
    bool OperatePin(int32_t gpi) override;

private:
    events::IGpiManagerHost* m_host = nullptr;
    events::SimulatedGpiBoard m_board;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
};

} // namespace orvia
