#pragma once

// SerialSettings: a serial port's line settings, read from the system's port
// text "%d,%c,%d,%f,%c" (baud, parity letter, data bits, stop bits, flow
// letter; the flow letter may be missing), and applied to a termios record.
//
//   parity     N/n none 0, O/o odd 1, E/e even 2, M/m mark 3, S/s space 4
//   stop bits  1 -> 0, 1.5 -> 1, 2 -> 2
//   flow       blank none 0, "p" hardware 2, "x" XON/XOFF 4

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SerialSettings
{
    static constexpr int32_t kFlowNone = 0;
    static constexpr int32_t kFlowHardware = 2;
    static constexpr int32_t kFlowXonXoff = 4;

    int32_t baud = 9600;
    int32_t parity = 0;
    int32_t dataBits = 8;
    int32_t stopBits = 0;
    int32_t flow = kFlowNone;
    char flowLetter = ' ';

    // The settings of a port text; none (with `diagnostic` set) for an
    // unknown parity, stop-bits or flow letter, or a malformed text.
    static std::optional<SerialSettings> Parse(std::string_view text, std::string* diagnostic = nullptr);
    // The recall keypad's fixed settings: 19200 baud, 8 data bits, no parity,
    // one stop bit, no flow control.
    static SerialSettings Keypad();

    // Applies the settings to `tio` (raw mode, reads return what is there).
    // False for a baud rate or word size termios cannot express.
    bool Apply(termios& tio) const;
};
