#pragma once

// CTimedEventMap: the timed events of one scene ordered by frame (several
// may share a frame; among them the order they were added in holds):
// its enabled or disabled pauses of types 1 to 4 first, then the start of
// every clip, SD mix and squeezeback region. A frame buffer owns one
// (through orvia::ITimedEventMap), loads it for the scene it plays and,
// when it stretches the scene's remaining time after a pivot frame,
// rescales the frames after the pivot by the same factor.

#include "document/timed/TimedEvent.h"
#include "output/ports/PlayTimedEvents.h"

#include <map>
#include <memory>

class CSceneGraph;

class CTimedEventMap : public orvia::ITimedEventMap
{
public:
    using Events = std::multimap<int32_t, std::unique_ptr<CTimedEvent>>;

    // Pause type ids that give an event, and the timed one, whose timeout
    // the event carries.
    static constexpr int32_t kFirstPauseType = 1;
    static constexpr int32_t kLastPauseType = 4;
    static constexpr int32_t kTimedPauseType = 2;

    // Fills the map from the scene; false without a scene, or (the map left
    // empty) when the events cannot be made.
    bool Build(CSceneGraph* scene);
    void Clear();
    void Insert(int32_t frame, std::unique_ptr<CTimedEvent> event);

    const Events& GetEvents() const { return m_events; }
    CSceneGraph* GetScene() const { return m_scene; }

    // ---- orvia::ITimedEventMap ----
    bool Load(CSceneGraph& scene) override { return Build(&scene); }
    void ScaleTimes(int32_t pivot, double factor) override;

private:
    void AddPauseEvents(const CSceneGraph& scene);
    void AddStartEvents(const CSceneGraph& scene);

    Events m_events;
    CSceneGraph* m_scene = nullptr;
};
