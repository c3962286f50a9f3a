#pragma once

// Line errors of a serial port: the driver's error counters (overrun, frame,
// parity, receive-buffer overrun, break) turned into the error mask the
// remote interface reports, and the text of that report.
//
// CLineErrorMonitor keeps the counters of the last look; Update answers the
// mask of the errors whose counters grew since then (the first look only
// takes the counters).

#include <cstdint>
#include <optional>
#include <string>

namespace orvia::vexlan {

// Bits of the error mask.
inline constexpr uint32_t kLineRxOver = 0x1;
inline constexpr uint32_t kLineOverrun = 0x2;
inline constexpr uint32_t kLineParity = 0x4;
inline constexpr uint32_t kLineFrame = 0x8;
inline constexpr uint32_t kLineBreak = 0x10;
inline constexpr uint32_t kLineMode = 0x8000;

struct LineErrorCounts
{
    uint64_t overrun = 0;       // the UART's receiver overran
    uint64_t frame = 0;
    uint64_t parity = 0;
    uint64_t bufferOverrun = 0; // the driver's input buffer overflowed
    uint64_t breaks = 0;
};

class CLineErrorMonitor
{
public:
    uint32_t Update(const LineErrorCounts& now);

private:
    std::optional<LineErrorCounts> m_last;
};

// "Overrun", "Frame", "Parity", "RxOver", "Break", "Mode" for the bits set,
// in that order; the first as written, the later ones after a comma in lower
// case ("Overrun,frame,parity").
std::string LineErrorList(uint32_t mask);

// "Comm Error(s) occurred.  Mask 0x%x (%s)".
std::string LineErrorReport(uint32_t mask);

} // namespace orvia::vexlan
