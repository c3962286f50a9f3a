#pragma once

// CForwardingGpiHardware: GPI hardware that hands every call to the
// hardware it wraps; a board family's GPIs derive from it and take over
// their own entries (the older SD boards in output/sdboard/, the HD boards in
// output/hdboard/).

#include "events/gpi/GpiHardware.h"

#include <functional>
#include <utility>

namespace orvia::events {

class CForwardingGpiHardware : public IGpiHardware
{
public:
    explicit CForwardingGpiHardware(IGpiHardware& other) : m_other(other) {}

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

protected:
    IGpiHardware& Other() const { return m_other; }

private:
    IGpiHardware& m_other;
};

} // namespace orvia::events
