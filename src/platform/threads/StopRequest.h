#pragma once

// StopRequest: the program's request to stop, which long operations poll
// (a message load between its nodes), so that a shutdown signal ends them
// instead of waiting for them. The application owns one and installs it as
// a service; its signal thread raises it. Without the service nothing is
// ever asked to stop (tools, tests).

#include "platform/services/ServiceSlot.h"

#include <atomic>

namespace orvia {

class StopRequest
{
public:
    void Raise() { m_raised.store(true, std::memory_order_release); }
    bool IsRaised() const { return m_raised.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_raised{false};
};

// Whether the program has been asked to stop.
inline bool IsStopRequested()
{
    const StopRequest* request = Service<StopRequest>();
    return request && request->IsRaised();
}

} // namespace orvia
