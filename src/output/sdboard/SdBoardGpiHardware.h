#pragma once

// CSdBoardGpiHardware: the GPI hardware with the older SD boards' GPIs: the
// boards of the SD outputs in frame-buffer order, their pin outputs as
// board commands on each board's channel, and their inputs reported by the
// board library (DRegisterGPIOCallBack) to the GPI manager. Everything
// else goes to the hardware it wraps (the generic device, the simulated
// board, the HD boards' GPIs).
//
// Threads: the user-interface thread; inputs arrive on the library's.

#include "events/gpi/GpiHardware.h"

#include <functional>
#include <vector>

namespace orvia {

class CFrameBufferKor;

class CSdBoardGpiHardware : public events::IGpiHardware
{
public:
    // `boards`: the SD outputs as they are when asked.
    using BoardList = std::function<std::vector<CFrameBufferKor*>()>;
    CSdBoardGpiHardware(events::IGpiHardware& other, BoardList boards);

    std::vector<int32_t> GetSdBoardNumbers() const override;
    bool SendBoardCommand(int32_t board, const std::string& command) override;
    bool RegisterSdBoardInputs(int32_t board, std::function<void(uint32_t pins)> onInputs) override;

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
    std::vector<int32_t> GetHdFrameBuffers() const override { return m_other.GetHdFrameBuffers(); }
    bool WriteHdGpo(int32_t frameBuffer, int32_t pin, int32_t level) override
    {
        return m_other.WriteHdGpo(frameBuffer, pin, level);
    }
    bool ConfigureHdGpio(int32_t frameBuffer, const std::string& text) override
    {
        return m_other.ConfigureHdGpio(frameBuffer, text);
    }
    bool OpenHdLine(int32_t line) override { return m_other.OpenHdLine(line); }
    bool WaitHdLine(int32_t line, uint32_t milliseconds) override { return m_other.WaitHdLine(line, milliseconds); }
    void WakeHdLine(int32_t line) override { m_other.WakeHdLine(line); }
    bool ReadHdInputs(int32_t line, uint16_t& word) override { return m_other.ReadHdInputs(line, word); }

private:
    CFrameBufferKor* FindBoard(int32_t board) const;

    events::IGpiHardware& m_other;
    BoardList m_boards;
};

} // namespace orvia
