#include "core/timers/StdTimer.h"

#include "core/timers/TickGate.h"
#include "core/timers/TimerPacer.h"
#include "core/timers/TimerRegistry.h"

#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"

#include <atomic>

namespace {

using Registry = orvia::TimerRegistry<CStdTimer>;

// Never destroyed, as the pacer that feeds it.
Registry& WindowRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}

orvia::TimerPacer& Pacer()
{
    return orvia::TimerPacer::WindowTimers();
}

} // namespace

CStdTimer::CStdTimer() = default;

CStdTimer::~CStdTimer()
{
    CStdTimer::Stop();
}

bool CStdTimer::Start(uint32_t intervalMs)
{
    std::lock_guard control(m_controlLock);
    if (IsActive() || intervalMs == 0) {
        return false;
    }
    // Set while a WM_TIMER of this run waits in the thread's queue.
    auto tickQueued = std::make_shared<std::atomic<bool>>(false);
    auto receiver = std::make_unique<orvia::MessageReceiver>(
        [tickQueued](uint32_t msg, uintptr_t wParam, intptr_t, std::unique_ptr<orvia::MessagePayload>) -> intptr_t {
            if (msg == kTimerMessage) {
                tickQueued->store(false, std::memory_order_release);
                TimerProc(static_cast<uint32_t>(wParam));
            }
            return 0;
        });
    const orvia::ReceiverRef target = receiver->Ref();
    const uint32_t id = Pacer().Add(intervalMs, [target, tickQueued](uint32_t timerId) {
        if (!tickQueued->exchange(true, std::memory_order_acq_rel)) {
            if (!orvia::PostMessage(target, kTimerMessage, timerId, 0)) {
                tickQueued->store(false, std::memory_order_release);
            }
        }
    });
    if (id == 0) {
        return false;
    }
    m_receiver = std::move(receiver);
    m_gate = std::make_shared<orvia::TickGate>();
    m_id.store(id, std::memory_order_release);
    m_active.store(true, std::memory_order_release);
    WindowRegistry().Add(id, this, m_gate);
    return true;
}

int32_t CStdTimer::Stop()
{
    std::shared_ptr<orvia::TickGate> gate;
    std::unique_ptr<orvia::MessageReceiver> receiver;
    int32_t result = 0;
    {
        std::lock_guard control(m_controlLock);
        if (!IsActive()) {
            return 1;
        }
        const uint32_t id = m_id.load(std::memory_order_acquire);
        WindowRegistry().Remove(id);
        result = Pacer().Remove(id) ? 1 : 0;
        m_active.store(false, std::memory_order_release);
        m_id.store(0, std::memory_order_release);
        gate = std::move(m_gate);
        receiver = std::move(m_receiver);
    }
    // Outside the control lock: the tick being waited for may call Start or
    // Stop itself. Dropping the receiver drops a WM_TIMER still queued.
    gate->CloseAndWait();
    receiver.reset();
    return result;
}

void CStdTimer::TimerProc(uint32_t id)
{
    WindowRegistry().RunTick(id);
}

std::size_t CStdTimer::RegisteredCount()
{
    return WindowRegistry().Count();
}
