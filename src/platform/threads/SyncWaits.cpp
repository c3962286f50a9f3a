#include "platform/threads/SyncWaits.h"

#include "platform/messaging/Messaging.h"
#include "platform/threads/ThreadEvent.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace orvia {

namespace {

// How often a wait on threads, or on several objects, looks again.
constexpr auto kWaitPollStep = std::chrono::milliseconds(1);

using WaitClock = std::chrono::steady_clock;

// Whether the time of a wait that started at `start` has passed.
bool WaitTimedOut(WaitClock::time_point start, uint32_t timeoutMs)
{
    return timeoutMs != kInfinite && WaitClock::now() - start >= std::chrono::milliseconds(timeoutMs);
}

bool AllSignalled(int32_t count, const WaitHandle* handles)
{
    return std::all_of(handles, handles + count, [](const WaitHandle& handle) { return handle.IsSignalled(); });
}

} // namespace

HRESULT SignalEvent(ThreadEvent* event, bool set)
{
    if (!event) {
        return E_HANDLE;
    }
    if (set) {
        event->Set();
    } else {
        event->Reset();
    }
    return S_OK;
}

HRESULT WaitForObject(WaitHandle handle, uint32_t timeoutMs)
{
    if (handle.IsNull()) {
        return E_INVALIDARG;
    }
    if (ThreadEvent* event = handle.Event()) {
        return event->Wait(timeoutMs) ? S_OK : E_ABORT;
    }
    return WaitForAllObjects(1, &handle, timeoutMs);
}

HRESULT WaitForAllObjects(int32_t count, const WaitHandle* handles, uint32_t timeoutMs)
{
    if (!handles || count < 1) {
        return E_INVALIDARG;
    }
    if (std::any_of(handles, handles + count, [](const WaitHandle& handle) { return handle.IsNull(); })) {
        return E_HANDLE;
    }
    const WaitClock::time_point start = WaitClock::now();
    while (!AllSignalled(count, handles)) {
        if (WaitTimedOut(start, timeoutMs)) {
            return E_ABORT;
        }
        std::this_thread::sleep_for(kWaitPollStep);
    }
    for (int32_t i = 0; i < count; ++i) {
        handles[i].Take();
    }
    return S_OK;
}

} // namespace orvia
