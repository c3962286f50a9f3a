#pragma once

// IGpiHardware: the GPI hardware as the GPI manager and its devices reach
// it: the older SD boards (their board numbers and command channel), the
// generic GPI control (its devices, banks, configuration and outputs) and
// the HD boards' driver (GPO writes, GPIO configuration, and per line an
// input event and an input read). The simulated board (SimulatedGpiBoard)
// keeps all of it in memory; the generic device on Linux inputs
// (serial-port modem lines, evdev keys) is another implementation.
//
// Threads: the GPO entries are called from output threads, the HD line
// entries from the line threads; everything else from the user-interface
// thread. Implementations lock what they share.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvia::events {

class IGpiHardware
{
public:
    virtual ~IGpiHardware() = default;

    // ---- older SD boards ----
    // Board numbers of the boards that have GPIs, in frame-buffer order.
    virtual std::vector<int32_t> GetSdBoardNumbers() const = 0;
    // A board command ("\GO\%d\%d\\"); false when it could not be sent.
    virtual bool SendBoardCommand(int32_t board, const std::string& command) = 0;
    // Has the board's library call `onInputs` with the word of the pins
    // that changed (bit p: pin p) whenever its GPIs change, on the
    // library's thread; null stops it. False when the board cannot.
    virtual bool RegisterSdBoardInputs(int32_t board, std::function<void(uint32_t pins)> onInputs)
    {
        (void)board;
        (void)onInputs;
        return false;
    }

    // ---- the generic GPI control ----
    virtual int32_t GetGenericDeviceCount() const = 0;
    // "GetBankSize": -1 when the device has no bank layout.
    virtual int32_t GetBankSize(int32_t device) const = 0;
    virtual int32_t GetBankCount(int32_t device) const = 0;
    virtual int32_t GetBankPinCount(int32_t device, int32_t bank) const = 0;
    virtual int32_t GetPinCount(int32_t device) const = 0;
    virtual bool ConfigureGeneric(int32_t device, const std::string& text) = 0;
    virtual bool SetGenericOutput(int32_t device, int32_t pin, int32_t level) = 0;

    // ---- HD boards ----
    // Frame-buffer indexes of the HD boards, in order.
    virtual std::vector<int32_t> GetHdFrameBuffers() const = 0;
    virtual bool WriteHdGpo(int32_t frameBuffer, int32_t pin, int32_t level) = 0;
    virtual bool ConfigureHdGpio(int32_t frameBuffer, const std::string& text) = 0;
    // Whether line `line` has an input event (the driver's GPI event entry).
    virtual bool OpenHdLine(int32_t line) = 0;
    // Waits at most `milliseconds` for the line's event; true when it came.
    virtual bool WaitHdLine(int32_t line, uint32_t milliseconds) = 0;
    // Wakes a line's waiter (at shutdown).
    virtual void WakeHdLine(int32_t line) = 0;
    // Reads the line's input word (a set bit is idle); false when the read
    // entry is missing.
    virtual bool ReadHdInputs(int32_t line, uint16_t& word) = 0;
};

} // namespace orvia::events
