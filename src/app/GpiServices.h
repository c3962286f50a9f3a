#pragma once

// CGpiServices: the GPI manager as the outputs, the pause checks, the
// scenes' pause objects and the clocks and timers reach it
// (orvia::IOutputGpiManager, orvia::IGpiPauses, orvia::IPauseGpi,
// orvia::IClockTimerGpi), and the scenes' transitions bound to its pins
// (GetTransitionBinding, orvia::ITransitionGpi), and the main window's global
// GPI command (GetGlobalGpis, orvia::ui::IGlobalGpis). It makes the manager when the board search asks
// (on the user-interface thread), over the GPI hardware of this machine,
// and publishes it as Service<CDialogLEGpioMgr> for the playback events.
//
// No GPI board is fitted to a Linux machine. When "Generic GPI Device"
// under "ZarnLE Config" names a serial port or an input-event device, that
// device is the generic GPI device and a watch thread hands its inputs to
// the manager; otherwise (or when it cannot be opened, which is logged) the
// hardware is the simulated board: empty, unless "Simulated GPI Pins" (a
// count, at most 64) gives it a generic device of that many pins, or a
// caller (a test, a tool) fills it before the search. Destroying the
// services stops and joins the watch before the manager goes.
//
// TriggerGpi sends the manager the input message of a GPI number, as a
// board's registered pin does: each of the numbers 1 to 64 is an input the
// manager takes (announced, then its pin's assignment, or logged without a
// pin) and answers true; any other number is none.
//
// A pause object's GPI number n is the manager's pin n (port (n - 1) / 8,
// line (n - 1) mod 8): an input pin is armed (its pause event) and a watch
// thread hands the input to the pause; an output pin is pulsed.
//
// The Zarn boards' GPIs come first: a GPI number the open Zarn device has
// connected is that board's GPI (board = port, index = line): an input is
// armed on the board and a watch hands its event to the pause, an output is
// driven on the board.

#include "app/GlobalGpiSettings.h"
#include "app/TransitionGpiBinding.h"
#include "events/gpi/GpiInputDevice.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/ports/GpiManagerHost.h"
#include "objects2d/ports/ClockTimerGpi.h"
#include "output/ports/GpiPauses.h"
#include "output/ports/OutputGpiManager.h"
#include "scene/ports/PauseGpi.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CDialogLEGpioMgr;
class CGPIPin;

namespace orvia {

namespace events {
class GpiInputWatch;
}

namespace devices {
class CZarnHardware;
}

class CGpiPauseWatch;

class CGpiServices final : public IOutputGpiManager, public IGpiPauses, public IPauseGpi, public IClockTimerGpi
{
public:
    // The setting that names this machine's GPI device.
    static const QString kDeviceValue;
    // The setting that gives the simulated board a device of its own.
    static const QString kSimulatedPinsValue;
    // The GPI numbers that have an input message.
    static constexpr int32_t kFirstInput = 1;
    static constexpr int32_t kLastInput = 64;
    static constexpr int32_t kDeviceErrorLevel = 7;
    using DeviceOpener =
        std::function<std::unique_ptr<events::IGpiInputDevice>(const std::string& path, std::string& error)>;

    // `host` takes the assignments that lead outside the manager (may be
    // null); `opener` opens the device the setting names.
    explicit CGpiServices(events::IGpiManagerHost* host = nullptr, DeviceOpener opener = {});
    ~CGpiServices() override;

    // The hardware the manager is made over (filled before Create).
    events::SimulatedGpiBoard& GetBoard() { return m_board; }
    CDialogLEGpioMgr* GetManager() const { return m_manager.get(); }
    // The scenes' transitions bound to the manager's pins.
    ITransitionGpi& GetTransitionBinding() { return m_transitions; }
    // The main window's global GPI command on the manager.
    ui::IGlobalGpis& GetGlobalGpis() { return m_globalGpis; }
    // The Zarn boards whose GPIs the pauses use first (null: none; their
    // pauses' waits end first).
    void SetZarnHardware(devices::CZarnHardware* zarn);

    // ---- IOutputGpiManager ----
    bool Exists() const override;
    bool Create(int32_t deviceCount) override;
    // The SD boards' GPIs go through their board library (CSdBoardGpiHardware).
    void SetSdBoardList(SdBoardList boards) override;
    bool TriggerGpi(int32_t number) override;
    int32_t TriggerGpo(int32_t number, int32_t mode) override;

    // ---- IGpiPauses ----
    bool IsActionPin(int32_t gpi) const override;
    void ReadPin(int32_t gpi) override;
    bool ArmPause(int32_t gpi) override;
    bool IsPauseSignalled(int32_t gpi) const override;

    // ---- IPauseGpi ----
    bool IsEnabled() const override;
    int32_t GetGpiMode(int32_t port, int32_t line) const override;
    bool ArmGpiInput(int32_t port, int32_t line, std::function<void()> onInput) override;
    void DisarmGpiInput(int32_t port, int32_t line) override;
    bool SendGpiOutput(int32_t port, int32_t line, int32_t value, int32_t on, int32_t off) override;
    bool IsAssignedToGlobalAction(int32_t gpiNumber) const override;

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
    // The device the setting names, or null.
    std::unique_ptr<events::IGpiInputDevice> OpenConfiguredDevice() const;
    // The simulated board's generic device, when the setting asks for one.
    void AddSimulatedPins();
    // The pin of a pause's port and line (GPI number port * 8 + line + 1), or null.
    CGPIPin* FindPausePin(int32_t port, int32_t line) const;
    // The Zarn device has the pause's GPI connected.
    bool IsZarnPauseGpi(int32_t port, int32_t line) const;

    events::IGpiManagerHost* m_host = nullptr;
    DeviceOpener m_opener;
    events::SimulatedGpiBoard m_board;
    CTransitionGpiBinding m_transitions;
    CGlobalGpiSettings m_globalGpis;
    // Destroyed in reverse: the watch stops before the manager goes, the
    // manager before its device.
    std::unique_ptr<events::IGpiInputDevice> m_device;
    // The HD boards' GPIs over their driver, around the device or the
    // simulated board, while HD outputs own boards.
    std::unique_ptr<events::IGpiHardware> m_hdHardware;
    SdBoardList m_sdBoards;
    std::unique_ptr<events::IGpiHardware> m_sdHardware;
    std::unique_ptr<CDialogLEGpioMgr> m_manager;
    std::unique_ptr<events::GpiInputWatch> m_watch;
    // The pauses waiting on an input, by GPI number; stopped before the manager goes.
    std::mutex m_pauseWatchLock; // guards m_pauseWatches
    std::map<int32_t, std::unique_ptr<CGpiPauseWatch>> m_pauseWatches;
    devices::CZarnHardware* m_zarn = nullptr;
    // The pauses waiting on a Zarn board's input, by GPI number.
    std::map<int32_t, std::unique_ptr<CGpiPauseWatch>> m_zarnPauseWatches;
};

} // namespace orvia
