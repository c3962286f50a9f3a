#include "output/playout/PairedOperations.h"

#include "platform/log/Logger.h"

#include <chrono>

namespace orvia {

const char* CPairedOperations::GetName(int32_t number)
{
    static constexpr const char* kNames[] = {"Begin Play",       "Start HW",    "Begin Frame",
                                             "Draw Stencil Interlace", "Enable Scene", "Render Background",
                                             "Render Node",      "End Frame",   "End Play",
                                             "Capture Scenes",   "Wait",        "Undefined",
                                             "Release TLS Data", "Finish HW"};
    if (number < 0 || number >= static_cast<int32_t>(std::size(kNames))) {
        return "Undefined";
    }
    return kNames[number];
}

uint64_t CPairedOperations::Post(int32_t number, uintptr_t argument)
{
    uint64_t serial = 0;
    {
        std::lock_guard lock(m_lock);
        serial = m_nextSerial++;
        m_queue.push_back(Operation{number, argument, serial});
    }
    m_changed.notify_all();
    return serial;
}

CPairedOperations::WaitResult CPairedOperations::WaitDone(uint64_t serial, uint32_t timeoutMs,
                                                          const std::function<bool()>& cancelled)
{
    if (timeoutMs == 0) {
        return WaitResult::NotWaited;
    }
    const bool endless = timeoutMs == kWaitWithoutLimit;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(m_lock);
    for (;;) {
        if (m_doneSerial >= serial) {
            return WaitResult::Done;
        }
        if (cancelled && cancelled()) {
            return WaitResult::Cancelled;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!endless && now >= deadline) {
            return WaitResult::TimedOut;
        }
        // Short steps, so that a cancel ends the wait within a few milliseconds.
        auto step = now + std::chrono::milliseconds(5);
        if (!endless && step > deadline) {
            step = deadline;
        }
        m_changed.wait_until(lock, step);
    }
}

bool CPairedOperations::WaitQueued(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_queue.empty() || m_wake; });
    m_wake = false;
    return !m_queue.empty();
}

void CPairedOperations::WakeReceiver()
{
    {
        std::lock_guard lock(m_lock);
        m_wake = true;
    }
    m_changed.notify_all();
}

int32_t CPairedOperations::Serve(const std::function<void(const Operation&)>& run)
{
    int32_t count = 0;
    for (;;) {
        Operation operation;
        {
            std::lock_guard lock(m_lock);
            if (m_queue.empty()) {
                break;
            }
            operation = m_queue.front();
            m_queue.pop_front();
        }
        try {
            if (run) {
                run(operation);
            }
        } catch (...) {
            CLogger::Instance().Log(15, "Stereo", "OP %s caught exception", GetName(operation.number));
        }
        {
            std::lock_guard lock(m_lock);
            m_doneSerial = operation.serial;
        }
        m_changed.notify_all();
        ++count;
    }
    return count;
}

size_t CPairedOperations::GetQueuedCount() const
{
    std::lock_guard lock(m_lock);
    return m_queue.size();
}

} // namespace orvia
