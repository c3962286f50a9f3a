#include "output/displays/SimulatedDisplayBackend.h"

#include "output/displays/Display.h"
#include "output/displays/DisplayCollection.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>

namespace orvia::Output {

namespace {

constexpr int32_t kSimulatedDisplayWidth = 1920;

std::string SimulatedDeviceName(int32_t number)
{
    return "\\\\.\\DISPLAY" + std::to_string(number);
}

} // namespace

std::vector<SDisplayMode> SimulatedDisplayBackend::StandardModes()
{
    constexpr uint32_t kTrueColour = 32;
    constexpr uint32_t kHighColour = 16;
    return {
        {kTrueColour, 1920, 1080, 60, SDisplayMode::kScalingDefault},
        {kTrueColour, 1920, 1080, 50, SDisplayMode::kScalingDefault},
        {kTrueColour, 1920, 1080, 30, SDisplayMode::kScalingDefault},
        {kTrueColour, 1920, 1080, 25, SDisplayMode::kScalingDefault},
        {kTrueColour, 1920, 1080, 24, SDisplayMode::kScalingDefault},
        {kTrueColour, 1280, 720, 60, SDisplayMode::kScalingDefault},
        {kTrueColour, 1280, 720, 50, SDisplayMode::kScalingDefault},
        {kHighColour, 1024, 768, 60, SDisplayMode::kScalingDefault},
    };
}

std::unique_ptr<SimulatedDisplayBackend> SimulatedDisplayBackend::MakeStandard(int32_t secondaries)
{
    auto backend = std::make_unique<SimulatedDisplayBackend>();
    const int32_t count = std::clamp(secondaries, 0, kMaxSimulatedDisplays);
    for (int32_t i = 0; i <= count; ++i) {
        SimulatedDisplay display;
        display.device.deviceName = SimulatedDeviceName(i + 1);
        display.device.deviceString = "Orvia Simulated Display";
        display.device.stateFlags = Display::kStateAttached | (i == 0 ? Display::kStatePrimary : 0u);
        display.device.deviceId = "SIM\\DISPLAY" + std::to_string(i + 1);
        display.modes = StandardModes();
        display.origin = QPoint(i * kSimulatedDisplayWidth, 0);
        display.monitorId = "SIM\\MONITOR" + std::to_string(i + 1);
        backend->AddDisplay(std::move(display));
    }
    return backend;
}

int32_t SimulatedDisplayBackend::ReadSimulatedDisplayCount()
{
    const int count = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QString::fromLatin1(DisplayCollection::kSettingsSection),
                                                               QString::fromLatin1(kSimulatedDisplaysValue), 0);
    return std::clamp(count, 0, kMaxSimulatedDisplays);
}

void SimulatedDisplayBackend::AddDisplay(SimulatedDisplay display)
{
    std::lock_guard lock(m_lock);
    m_displays.push_back(std::move(display));
}

void SimulatedDisplayBackend::MoveMonitor(const std::string& deviceName, QPoint origin)
{
    std::lock_guard lock(m_lock);
    if (SimulatedDisplay* display = Find(deviceName))
        display->origin = origin;
}

void SimulatedDisplayBackend::DetachMonitor(const std::string& deviceName)
{
    std::lock_guard lock(m_lock);
    if (SimulatedDisplay* display = Find(deviceName))
        display->hasMonitor = false;
}

int32_t SimulatedDisplayBackend::GetCurrentMode(const std::string& deviceName) const
{
    std::lock_guard lock(m_lock);
    const SimulatedDisplay* display = Find(deviceName);
    return display ? display->current : -1;
}

int32_t SimulatedDisplayBackend::GetChangeCount() const
{
    std::lock_guard lock(m_lock);
    return m_changes;
}

bool SimulatedDisplayBackend::EnumDevice(uint32_t index, DisplayDevice* device)
{
    std::lock_guard lock(m_lock);
    if (!device || index >= m_displays.size())
        return false;
    *device = m_displays[index].device;
    return true;
}

bool SimulatedDisplayBackend::EnumSettings(const std::string& deviceName, int32_t index, SDisplayMode* mode)
{
    std::lock_guard lock(m_lock);
    const SimulatedDisplay* display = Find(deviceName);
    if (!display || !mode)
        return false;
    const int32_t which = index == kCurrentSettings ? display->current : index;
    if (which < 0 || which >= static_cast<int32_t>(display->modes.size()))
        return false;
    *mode = display->modes[static_cast<size_t>(which)];
    return true;
}

int32_t SimulatedDisplayBackend::ChangeSettings(const std::string& deviceName, const SDisplayMode& mode,
                                                uint32_t flags)
{
    std::lock_guard lock(m_lock);
    SimulatedDisplay* display = Find(deviceName);
    if (!display)
        return kChangeFailed;
    const auto it = std::find(display->modes.begin(), display->modes.end(), mode);
    if (it == display->modes.end())
        return kChangeBadMode;
    const int32_t index = static_cast<int32_t>(it - display->modes.begin());
    if (display->refused.count(index))
        return kChangeBadMode;
    if (flags & kChangeTest)
        return kChangeSuccessful;
    display->current = index;
    ++m_changes;
    return kChangeSuccessful;
}

std::vector<MonitorInfo> SimulatedDisplayBackend::EnumMonitors()
{
    std::lock_guard lock(m_lock);
    std::vector<MonitorInfo> monitors;
    for (const SimulatedDisplay& display : m_displays) {
        if (!display.hasMonitor || !(display.device.stateFlags & Display::kStateAttached))
            continue;
        const SDisplayMode& mode = display.modes.at(static_cast<size_t>(display.current));
        MonitorInfo info;
        info.monitorRect = QRect(display.origin, QSize(static_cast<int>(mode.width), static_cast<int>(mode.height)));
        info.workRect = info.monitorRect;
        info.flags = (display.device.stateFlags & Display::kStatePrimary) ? MonitorInfo::kPrimaryMonitor : 0;
        info.deviceName = display.device.deviceName;
        info.deviceId = display.monitorId;
        monitors.push_back(std::move(info));
    }
    return monitors;
}

SimulatedDisplay* SimulatedDisplayBackend::Find(const std::string& deviceName)
{
    for (SimulatedDisplay& display : m_displays)
        if (display.device.deviceName == deviceName)
            return &display;
    return nullptr;
}

const SimulatedDisplay* SimulatedDisplayBackend::Find(const std::string& deviceName) const
{
    for (const SimulatedDisplay& display : m_displays)
        if (display.device.deviceName == deviceName)
            return &display;
    return nullptr;
}

} // namespace orvia::Output
