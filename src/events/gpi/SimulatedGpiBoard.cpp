#include "events/gpi/SimulatedGpiBoard.h"

#include <algorithm>

namespace orvia::events {

void SimulatedGpiBoard::AddSdBoard(int32_t boardNumber)
{
    std::scoped_lock lock(m_lock);
    m_sdBoards.push_back(boardNumber);
}

void SimulatedGpiBoard::AddGenericDevice(GenericDevice device)
{
    std::scoped_lock lock(m_lock);
    m_generic.push_back(std::move(device));
}

void SimulatedGpiBoard::AddHdBoard(int32_t frameBuffer)
{
    std::scoped_lock lock(m_lock);
    m_hdBoards.push_back(frameBuffer);
}

void SimulatedGpiBoard::FailHdLine(int32_t line)
{
    std::scoped_lock lock(m_lock);
    m_failedLines.push_back(line);
}

void SimulatedGpiBoard::RaiseHdInput(int32_t line, uint16_t word)
{
    {
        std::scoped_lock lock(m_lock);
        m_pendingWords[line] = word;
    }
    m_changed.notify_all();
}

void SimulatedGpiBoard::RefuseCommands(bool refuse)
{
    std::scoped_lock lock(m_lock);
    m_refuseCommands = refuse;
}

std::vector<std::string> SimulatedGpiBoard::GetCommands() const
{
    std::scoped_lock lock(m_lock);
    return m_commands;
}

std::vector<SimulatedGpiBoard::LevelChange> SimulatedGpiBoard::GetLevelChanges() const
{
    std::scoped_lock lock(m_lock);
    return m_levels;
}

std::string SimulatedGpiBoard::GetGenericConfig(int32_t device) const
{
    std::scoped_lock lock(m_lock);
    const auto it = m_genericConfig.find(device);
    return it == m_genericConfig.end() ? std::string() : it->second;
}

std::string SimulatedGpiBoard::GetHdConfig(int32_t frameBuffer) const
{
    std::scoped_lock lock(m_lock);
    const auto it = m_hdConfig.find(frameBuffer);
    return it == m_hdConfig.end() ? std::string() : it->second;
}

bool SimulatedGpiBoard::WaitForLevelChanges(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, timeout, [this, count] { return m_levels.size() >= count; });
}

void SimulatedGpiBoard::Record(std::string target, int32_t level)
{
    {
        std::scoped_lock lock(m_lock);
        m_levels.push_back({std::move(target), level, Clock::now()});
    }
    m_changed.notify_all();
}

std::vector<int32_t> SimulatedGpiBoard::GetSdBoardNumbers() const
{
    std::scoped_lock lock(m_lock);
    return m_sdBoards;
}

bool SimulatedGpiBoard::SendBoardCommand(int32_t board, const std::string& command)
{
    {
        std::scoped_lock lock(m_lock);
        if (m_refuseCommands) {
            return false;
        }
        m_commands.push_back(command);
    }
    // "\GO\<pin>\<level>\\"
    const size_t levelAt = command.size() >= 3 ? command.size() - 3 : 0;
    Record("board " + std::to_string(board) + " " + command, command.empty() ? 0 : command[levelAt] - '0');
    return true;
}

const SimulatedGpiBoard::GenericDevice* SimulatedGpiBoard::FindGeneric(int32_t device) const
{
    return device >= 0 && device < static_cast<int32_t>(m_generic.size()) ? &m_generic[static_cast<size_t>(device)]
                                                                           : nullptr;
}

int32_t SimulatedGpiBoard::GetGenericDeviceCount() const
{
    std::scoped_lock lock(m_lock);
    return static_cast<int32_t>(m_generic.size());
}

int32_t SimulatedGpiBoard::GetBankSize(int32_t device) const
{
    std::scoped_lock lock(m_lock);
    const GenericDevice* found = FindGeneric(device);
    return found ? found->bankSize : -1;
}

int32_t SimulatedGpiBoard::GetBankCount(int32_t device) const
{
    std::scoped_lock lock(m_lock);
    const GenericDevice* found = FindGeneric(device);
    return found ? static_cast<int32_t>(found->banks.size()) : 0;
}

int32_t SimulatedGpiBoard::GetBankPinCount(int32_t device, int32_t bank) const
{
    std::scoped_lock lock(m_lock);
    const GenericDevice* found = FindGeneric(device);
    if (!found || bank < 0 || bank >= static_cast<int32_t>(found->banks.size())) {
        return 0;
    }
    return found->banks[static_cast<size_t>(bank)];
}

int32_t SimulatedGpiBoard::GetPinCount(int32_t device) const
{
    std::scoped_lock lock(m_lock);
    const GenericDevice* found = FindGeneric(device);
    return found ? found->pinCount : 0;
}

bool SimulatedGpiBoard::ConfigureGeneric(int32_t device, const std::string& text)
{
    std::scoped_lock lock(m_lock);
    m_genericConfig[device] = text;
    return true;
}

bool SimulatedGpiBoard::SetGenericOutput(int32_t device, int32_t pin, int32_t level)
{
    Record("generic " + std::to_string(device) + " pin " + std::to_string(pin), level);
    return true;
}

std::vector<int32_t> SimulatedGpiBoard::GetHdFrameBuffers() const
{
    std::scoped_lock lock(m_lock);
    return m_hdBoards;
}

bool SimulatedGpiBoard::WriteHdGpo(int32_t frameBuffer, int32_t pin, int32_t level)
{
    Record("hd " + std::to_string(frameBuffer) + " pin " + std::to_string(pin), level);
    return true;
}

bool SimulatedGpiBoard::ConfigureHdGpio(int32_t frameBuffer, const std::string& text)
{
    std::scoped_lock lock(m_lock);
    m_hdConfig[frameBuffer] = text;
    return true;
}

bool SimulatedGpiBoard::OpenHdLine(int32_t line)
{
    std::scoped_lock lock(m_lock);
    return std::find(m_failedLines.begin(), m_failedLines.end(), line) == m_failedLines.end();
}

bool SimulatedGpiBoard::WaitHdLine(int32_t line, uint32_t milliseconds)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this, line] { return m_pendingWords.count(line) != 0; });
}

void SimulatedGpiBoard::WakeHdLine(int32_t)
{
    m_changed.notify_all();
}

bool SimulatedGpiBoard::ReadHdInputs(int32_t line, uint16_t& word)
{
    std::scoped_lock lock(m_lock);
    const auto it = m_pendingWords.find(line);
    if (it == m_pendingWords.end()) {
        return false;
    }
    word = it->second;
    m_pendingWords.erase(it);
    return true;
}

} // namespace orvia::events
