#pragma once

// IModemLines: the modem lines of one serial port as the modem-line GPI
// device reads and drives them. The real port (SerialModemLines) reads and
// sets them with the terminal ioctls; tests use a fake, since a
// pseudo-terminal has no modem lines.

#include <cstdint>

namespace orvia::events {

class IModemLines
{
public:
    // The lines, one bit each.
    enum Line : uint32_t {
        kCts = 1u << 0,
        kDsr = 1u << 1,
        kCarrier = 1u << 2,
        kRing = 1u << 3,
        kDtr = 1u << 4,
        kRts = 1u << 5,
    };

    virtual ~IModemLines() = default;
    // The lines' states (a set bit is an asserted line); false when the
    // port could not be read.
    virtual bool Read(uint32_t& lines) = 0;
    // Asserts or clears the output lines in `mask` as `lines` says; false
    // when the port refused.
    virtual bool Write(uint32_t mask, uint32_t lines) = 0;
};

} // namespace orvia::events
