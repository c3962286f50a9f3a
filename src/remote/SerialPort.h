#pragma once

// CSerialPort: one open serial device on termios: exclusive, raw, with the
// line settings of its port text. Reads return what is queued; writes go out
// whole or report failure.

#include "remote/LineErrors.h"
#include "remote/SerialSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CSerialPort
{
public:
    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens `device` with `settings`; false with the reason in `error`.
    // `keypad` leaves DTR and RTS down; otherwise DTR is raised.
    bool Open(const std::string& device, const SerialSettings& settings, bool keypad, std::string* error);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

    // Reads what is queued, at most `maximum` bytes; 0 when nothing is, -1 on
    // an error.
    ptrdiff_t Read(char* buffer, size_t maximum);
    // Writes all `length` bytes within a time that grows with the length
    // (50 ms a byte, at least one second); false when not all went out.
    bool Write(const char* data, size_t length);
    // The driver's line-error counters; false when the device keeps none (a
    // pseudo-terminal, a USB adapter without them).
    bool ReadLineErrors(orvia::vexlan::LineErrorCounts* counts) const;

private:
    int m_fd = -1;
};
