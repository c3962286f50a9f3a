#pragma once

// ModemLineGpiHardware: one generic GPI device on a serial port's modem
// lines. It has three banks of two pins: CTS and DSR, then carrier and
// ring, are inputs; DTR and RTS are the outputs. No SD or HD board is
// fitted. Poll() reads the lines and hands each input that changed, with
// its new level (1 asserted, 0 released), to the sink, which the GPI
// manager's generic event takes (device 0, the pin's index).
//
// Threads: Poll and the output entry may run on different threads; the
// port calls are made under one lock.

#include "events/gpi/GpiHardware.h"
#include "events/gpi/ModemLines.h"

#include <functional>
#include <mutex>

namespace orvia::events {

class ModemLineGpiHardware final : public IGpiHardware
{
public:
    using Sink = std::function<void(int32_t device, int32_t pin, int32_t level)>;

    static constexpr int32_t kPinCount = 6;
    static constexpr int32_t kBankSize = 2;

    explicit ModemLineGpiHardware(IModemLines& lines);

    void SetSink(Sink sink);
    // Reads the lines; the first read only takes the levels as they are.
    // False when the port could not be read.
    bool Poll();

    std::vector<int32_t> GetSdBoardNumbers() const override { return {}; }
    bool SendBoardCommand(int32_t, const std::string&) override { return false; }

    int32_t GetGenericDeviceCount() const override { return 1; }
    int32_t GetBankSize(int32_t device) const override;
    int32_t GetBankCount(int32_t device) const override;
    int32_t GetBankPinCount(int32_t device, int32_t bank) const override;
    int32_t GetPinCount(int32_t device) const override;
    bool ConfigureGeneric(int32_t device, const std::string& text) override;
    bool SetGenericOutput(int32_t device, int32_t pin, int32_t level) override;

    std::vector<int32_t> GetHdFrameBuffers() const override { return {}; }
    bool WriteHdGpo(int32_t, int32_t, int32_t) override { return false; }
    bool ConfigureHdGpio(int32_t, const std::string&) override { return false; }
    bool OpenHdLine(int32_t) override { return false; }
    bool WaitHdLine(int32_t, uint32_t) override { return false; }
    void WakeHdLine(int32_t) override {}
    bool ReadHdInputs(int32_t, uint16_t&) override { return false; }

private:
    std::mutex m_portLock; // guards the port calls and the last levels
    IModemLines& m_lines;
    Sink m_sink;
    bool m_haveLevels = false;
    uint32_t m_levels = 0;
};

} // namespace orvia::events
