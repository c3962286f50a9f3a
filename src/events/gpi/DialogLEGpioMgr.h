#pragma once

// CDialogLEGpioMgr: the GPI manager. It owns the GPI devices, numbers their
// pins 1, 2, ... without gaps (older SD boards first, then generic devices,
// then HD boards), routes every input to its pin and carries out the pin's
// assignment. It lives on the user-interface thread behind a hidden message
// receiver: the SD board library posts UWM_GPI_BOARD_INPUT_FIRST + n, the HD
// line threads post UWM_GPI_HD_WORD, the generic control calls
// OnGenericGPIEvent, and the watch of a GPI device of this machine posts
// UWM_GPI_GENERIC_INPUT (PostGenericInput). Published as a service (Service<CDialogLEGpioMgr>())
// by the application, which makes it once the frame buffers exist.
//
// HD line threads (the first four HD boards) wait on their line's event
// with a time-out and check their run flag each time, so that the manager
// wakes and joins them when it goes.
//
// Settings (DialogLEGpioMgrSettings.cpp) live under "ZarnLE Config" of the
// product key: the global GPIs and two switches, and the "Generic GPIs"
// archive of the banked devices' pins.
//
// Threads: everything but the line threads and DrivePin runs on the
// user-interface thread. m_lineLock guards nothing but the line list while
// threads start and stop.

#include "events/gpi/GPIPin.h"
#include "platform/messaging/MessageReceiver.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <thread>
#include <vector>

class CArchive;
class CGPI;
class CGPIGeneric;
class CGPIKor;

namespace orvia::events {
class IGpiHardware;
class IGpiManagerHost;
} // namespace orvia::events

class CDialogLEGpioMgr
{
public:
    static constexpr int32_t kMaxHdLines = 4;
    static constexpr int32_t kLogTriggerLevel = 7;
    static constexpr int32_t kLogAssignLevel = 3;
    // The key of the settings under the product key.
    static const QString kConfigKey;

    // Makes the devices of the hardware and numbers their pins; then loads
    // the bank settings and the assignments. Without hardware it has no
    // devices.
    CDialogLEGpioMgr(orvia::events::IGpiHardware* hardware, orvia::events::IGpiManagerHost* host);
    // Stores the assignments, stops the HD line threads, deletes devices.
    ~CDialogLEGpioMgr();
    CDialogLEGpioMgr(const CDialogLEGpioMgr&) = delete;
    CDialogLEGpioMgr& operator=(const CDialogLEGpioMgr&) = delete;

    // ---- devices and pins ----
    int32_t GetGPICount() const { return static_cast<int32_t>(m_devices.size()); }
    CGPI* GetGPI(int32_t index) const;
    int32_t GetTotalPinCount() const;
    CGPIPin* FindPin(int32_t number) const;
    CGPI* FindDeviceByName(const QString& name) const;
    CGPIGeneric* FindBankDevice(int32_t deviceIndex) const;

    // ---- assignments ----
    // "GPI %d: Assigned to ..." for GPI number index + 1.
    QString GetAssignmentText(int32_t index) const;
    // False (logged "Cannot assign GPI %d - pin not found") without a pin;
    // without force only a pin whose operation is 7, 2 or 0 takes it.
    // Operation 2 keeps the clock action given; any other drops the one the
    // pin had.
    bool AssignPin(int32_t operation, int32_t number, std::shared_ptr<GpiClockAction> clockAction, bool force);
    void UnassignPin(int32_t index);
    bool IsPinEnabled(int32_t number) const;
    // Binds the pin to the scene's transition (operation 9); a binding the
    // pin has already answers true and changes nothing.
    bool AddTransition(CGPIPin* pin, int32_t frameBuffer, int32_t sceneId, const QString& name);
    bool RemoveTransition(CGPIPin* pin, int32_t frameBuffer, int32_t sceneId, const QString& name);
    // The global GPIs by number and the switch that enables them.
    std::map<int32_t, CGPIPin*>& GetGlobalGPIMap() { return m_globals; }
    const std::map<int32_t, CGPIPin*>& GetGlobalGPIMap() const { return m_globals; }
    void SetGlobalGpisEnabled(bool enabled) { m_globalsEnabled = enabled; }
    bool AreGlobalGpisEnabled() const { return m_globalsEnabled; }

    // ---- inputs and outputs ----
    // Carries out the pin's operation (logged "Cannot trigger GPI %d - pin
    // not found" without a pin).
    void TriggerPin(int32_t number, uintptr_t wParam, intptr_t lParam);
    bool TriggerIfUnassigned(CGPIPin* pin);
    // One input: announced to the plug-ins (event 42), offered to an open
    // wait dialog, signalled to an armed pause, else triggered.
    void OnGPIInput(int32_t number, uintptr_t wParam, intptr_t lParam, CGPIPin* pin);
    // An HD line's word: a clear bit b-1 (b 1 to 16) is an input of GPI b.
    int32_t OnHDGPIWord(uintptr_t line, intptr_t word);
    // The generic control's event 1, passed on only for the configured edge.
    void OnGenericGPIEvent(int32_t deviceIndex, int32_t pinIndex, int32_t state);
    // Posts that event from another thread (a device watch) to the manager
    // behind `receiver`, where OnGenericGPIEvent takes it.
    static bool PostGenericInput(const orvia::ReceiverRef& receiver, int32_t deviceIndex, int32_t pinIndex,
                                 int32_t state);
    int32_t DrivePin(int32_t number, int32_t mode);
    // Waits for one input of the pin through the host's wait dialog, which
    // meanwhile takes every input first; its result, 0 for no pin or host.
    // User-interface thread only.
    int32_t WaitForGPI(const CGPIPin* pin);
    // Where the board library and the line threads post their messages.
    orvia::ReceiverRef GetReceiver() const { return m_receiver.Ref(); }

    // ---- settings ----
    void PersistAssignments(bool load);
    bool PersistBankSettings(bool load);
    void SerializeBanks(CArchive& ar);
    void ApplyBankSettings();
    int32_t GetDefaultHigh() const { return m_defaultHigh.load(); }
    int32_t GetLeadingEdgeTrigger() const { return m_leadingEdge; }

private:
    void CreateDevices();
    // The board library reports the board's GPI inputs to the manager.
    void RegisterBoardInputs(int32_t board, int32_t firstNumber);
    void StartHdLines();
    void StopHdLines();
    void RunHdLine(int32_t line);
    void PlayGlobal(const CGPIPin& pin);
    void RunClockAction(const CGPIPin& pin);
    void TriggerTransitions(CGPIPin& pin);
    intptr_t OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);

    orvia::events::IGpiHardware* m_hardware = nullptr;
    orvia::events::IGpiManagerHost* m_host = nullptr;
    std::vector<std::unique_ptr<CGPI>> m_devices;
    std::map<int32_t, CGPIPin*> m_globals;
    bool m_globalsEnabled = false;
    std::atomic<int32_t> m_defaultHigh{1};
    int32_t m_leadingEdge = 1;

    struct HdLine
    {
        std::thread thread;
        std::atomic<bool> run{false};
    };
    std::array<HdLine, kMaxHdLines> m_lines;

    // Last: destroyed first, so that no message reaches a half-gone manager.
    orvia::MessageReceiver m_receiver;
};
