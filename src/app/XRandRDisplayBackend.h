#pragma once

// XRandRDisplayBackend: the display collection's view of the X server's
// outputs through the RandR extension, on a connection of its own. Each RandR
// output is a display output named as the server names it (HDMI-1, DP-2);
// its adapter name is the RandR provider's ("NVIDIA-0" reads as vendor
// "NVIDIA"); an output with a CRTC is attached to the desktop, the server's
// primary output is the primary display, a disconnected one is marked so.
// Modes are the output's RandR modes (refresh from the dot clock and the
// totals, the screen's depth) and a change sets the output's CRTC to the
// mode for this session only. Server errors during a change are caught and
// answered as a failed change, never as the end of the program.

#include "output/displays/DisplayBackend.h"

#include <memory>
#include <mutex>

namespace orvia {

class XRandRDisplayBackend : public Output::IDisplayBackend
{
public:
    // Null when no X server with RandR 1.2 or later is reachable.
    static std::unique_ptr<XRandRDisplayBackend> Open();
    ~XRandRDisplayBackend() override;

    bool EnumDevice(uint32_t index, Output::DisplayDevice* device) override;
    bool EnumSettings(const std::string& deviceName, int32_t index, SDisplayMode* mode) override;
    int32_t ChangeSettings(const std::string& deviceName, const SDisplayMode& mode, uint32_t flags) override;
    std::vector<Output::MonitorInfo> EnumMonitors() override;

private:
    struct Connection;
    explicit XRandRDisplayBackend(std::unique_ptr<Connection> connection);

    std::mutex m_lock; // guards the server connection
    std::unique_ptr<Connection> m_connection;
};

} // namespace orvia
