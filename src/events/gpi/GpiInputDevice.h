#pragma once

// IGpiInputDevice: GPI hardware on one of this machine's own inputs (a
// serial port's modem lines, the keys of an input-event device). It is the
// only generic GPI device (device index 0) and has no SD or HD board. Its
// inputs are read by a watch thread (GpiInputWatch) that calls WatchOnce
// again and again; each input that changed goes to the sink with its new
// level (1 asserted, 0 released).
//
// Threads: WatchOnce and the sink run on the watch thread, the outputs on
// the output threads, the rest on the user-interface thread.

#include "events/gpi/GpiHardware.h"

#include <functional>

namespace orvia::events {

class IGpiInputDevice : public IGpiHardware
{
public:
    using Sink = std::function<void(int32_t device, int32_t pin, int32_t level)>;

    // The device's path, for messages.
    virtual const std::string& GetPath() const = 0;
    virtual void SetSink(Sink sink) = 0;
    // Reads what arrived, waiting at most `waitMs` for it, and hands each
    // change to the sink. False when the device can no longer be read.
    virtual bool WatchOnce(uint32_t waitMs) = 0;

    // No SD or HD board is behind a device of this machine.
    std::vector<int32_t> GetSdBoardNumbers() const override { return {}; }
    bool SendBoardCommand(int32_t, const std::string&) override { return false; }
    int32_t GetGenericDeviceCount() const override { return 1; }
    std::vector<int32_t> GetHdFrameBuffers() const override { return {}; }
    bool WriteHdGpo(int32_t, int32_t, int32_t) override { return false; }
    bool ConfigureHdGpio(int32_t, const std::string&) override { return false; }
    bool OpenHdLine(int32_t) override { return false; }
    bool WaitHdLine(int32_t, uint32_t) override { return false; }
    void WakeHdLine(int32_t) override {}
    bool ReadHdInputs(int32_t, uint16_t&) override { return false; }
};

} // namespace orvia::events
