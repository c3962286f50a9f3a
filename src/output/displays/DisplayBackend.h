#pragma once

// IDisplayBackend: what the display collection asks of the windowing system
// about the machine's display outputs. The application gives the X server's
// (XRandR) backend when it has a display; tests and headless runs give the
// simulated one (SimulatedDisplayBackend.h).
//
// A display output is named by its device name (unique, compared as bytes);
// its modes are listed by index 0, 1, 2 ... and kCurrentSettings asks for
// the mode it shows now. A mode change either tests a mode (kChangeTest:
// nothing changes) or applies it for this session (kChangeFullScreen: it is
// not stored as the desktop's configuration).

#include "gl/DisplayMode.h"

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::Output {

// One display output as the windowing system lists it.
struct DisplayDevice
{
    std::string deviceName;   // e.g. "\\.\DISPLAY1" or "HDMI-1"
    std::string deviceString; // the adapter's name, its maker first ("Acme Vision 9")
    uint32_t stateFlags = 0;  // the Display::kState* bits
    std::string deviceId;
    std::string deviceKey;
};

// One monitor: where it sits on the desktop and which display output drives it.
struct MonitorInfo
{
    QRect monitorRect;
    QRect workRect; // what desktop panels leave free
    uint32_t flags = 0; // kPrimaryMonitor
    std::string deviceName; // the display output's device name
    std::string deviceId;   // the monitor's own id

    static constexpr uint32_t kPrimaryMonitor = 1;
    bool operator==(const MonitorInfo&) const = default;
};

class IDisplayBackend
{
public:
    static constexpr int32_t kCurrentSettings = -1;
    // Mode change flags.
    static constexpr uint32_t kChangeTest = 0x2;
    static constexpr uint32_t kChangeFullScreen = 0x4;
    // Mode change results.
    static constexpr int32_t kChangeSuccessful = 0;
    static constexpr int32_t kChangeFailed = -1;
    static constexpr int32_t kChangeBadMode = -2;

    virtual ~IDisplayBackend() = default;
    // The display output at `index` (0, 1, 2 ...); false past the last one.
    virtual bool EnumDevice(uint32_t index, DisplayDevice* device) = 0;
    // Mode `index` of the output, or the current one for kCurrentSettings;
    // false past the last mode or for an unknown output.
    virtual bool EnumSettings(const std::string& deviceName, int32_t index, SDisplayMode* mode) = 0;
    // Tests or applies a mode; one of the kChange* results.
    virtual int32_t ChangeSettings(const std::string& deviceName, const SDisplayMode& mode, uint32_t flags) = 0;
    // Every monitor on the desktop now.
    virtual std::vector<MonitorInfo> EnumMonitors() = 0;
};

} // namespace orvia::Output
