#include "core/timers/MultimediaTimer.h"

#include "core/timers/TickGate.h"
#include "core/timers/TimerPacer.h"
#include "core/timers/TimerRegistry.h"


namespace {

using Registry = orvia::TimerRegistry<CMultimediaTimer>;

// Never destroyed: the timer thread may still tick while the process exits.
Registry& MultimediaRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}

orvia::TimerPacer& Pacer()
{
    return orvia::TimerPacer::MultimediaTimers();
}

} // namespace

CMultimediaTimer::~CMultimediaTimer()
{
    CMultimediaTimer::Stop();
}

bool CMultimediaTimer::Start(uint32_t intervalMs)
{
    std::lock_guard control(m_controlLock);
    if (IsActive()) {
        return false;
    }
    const uint32_t id = Pacer().Add(intervalMs, &CMultimediaTimer::TimeProc);
    if (id == 0) {
        return false;
    }
    // A tick that comes before the registration finds nothing and is skipped.
    m_gate = std::make_shared<orvia::TickGate>();
    MultimediaRegistry().Add(id, this, m_gate);
    m_id.store(id, std::memory_order_release);
    m_active.store(true, std::memory_order_release);
    return true;
}

int32_t CMultimediaTimer::Stop()
{
    std::shared_ptr<orvia::TickGate> gate;
    int32_t result = kNoError;
    {
        std::lock_guard control(m_controlLock);
        if (!IsActive()) {
            return 1;
        }
        const uint32_t id = m_id.load(std::memory_order_acquire);
        MultimediaRegistry().Remove(id);
        result = Pacer().Remove(id) ? kNoError : kCannotDo;
        m_active.store(false, std::memory_order_release);
        m_id.store(0, std::memory_order_release);
        gate = std::move(m_gate);
    }
    // Outside the control lock: the tick being waited for may call Start or
    // Stop itself.
    gate->CloseAndWait();
    return result;
}

void CMultimediaTimer::TimeProc(uint32_t id)
{
    MultimediaRegistry().RunTick(id);
}

std::size_t CMultimediaTimer::RegisteredCount()
{
    return MultimediaRegistry().Count();
}
