#pragma once

// SerialModemLines: a serial port's modem lines over the terminal ioctls
// (TIOCMGET to read, TIOCMBIS/TIOCMBIC to drive DTR and RTS). The port is
// opened without becoming the controlling terminal and without waiting
// for carrier.

#include "events/gpi/ModemLines.h"

#include <string>

namespace orvia::events {

class SerialModemLines final : public IModemLines
{
public:
    SerialModemLines() = default;
    ~SerialModemLines() override;
    SerialModemLines(const SerialModemLines&) = delete;
    SerialModemLines& operator=(const SerialModemLines&) = delete;

    // Opens the port; false with `error` set when it cannot be opened or is
    // not a terminal.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_fd >= 0; }

    bool Read(uint32_t& lines) override;
    bool Write(uint32_t mask, uint32_t lines) override;

private:
    int m_fd = -1;
};

} // namespace orvia::events
