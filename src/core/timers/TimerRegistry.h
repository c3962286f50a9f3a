#pragma once

// TimerRegistry: the process-wide map from system timer id to timer object
// that each timer kind keeps, since the system's tick carries only the id.
// Its mutex guards registration, removal and lookup only - never a tick's
// OnTimer - and is a leaf: nothing else is locked while it is held except the
// found timer's TickGate, which a tick enters before the mutex is released.

#include "core/timers/TickGate.h"
#include "platform/log/Logger.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace orvia {

template <class Timer>
class TimerRegistry
{
public:
    struct Entry
    {
        Timer* timer = nullptr;
        std::shared_ptr<TickGate> gate;
    };

    void Add(uint32_t id, Timer* timer, std::shared_ptr<TickGate> gate)
    {
        std::lock_guard guard(m_mapLock);
        m_timers[id] = Entry{timer, std::move(gate)};
    }

    void Remove(uint32_t id)
    {
        std::lock_guard guard(m_mapLock);
        m_timers.erase(id);
    }

    // The timer registered under `id`, with a tick already let into its gate
    // (the caller runs OnTimer, then leaves the gate); nothing when the id is
    // not (or no longer) registered or the timer is stopping.
    std::optional<Entry> EnterTick(uint32_t id)
    {
        std::lock_guard guard(m_mapLock);
        const auto it = m_timers.find(id);
        if (it == m_timers.end() || !it->second.gate->Enter()) {
            return std::nullopt;
        }
        return it->second;
    }

    // Runs one tick of the timer registered under `id`: enters its gate, calls
    // OnTimer (an exception is logged, never passed on), leaves the gate. The
    // timer may be deleted by its own tick, so only the gate, held here by
    // reference count, is touched afterwards.
    void RunTick(uint32_t id)
    {
        const auto entry = EnterTick(id);
        if (!entry) {
            return;
        }
        try {
            entry->timer->OnTimer();
        } catch (...) {
            CLogger::Instance().Log(15, "Timer", "\"OnTimer\" caught exception");
        }
        entry->gate->Leave();
    }

    std::size_t Count() const
    {
        std::lock_guard guard(m_mapLock);
        return m_timers.size();
    }

private:
    mutable std::mutex m_mapLock; // guards m_timers
    std::unordered_map<uint32_t, Entry> m_timers;
};

} // namespace orvia
