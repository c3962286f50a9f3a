#include "core/timers/FrameEventMap.h"

#include "core/timers/TimerPacer.h"
#include "platform/threads/ThreadEvent.h"

#include <cmath>
#include <limits>

namespace orvia {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

// A one-shot deadline on the multimedia-timer thread: the first tick sets
// the event and removes its own schedule.
bool ScheduleOnTimerThread(uint32_t delayMs, const CFrameEventMap::Event& event)
{
    TimerPacer& pacer = TimerPacer::MultimediaTimers();
    return pacer.Add(delayMs, [&pacer, event](uint32_t tickId) {
        pacer.Remove(tickId);
        event->Set();
    }) != 0;
}

int32_t ClampFrame(double frame)
{
    if (frame >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (frame <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(frame);
}

} // namespace

CFrameEventMap::CFrameEventMap(float framesPerSecond) : CFrameEventMap(framesPerSecond, &ScheduleOnTimerThread)
{
}

CFrameEventMap::CFrameEventMap(float framesPerSecond, Scheduler scheduler)
    : m_framesPerSecond(framesPerSecond), m_scheduler(std::move(scheduler))
{
}

void CFrameEventMap::Insert(int32_t frame, Event event)
{
    m_events.emplace(frame, std::move(event));
}

CFrameEventMap::Event CFrameEventMap::Find(int32_t frame) const
{
    const auto found = m_events.find(frame);
    return found == m_events.end() ? nullptr : found->second;
}

uint32_t CFrameEventMap::DelayMs(int32_t offset) const
{
    if (offset <= 0 || !(m_framesPerSecond > 0.0f))
        return 0;
    return static_cast<uint32_t>(offset / static_cast<double>(m_framesPerSecond) * kMillisecondsPerSecond);
}

bool CFrameEventMap::Signal(int32_t first, int32_t count) const
{
    if (count <= 0)
        return false;
    bool any = false;
    const int64_t end = static_cast<int64_t>(first) + count;
    for (auto entry = m_events.lower_bound(first); entry != m_events.end() && entry->first < end; ++entry) {
        if (!entry->second)
            continue;
        const uint32_t delay = DelayMs(entry->first - first);
        if (entry->first == first || delay == 0) {
            entry->second->Set();
            any = true;
        } else if (m_scheduler && m_scheduler(delay, entry->second)) {
            any = true;
        }
    }
    return any;
}

void CFrameEventMap::Rescale(int32_t base, double factor)
{
    std::map<int32_t, Event> rescaled;
    // Ascending order: the lower frame's event is in place first and keeps
    // its frame when a higher one lands on it.
    for (const auto& [frame, event] : m_events) {
        const int32_t moved =
            frame > base ? ClampFrame(base + std::trunc((static_cast<double>(frame) - base) * factor)) : frame;
        rescaled.emplace(moved, event);
    }
    m_events = std::move(rescaled);
}

} // namespace orvia
