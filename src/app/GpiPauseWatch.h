#pragma once

// CGpiPauseWatch: the wait of one pause on a GPI input. A thread of its own
// waits on the pin's pause event (GetPinPauseEvent armed it) and, when the
// input sets it, runs the pause's callback once. Destroying the watch stops
// the thread and joins it: the callback is not called after that, and one
// that is running is waited for.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class GpiPauseEvent;

namespace orvia {

class CGpiPauseWatch
{
public:
    // How often the thread looks whether it is to stop.
    static constexpr uint32_t kStopPollMs = 20;

    CGpiPauseWatch(std::shared_ptr<GpiPauseEvent> event, std::function<void()> onInput);
    ~CGpiPauseWatch();
    CGpiPauseWatch(const CGpiPauseWatch&) = delete;
    CGpiPauseWatch& operator=(const CGpiPauseWatch&) = delete;

private:
    void Run();

    std::shared_ptr<GpiPauseEvent> m_event;
    std::function<void()> m_onInput;
    std::atomic<bool> m_stop{false};
    std::thread m_inputWaitThread; // last: it starts once the rest is made
};

} // namespace orvia
