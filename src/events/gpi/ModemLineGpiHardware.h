#pragma once

// ModemLineGpiHardware: one generic GPI device on a serial port's modem
// lines. It has three banks of two pins: CTS and DSR, then carrier and
// ring, are inputs; DTR and RTS are the outputs. No SD or HD board is
// fitted. Poll() reads the lines and hands each input that changed, with
// its new level (1 asserted, 0 released), to the sink, which the GPI
// manager's generic event takes (device 0, the pin's index). The watch
// thread polls the lines every few milliseconds (WatchOnce): TIOCMIWAIT
// would block with no way to wake it at shutdown.
//
// Threads: Poll and the output entry may run on different threads; the
// port calls are made under one lock.

#include "events/gpi/GpiInputDevice.h"
#include "events/gpi/ModemLines.h"

#include <memory>
#include <mutex>

namespace orvia::events {

class ModemLineGpiHardware final : public IGpiInputDevice
{
public:
    static constexpr int32_t kPinCount = 6;
    static constexpr int32_t kBankSize = 2;

    explicit ModemLineGpiHardware(IModemLines& lines, std::string path = {});
    // Owns its port.
    ModemLineGpiHardware(std::unique_ptr<IModemLines> lines, std::string path);

    const std::string& GetPath() const override { return m_path; }
    void SetSink(Sink sink) override;
    // Reads the lines; the first read only takes the levels as they are.
    // False when the port could not be read.
    bool Poll();
    // Poll, then a pause of `waitMs` before the next read.
    bool WatchOnce(uint32_t waitMs) override;

    int32_t GetBankSize(int32_t device) const override;
    int32_t GetBankCount(int32_t device) const override;
    int32_t GetBankPinCount(int32_t device, int32_t bank) const override;
    int32_t GetPinCount(int32_t device) const override;
    bool ConfigureGeneric(int32_t device, const std::string& text) override;
    bool SetGenericOutput(int32_t device, int32_t pin, int32_t level) override;

private:
    std::mutex m_portLock; // guards the port calls and the last levels
    std::unique_ptr<IModemLines> m_ownedLines;
    IModemLines& m_lines;
    std::string m_path;
    Sink m_sink;
    bool m_haveLevels = false;
    uint32_t m_levels = 0;
};

} // namespace orvia::events
