#pragma once

// GpiInputWatch: the thread that watches a GPI device of this machine
// ("orvia-gpi-input") and hands each input change to the GPI manager's
// thread as UWM_GPI_GENERIC_INPUT, where it becomes the generic control's
// event. Stopping (or destroying) the watch wakes and joins the thread
// within one watch step. A device that can no longer be read (unplugged,
// its stream ended) is logged once and no longer watched.

#include "platform/messaging/ReceiverRef.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace orvia::events {

class IGpiInputDevice;

class GpiInputWatch
{
public:
    // How long one step waits for the device before it checks for a stop.
    static constexpr uint32_t kStepMs = 10;
    static constexpr int32_t kLostLogLevel = 7;

    // Starts watching `device` (which outlives the watch) for the manager
    // behind `manager`.
    GpiInputWatch(IGpiInputDevice& device, ReceiverRef manager);
    ~GpiInputWatch();
    GpiInputWatch(const GpiInputWatch&) = delete;
    GpiInputWatch& operator=(const GpiInputWatch&) = delete;

    void Stop();

private:
    void Run();

    IGpiInputDevice& m_device;
    ReceiverRef m_manager;
    std::atomic<bool> m_run{true};
    std::thread m_thread; // last: starts when the rest is ready
};

} // namespace orvia::events
