#pragma once

// SimulatedDisplayBackend: display outputs kept in memory, for tests and for
// a program without a display (headless). Each output has its device record,
// its modes, the mode it shows and, while attached, a monitor whose rectangle
// follows the mode's size; modes named as refused fail both the test and the
// change. MakeStandard gives the machine a headless program simulates: a
// primary display and "Simulated Displays" secondary ones (default 0).

#include "output/displays/DisplayBackend.h"

#include <QPoint>

#include <mutex>
#include <set>

namespace orvia::Output {

struct SimulatedDisplay
{
    DisplayDevice device;
    std::vector<SDisplayMode> modes;
    int32_t current = 0;       // index into modes
    std::set<int32_t> refused; // mode indices the driver refuses
    bool hasMonitor = true;
    QPoint origin;             // the monitor's top left on the desktop
    std::string monitorId;
};

class SimulatedDisplayBackend : public IDisplayBackend
{
public:
    // The settings value of the simulated secondary displays' count (0 to 8).
    static constexpr const char* kSimulatedDisplaysValue = "Simulated Displays";
    static constexpr int32_t kMaxSimulatedDisplays = 8;

    // A primary display and `secondaries` more beside it, each 1920 x 1080.
    static std::unique_ptr<SimulatedDisplayBackend> MakeStandard(int32_t secondaries);
    // The count from the settings store.
    static int32_t ReadSimulatedDisplayCount();
    // The modes of a simulated display: 1920 x 1080 at 60, 50, 30, 25, 24 Hz,
    // 1280 x 720 at 60 and 50 Hz (32 bits), then 1024 x 768 at 16 bits.
    static std::vector<SDisplayMode> StandardModes();

    void AddDisplay(SimulatedDisplay display);
    // Moves a monitor on the desktop (as an operator's display settings do).
    void MoveMonitor(const std::string& deviceName, QPoint origin);
    void DetachMonitor(const std::string& deviceName);
    int32_t GetCurrentMode(const std::string& deviceName) const;
    int32_t GetChangeCount() const;

    bool EnumDevice(uint32_t index, DisplayDevice* device) override;
    bool EnumSettings(const std::string& deviceName, int32_t index, SDisplayMode* mode) override;
    int32_t ChangeSettings(const std::string& deviceName, const SDisplayMode& mode, uint32_t flags) override;
    std::vector<MonitorInfo> EnumMonitors() override;

private:
    SimulatedDisplay* Find(const std::string& deviceName);
    const SimulatedDisplay* Find(const std::string& deviceName) const;

    mutable std::mutex m_lock; // guards both fields
    std::vector<SimulatedDisplay> m_displays;
    int32_t m_changes = 0;
};

} // namespace orvia::Output
