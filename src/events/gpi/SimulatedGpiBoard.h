#pragma once

// SimulatedGpiBoard: GPI hardware in memory, behind IGpiHardware: older SD
// boards with their command channel (every command kept), generic devices
// with their banks, configuration texts and output levels, HD boards with
// GPO levels, configuration texts and per line an input word that a test
// or tool raises. Outputs keep the time of each level change, so that a
// pulse's length can be read back.
//
// Lock: m_lock guards every field (output threads and line threads call in).

#include "events/gpi/GpiHardware.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace orvia::events {

class SimulatedGpiBoard final : public IGpiHardware
{
public:
    using Clock = std::chrono::steady_clock;

    struct GenericDevice
    {
        int32_t pinCount = 0;
        // -1: no bank layout; otherwise the bank sizes (GetBankSize answers
        // the first).
        int32_t bankSize = -1;
        std::vector<int32_t> banks;
    };
    struct LevelChange
    {
        std::string target; // "board 1 pin 3", "generic 0 pin 5", "hd 1 pin 2"
        int32_t level = 0;
        Clock::time_point when;
    };

    void AddSdBoard(int32_t boardNumber);
    void AddGenericDevice(GenericDevice device);
    void AddHdBoard(int32_t frameBuffer);
    // Makes line `line`'s event fail to open.
    void FailHdLine(int32_t line);
    // Raises the line's input word (a clear bit asserts an input).
    void RaiseHdInput(int32_t line, uint16_t word);
    // Refuses board commands from now on.
    void RefuseCommands(bool refuse);

    std::vector<std::string> GetCommands() const;
    std::vector<LevelChange> GetLevelChanges() const;
    std::string GetGenericConfig(int32_t device) const;
    std::string GetHdConfig(int32_t frameBuffer) const;
    // Waits until `count` level changes happened, at most `timeout`.
    bool WaitForLevelChanges(size_t count, std::chrono::milliseconds timeout) const;

    // ---- IGpiHardware ----
    std::vector<int32_t> GetSdBoardNumbers() const override;
    bool SendBoardCommand(int32_t board, const std::string& command) override;
    int32_t GetGenericDeviceCount() const override;
    int32_t GetBankSize(int32_t device) const override;
    int32_t GetBankCount(int32_t device) const override;
    int32_t GetBankPinCount(int32_t device, int32_t bank) const override;
    int32_t GetPinCount(int32_t device) const override;
    bool ConfigureGeneric(int32_t device, const std::string& text) override;
    bool SetGenericOutput(int32_t device, int32_t pin, int32_t level) override;
    std::vector<int32_t> GetHdFrameBuffers() const override;
    bool WriteHdGpo(int32_t frameBuffer, int32_t pin, int32_t level) override;
    bool ConfigureHdGpio(int32_t frameBuffer, const std::string& text) override;
    bool OpenHdLine(int32_t line) override;
    bool WaitHdLine(int32_t line, uint32_t milliseconds) override;
    void WakeHdLine(int32_t line) override;
    bool ReadHdInputs(int32_t line, uint16_t& word) override;

private:
    const GenericDevice* FindGeneric(int32_t device) const;
    void Record(std::string target, int32_t level);

    mutable std::mutex m_lock; // guards everything below
    mutable std::condition_variable m_changed;
    std::vector<int32_t> m_sdBoards;
    std::vector<GenericDevice> m_generic;
    std::vector<int32_t> m_hdBoards;
    std::vector<int32_t> m_failedLines;
    std::map<int32_t, uint16_t> m_pendingWords;
    std::vector<std::string> m_commands;
    std::vector<LevelChange> m_levels;
    std::map<int32_t, std::string> m_genericConfig;
    std::map<int32_t, std::string> m_hdConfig;
    bool m_refuseCommands = false;
};

} // namespace orvia::events
