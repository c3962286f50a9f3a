#pragma once

// CGpiPauseWatch: the wait of one pause on a GPI input. A thread of its own
// waits on the pin's pause event (GetPinPauseEvent armed it), or on the
// event a Zarn board's input sets, and, when the input sets it, runs the
// pause's callback once. Destroying the watch stops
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

    // Waits at most the given milliseconds; true when the input came.
    using InputWait = std::function<bool(uint32_t)>;

    CGpiPauseWatch(std::shared_ptr<GpiPauseEvent> event, std::function<void()> onInput);
    CGpiPauseWatch(InputWait wait, std::function<void()> onInput);
    ~CGpiPauseWatch();
    CGpiPauseWatch(const CGpiPauseWatch&) = delete;
    CGpiPauseWatch& operator=(const CGpiPauseWatch&) = delete;

private:
    void Run();

    InputWait m_wait;
    std::function<void()> m_onInput;
    std::atomic<bool> m_stop{false};
    std::thread m_inputWaitThread; // last: it starts once the rest is made
};

} // namespace orvia
