#pragma once

// CZarnHardware: the Zarn renderer boards' clip device: up to four boards,
// each with four serial deck ports, eight GPIs and a system time-code
// reader, reached through the board library (ZarnBoardLibrary.h). One
// object for the program; clips find it as "Zarn" and by every name no
// other device has.
//
// Numbering: device (deck port) number 4 x board + 1 + port (1 to 16);
// GPI number 8 x board + 1 + index (1 to 32).
//
// Life: made closed; it loads its settings ("Zarn Config"), opens the
// boards when the library loads and a board answers, finds their ports
// and GPIs and connects those the operator allocated. Shutdown saves the
// settings, disconnects everything and closes the boards; Restart opens
// them again. Every deck, GPI and time-code operation answers false (or
// none) while closed. Failures of the library are shown at once
// (ZarnErrors.h).
//
// Threads: deck commands, GPI waits and outputs come from the
// user-interface thread, the playlist executor, the scenes' pauses and the
// global GPI worker; configuration happens on the user-interface thread.
// The board library serialises its own calls.

#include "devices/AllHardware.h"
#include "platform/messaging/ReceiverRef.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct ZarnPortRecord;

namespace orvia {
class ThreadEvent;
}

namespace orvia::devices {

struct ZarnHardwareState;
class CGlobalGpiControl;

class CZarnHardware final : public CAllHardware
{
public:
    static constexpr int32_t kBoards = 4;
    static constexpr int32_t kPortsPerBoard = 4;
    static constexpr int32_t kGpisPerBoard = 8;
    static constexpr int32_t kDevices = kBoards * kPortsPerBoard;
    static constexpr int32_t kGpis = kBoards * kGpisPerBoard;
    // Device and GPI states.
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kInUse = 1;
    static constexpr int32_t kConnected = 2;
    // GPI directions.
    static constexpr int32_t kGpiInput = 0;
    static constexpr int32_t kGpiOutput = 1;
    static const QString kConfigKey; // "Zarn Config"

    // Loads the settings and opens the boards (when it can).
    CZarnHardware();
    ~CZarnHardware() override;
    CZarnHardware(const CZarnHardware&) = delete;
    CZarnHardware& operator=(const CZarnHardware&) = delete;

    bool IsClosed() const;

    // ---- the clip-device operations (port = device number) ----
    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override;
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override;
    bool PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Stop(int32_t port) override;
    bool Jog(int32_t port, int32_t speed) override;
    bool FastFwd(int32_t port) override;
    bool Rewind(int32_t port) override;
    bool StepForward(int32_t port) override;
    bool StepBack(int32_t port) override;
    bool GoTo(int32_t port, int32_t frame) override;
    int32_t GetTimeCode(int32_t port) override;
    bool Connected(int32_t port) override;
    bool Shutdown(int32_t timeLimitMs) override;
    bool IsZarn() const override { return true; }
    int32_t SplitName(const QString& name, int32_t& board, int32_t& port) const override;
    // The device number a port text names, or -1.
    int32_t DeviceNumberOf(const QString& name) const;
    // The device's state (kFree, kInUse, kConnected); 0 for an invalid number.
    int32_t DeviceState(int32_t device) const;
    // Asks the deck for its status: true when it is connected.
    bool PollStatus(int32_t board, int32_t port);

    // ---- the clip control panel's device list ----
    // A port text's device number, its state, and its list line
    // "%c Port %2d : %s (%s)" (marker, number, the deck's status text in
    // board memory, description); empty for a port without a device id.
    int32_t PortOfLabel(const QString& label) const override { return DeviceNumberOf(label); }
    int32_t PortState(int32_t port) const override { return DeviceState(port); }
    QString PortListText(int32_t port) const override;
    // The decks' settings are the hardware sheet's "Device Control" page.
    bool CanConfigure() override { return true; }
    // A deck plays between its in and out points: no "Play to &End".
    bool CanPlayToEnd() override { return false; }
    bool Configure(int32_t& port) override;

    // ---- the deck-port page (ZarnDevice.h) ----
    // The settings a protocol brings (0 none, 1 the deck protocol).
    struct ProtocolDefaults
    {
        int32_t baud = 0;
        int32_t dataBits = 0;
        int32_t parity = 0;
        int32_t stopBits = 0;
        int32_t interfaceKind = 0;
        int32_t preRollFrames = 0;
    };
    static ProtocolDefaults DefaultsOf(int32_t protocol);
    // The page's device: board and port (-1 when none), its number as text
    // (empty when invalid), chosen by a number text.
    void GetCurrentDevice(int32_t& board, int32_t& port) const;
    QString CurrentDeviceText() const;
    bool SelectDevice(const QString& numberText);
    // The port record of the board's port; false when either is out of range.
    bool GetPortRecord(int32_t board, int32_t port, ZarnPortRecord& record) const;
    // The current device's settings; each marks its port changed.
    void SetProtocol(int32_t protocol);
    void SetBaud(int32_t baud);
    void SetDataBits(int32_t bits);
    void SetParity(int32_t parity);
    // 1 "1", 2 "2", 3 "1.5".
    void SetStopBits(int32_t stopBits);
    void SetPreRollFrames(int32_t frames);
    void SetAllocated(bool allocated);
    bool IsAllocated(int32_t device) const;
    // At most 31 characters, in a cleared 32-character slot.
    void SetDescription(const QString& description);
    QString Description(int32_t device) const;
    // A packed time code as frames at the current rate (the page's pre-roll).
    int32_t TimeCodeWordToFrames(int32_t word);

    // ---- the hardware sheet's snapshot for Cancel ----
    // Keeps the time-code mode and the board records, clears the changed
    // marks and sets the allocated flags from the states.
    void SaveBackup();
    void RestorePorts();
    void RestoreTimeCodeMode();
    // Saves the settings and forgets the snapshot.
    void SaveAndFreeBackup();

    // ---- lifecycle and settings ----
    // Opens the boards while closed; true when a board answered.
    bool OpenBoards();
    // Shutdown, the settings read again when asked, the boards opened.
    bool Restart(bool reloadSettings);
    // The settings as the store holds them now (a loaded profile's): the
    // boards close without storing what ran, the settings are read and
    // the boards open with the ports and GPIs they allocate. While closed
    // only the settings are read (and the answer is false).
    bool ReloadSettings();
    // true loads the settings ("Zarn Config"): true when all six values
    // were there and whole; false saves them (and answers false).
    bool LoadSettings(bool load);
    bool ApplyDeviceSettings();
    bool ApplyGPISettings();

    // ---- GPIs ----
    // The event the input sets when it fires (a new wait each call; the
    // same event for the same GPI), or null when it cannot be armed. The
    // event stays the device's: callers wait on it and never free it.
    ThreadEvent* WaitForGPIInput(int32_t board, int32_t gpi);
    // Drives an output (callers pass 2, -1, -1).
    bool GPIOutput(int32_t board, int32_t gpi, int32_t first, int32_t second, int32_t third);
    // The GPI's state; kFree outside 1 to 32.
    int32_t GetGPIState(int32_t gpiNumber) const;
    // The GPI is connected.
    bool IsGPIConfigured(int32_t gpiNumber) const;
    // kGpiInput or kGpiOutput of a GPI the board has; -1 otherwise.
    int32_t GetGPIDirection(int32_t gpiNumber) const;
    // "%c GPI %2d : %s (%s)"; empty for a GPI the boards do not have.
    QString GpiListText(int32_t gpiNumber) const;
    // The window the GPI notices go to (the main frame's); kept when one
    // is set already.
    void SetGPIThreadMainWnd(const ReceiverRef& window);
    // The global GPIs that wait on these inputs: each GPI apply holds their
    // worker and re-arms it afterwards (null: none).
    void SetGlobalGpis(CGlobalGpiControl* control);
    // The main window goes: forgotten when it is the one.
    void ForgetGPIThreadMainWnd(const ReceiverRef& window);
    ReceiverRef GetGPIThreadMainWnd() const;

    // ---- system time code ----
    void SetSystemTimeCodeMode(int32_t mode);
    int32_t GetSystemTimeCodeMode() const;
    bool IsDropFrame() const;
    // The system time code of `board` (-1: the first board that answered).
    bool GetSystemTimeCode(int32_t board, int32_t& hours, int32_t& minutes, int32_t& seconds, int32_t& frames);
    int32_t GetSystemTimeCodeFrames(int32_t board);

    // The board library sets a named event.
    void SetNamedEvent(const QString& name);

private:
    // One kind of channel's changed, allocated and state tables.
    struct ZarnChannelTable
    {
        uint8_t* changed;
        uint8_t* allocated;
        int32_t* state;
    };

    // Discovery of ports and GPIs.
    void Discover();
    void CloseBoards();
    // Marks every channel changed, then configures the allocated ones and
    // frees or disconnects the others; true when every step succeeded.
    bool ApplyChannels(ZarnChannelTable table, int32_t perBoard, const std::function<bool(int32_t, int32_t)>& configure,
                       const std::function<bool(int32_t, int32_t)>& disconnect);
    int32_t ConfigureDevice(int32_t board, int32_t port);
    int32_t ConfigureGPI(int32_t board, int32_t index);
    // Disconnects a connected channel (reported otherwise); its state becomes free.
    bool DisconnectChannel(bool inRange, int32_t* state, int32_t* handle, int32_t id, const QString& failure);
    bool DisconnectDevice(int32_t board, int32_t port);
    bool DisconnectGPI(int32_t board, int32_t index);
    // The board and port of a connected deck; false (silent) otherwise.
    bool ConnectedDeck(int32_t device, int32_t* board, int32_t* port) const;
    bool IsDeckConnected(int32_t board, int32_t port) const;
    bool IsGpiConnected(int32_t board, int32_t index) const;
    bool DeckCommand(int32_t device, int32_t command, int32_t first, int32_t second, const char* failure);
    bool DeckCommandAt(int32_t device, int32_t command, int32_t first, int32_t second, int32_t third,
                       const char* failure, bool withStatus = true);
    bool StepDeck(int32_t device, bool forward);
    int32_t ConfigureTimeCode(int32_t board, int32_t modeArgument);
    void DisconnectTimeCode(int32_t board);
    int32_t ToTimeCode(int32_t frames);

    std::unique_ptr<ZarnHardwareState> m_state;
};

} // namespace orvia::devices
