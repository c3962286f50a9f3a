#pragma once

// CHdBoardGpiHardware: the GPI hardware with the HD boards' GPIs over their
// driver (CHdDriverLibrary): the HD entries of IGpiHardware go to the boards
// the HD outputs own, everything else to the hardware it wraps (the generic
// device or the simulated board) through the forwarding base.
//
// GPO writes are the driver's SetGPIO; the configuration text
// "%d -p1 %d -p2 %d" (device, bank 1 and bank 2 directions) becomes the
// GPIO state p2 x 16 + p1; line n is the n-th owned board, its input event
// the driver's GPIO event descriptor, waited on with poll beside a wake
// descriptor of its own.

#include "events/gpi/ForwardingGpiHardware.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orvia {

class CHdBoardGpiHardware : public events::CForwardingGpiHardware
{
public:
    static constexpr int32_t kMaxLines = 4;

    explicit CHdBoardGpiHardware(events::IGpiHardware& other);
    ~CHdBoardGpiHardware() override;
    CHdBoardGpiHardware(const CHdBoardGpiHardware&) = delete;
    CHdBoardGpiHardware& operator=(const CHdBoardGpiHardware&) = delete;

    // Whether any HD output owns a board (the GPI services then choose this).
    static bool HasBoards();

    std::vector<int32_t> GetHdFrameBuffers() const override;
    bool WriteHdGpo(int32_t frameBuffer, int32_t pin, int32_t level) override;
    bool ConfigureHdGpio(int32_t frameBuffer, const std::string& text) override;
    bool OpenHdLine(int32_t line) override;
    bool WaitHdLine(int32_t line, uint32_t milliseconds) override;
    void WakeHdLine(int32_t line) override;
    bool ReadHdInputs(int32_t line, uint16_t& word) override;

private:
    // The board of frame buffer `frameBuffer`, or -1.
    int32_t BoardOf(int32_t frameBuffer) const;
    // The board of line `line`, or -1.
    int32_t BoardOfLine(int32_t line) const;

    struct Line
    {
        int32_t board = -1;
        int32_t event = -1; // the driver's event descriptor
        int32_t wake = -1;  // our own (eventfd)
    };
    mutable std::mutex m_lineLock; // guards m_lines' descriptors while lines open and close
    std::array<Line, kMaxLines> m_lines;
};

} // namespace orvia
