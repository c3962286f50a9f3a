#pragma once

// IAudioHardware: the sound device of the clip and audio control, as the
// stop of the main frame uses it: a stop with no frame buffer to stop and
// no playlist running ends the sound the device plays. The device-control
// subsystem implements it and installs it as a service; without one no
// sound plays that the main frame could stop.
//
// Implemented by: the clip devices (src/devices/ClipDeviceSet.h), whose
// audio device stops

namespace orvia {

class IAudioHardware
{
public:
    virtual ~IAudioHardware() = default;
    virtual void Stop() = 0;
};

} // namespace orvia
