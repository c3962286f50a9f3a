#pragma once

// CITVEventPrimitive: the interactive-TV event object of a message (type 20,
// "ITV Event"). It draws nothing (render category 32) and holds the
// message's data events (CITVEvent), at most one per frame.
//
// While the active canvas view's frame buffer plays, OnFrame sends the event
// of the frame to the ITV event view (IITVEventView), which transmits it,
// and paces the playout so that it never runs ahead of the wall clock,
// counted from the frame where pacing last restarted (after a stop, or
// after an event with its pause set). While the output does not play, the
// view shows the event of the frame instead.
//
// Threads: events are edited on the user-interface thread; OnFrame runs on
// the playout thread and sleeps in 1 ms steps while it paces; SendFirstEvent
// runs on a worker of the main frame's send command.

#include "scene/control/ITVEvent.h"
#include "scene/primitive/Primitive.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class CITVEventPrimitive : public CPrimitive
{
public:
    static constexpr int32_t kRecordVersion = 1;

    CITVEventPrimitive();
    ~CITVEventPrimitive() override;

    static void RegisterType();

    // Sends or shows the event of *frame and paces the playout.
    virtual void OnFrame(void* ignored, int32_t* frame, void* ignoredToo);
    // Hands the event to the ITV event view; 0 without a view.
    intptr_t SendEvent(const CITVEvent& event);
    // Sends the first event, when there is one.
    void SendFirstEvent();
    // Sets the event's frame; the event of that frame becomes a copy of it,
    // or a copy is appended when the frame has none.
    void SetEventAt(CITVEvent& event, int32_t frame);
    // The first event of the frame, or null.
    CITVEvent* FindEventAt(int32_t frame) const;

    size_t GetEventCount() const { return m_events.size(); }
    CITVEvent* GetEvent(size_t index) const { return index < m_events.size() ? m_events[index].get() : nullptr; }

    void Serialize(CArchive& ar) override;

private:
    using Clock = std::chrono::steady_clock;

    void RestartPacing(int32_t frame);
    void Pace(int32_t frame) const;

    std::vector<std::unique_ptr<CITVEvent>> m_events;
    // Pacing: restarts at the next played frame while pending.
    bool m_pacingRestartPending = true;
    float m_millisecondsPerFrame = 0.0f;
    Clock::time_point m_pacingStart{};
    int32_t m_pacingStartFrame = 0;
};
