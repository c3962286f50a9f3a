#pragma once

// CHdBoardGpiHardware: the GPI hardware with the HD boards' GPIs over their
// driver (CHdDriverLibrary): the HD entries of IGpiHardware go to the boards
// the HD outputs own, everything else to the hardware it wraps (the generic
// device or the simulated board).
//
// GPO writes are the driver's SetGPIO; the configuration text
// "%d -p1 %d -p2 %d" (device, bank 1 and bank 2 directions) becomes the
// GPIO state p2 x 16 + p1; line n is the n-th owned board, its input event
// the driver's GPIO event descriptor, waited on with poll beside a wake
// descriptor of its own.

#include "events/gpi/GpiHardware.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orvia {

class CHdBoardGpiHardware : public events::IGpiHardware
{
public:
    static constexpr int32_t kMaxLines = 4;

    explicit CHdBoardGpiHardware(events::IGpiHardware& other);
    ~CHdBoardGpiHardware() override;
    CHdBoardGpiHardware(const CHdBoardGpiHardware&) = delete;
    CHdBoardGpiHardware& operator=(const CHdBoardGpiHardware&) = delete;

    // Whether any HD output owns a board (the GPI services then choose this).
    static bool HasBoards();

    std::vector<int32_t> GetSdBoardNumbers() const override { return m_other.GetSdBoardNumbers(); }
    bool SendBoardCommand(int32_t board, const std::string& command) override
    {
        return m_other.SendBoardCommand(board, command);
    }
    bool RegisterSdBoardInputs(int32_t board, std::function<void(uint32_t pins)> onInputs) override
    {
        return m_other.RegisterSdBoardInputs(board, std::move(onInputs));
    }
    int32_t GetGenericDeviceCount() const override { return m_other.GetGenericDeviceCount(); }
    int32_t GetBankSize(int32_t device) const override { return m_other.GetBankSize(device); }
    int32_t GetBankCount(int32_t device) const override { return m_other.GetBankCount(device); }
    int32_t GetBankPinCount(int32_t device, int32_t bank) const override
    {
        return m_other.GetBankPinCount(device, bank);
    }
    int32_t GetPinCount(int32_t device) const override { return m_other.GetPinCount(device); }
    bool ConfigureGeneric(int32_t device, const std::string& text) override
    {
        return m_other.ConfigureGeneric(device, text);
    }
    bool SetGenericOutput(int32_t device, int32_t pin, int32_t level) override
    {
        return m_other.SetGenericOutput(device, pin, level);
    }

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
    events::IGpiHardware& m_other;
    mutable std::mutex m_lineLock; // guards m_lines' descriptors while lines open and close
    std::array<Line, kMaxLines> m_lines;
};

} // namespace orvia
