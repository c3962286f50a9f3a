#pragma once

// CFrameEventMap: events to set at given frames of a play. Playout code
// inserts an event per frame; when a stretch of frames is about to play,
// Signal sets the event of the stretch's first frame at once and each later
// one at the wall-clock moment of its frame, by a one-shot deadline on the
// multimedia-timer thread. The map shares the events with the deadlines,
// so an event outlives every deadline that will set it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace orvia {

class ThreadEvent;

class CFrameEventMap
{
public:
    using Event = std::shared_ptr<ThreadEvent>;
    // Sets `event` after `delayMs`; false when no deadline could be made.
    using Scheduler = std::function<bool(uint32_t delayMs, const Event& event)>;

    // The events are set by the multimedia-timer thread.
    explicit CFrameEventMap(float framesPerSecond);
    CFrameEventMap(float framesPerSecond, Scheduler scheduler);

    // A frame already present keeps its first event.
    void Insert(int32_t frame, Event event);
    void Clear() { m_events.clear(); }
    bool IsEmpty() const { return m_events.empty(); }
    std::size_t Size() const { return m_events.size(); }
    // The event of a frame; null when it has none.
    Event Find(int32_t frame) const;

    // Sets or schedules the events of first <= frame < first + count; true
    // when any was set or scheduled.
    bool Signal(int32_t first, int32_t count) const;
    // Every frame above `base` moves to base + (frame - base) * factor,
    // truncated; when two frames meet, the lower one's event stays.
    void Rescale(int32_t base, double factor);

    // The delay of a frame `offset` frames after the first, truncated to
    // whole milliseconds.
    uint32_t DelayMs(int32_t offset) const;

private:
    float m_framesPerSecond;
    Scheduler m_scheduler;
    std::map<int32_t, Event> m_events;
};

} // namespace orvia
