#include "events/gpi/ModemLineGpiHardware.h"

#include <array>
#include <chrono>
#include <thread>
#include <utility>

namespace orvia::events {

namespace {

constexpr int32_t kBankCount = ModemLineGpiHardware::kPinCount / ModemLineGpiHardware::kBankSize;

// The line of each pin index: four inputs, then the two outputs.
constexpr std::array<uint32_t, ModemLineGpiHardware::kPinCount> kPinLines = {
    IModemLines::kCts, IModemLines::kDsr, IModemLines::kCarrier,
    IModemLines::kRing, IModemLines::kDtr, IModemLines::kRts,
};
constexpr int32_t kFirstOutputPin = 4;

bool IsDevice(int32_t device)
{
    return device == 0;
}

} // namespace

ModemLineGpiHardware::ModemLineGpiHardware(IModemLines& lines, std::string path)
    : m_lines(lines), m_path(std::move(path))
{
}

ModemLineGpiHardware::ModemLineGpiHardware(std::unique_ptr<IModemLines> lines, std::string path)
    : m_ownedLines(std::move(lines)), m_lines(*m_ownedLines), m_path(std::move(path))
{
}

bool ModemLineGpiHardware::WatchOnce(uint32_t waitMs)
{
    if (!Poll()) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    return true;
}

void ModemLineGpiHardware::SetSink(Sink sink)
{
    std::scoped_lock lock(m_portLock);
    m_sink = std::move(sink);
}

bool ModemLineGpiHardware::Poll()
{
    std::vector<std::pair<int32_t, int32_t>> changes;
    Sink sink;
    {
        std::scoped_lock lock(m_portLock);
        uint32_t levels = 0;
        if (!m_lines.Read(levels)) {
            return false;
        }
        if (m_haveLevels) {
            for (int32_t pin = 0; pin < kFirstOutputPin; ++pin) {
                const uint32_t line = kPinLines[static_cast<size_t>(pin)];
                if (((levels ^ m_levels) & line) != 0) {
                    changes.emplace_back(pin, (levels & line) != 0 ? 1 : 0);
                }
            }
        }
        m_levels = levels;
        m_haveLevels = true;
        sink = m_sink;
    }
    // The sink runs outside the lock: it may drive an output.
    if (sink) {
        for (const auto& [pin, level] : changes) {
            sink(0, pin, level);
        }
    }
    return true;
}

int32_t ModemLineGpiHardware::GetBankSize(int32_t device) const
{
    return IsDevice(device) ? kBankSize : -1;
}

int32_t ModemLineGpiHardware::GetBankCount(int32_t device) const
{
    return IsDevice(device) ? kBankCount : 0;
}

int32_t ModemLineGpiHardware::GetBankPinCount(int32_t device, int32_t bank) const
{
    return IsDevice(device) && bank >= 0 && bank < kBankCount ? kBankSize : 0;
}

int32_t ModemLineGpiHardware::GetPinCount(int32_t device) const
{
    return IsDevice(device) ? kPinCount : 0;
}

bool ModemLineGpiHardware::ConfigureGeneric(int32_t device, const std::string&)
{
    // The lines' directions are fixed: the configuration changes nothing.
    return IsDevice(device);
}

bool ModemLineGpiHardware::SetGenericOutput(int32_t device, int32_t pin, int32_t level)
{
    if (!IsDevice(device) || pin < kFirstOutputPin || pin >= kPinCount) {
        return false;
    }
    const uint32_t line = kPinLines[static_cast<size_t>(pin)];
    std::scoped_lock lock(m_portLock);
    return m_lines.Write(line, level != 0 ? line : 0);
}

} // namespace orvia::events
