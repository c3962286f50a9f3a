#pragma once

// IOutputClipDevices: the clip devices as the frame-buffer manager tells
// them about the outputs: the clip control panel follows the frame buffer
// made current, and at start-up the main frame's clip device is asked
// whether its port 1 is ready. The clip-device subsystem implements it and
// installs it as a service; without it there is nothing to tell.
// User-interface thread only.
//
// Implemented by: the clip control panels' document type (src/ui/clipdevices/ClipPanelTemplate.h)

#include <cstdint>

namespace orvia {

class IOutputClipDevices
{
public:
    virtual ~IOutputClipDevices() = default;
    // The clip control panel shows frame buffer `number` as the current one.
    virtual void SetCurrentFrameBuffer(int32_t number) = 0;
    // Whether the clip device's port is ready.
    virtual bool IsDeviceReady(int32_t port) = 0;
};

} // namespace orvia
