#pragma once

// ITimedEventMap: the timed events of a message (the events it fires at its
// frames), which a frame buffer loads from the canvas message at the start
// of each software play and keeps until it is released.
// ITimedEventMapFactory: the side that owns timed events (the canvas
// document's timed-event subsystem) makes the maps; it is installed as a
// service. Without a factory a frame buffer has no map and its plays fire no
// timed events.
//
// A map is loaded and read on the play thread of its frame buffer.
//
// Implemented by: the canvas document's timed events (document/timed/)

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

class CSceneGraph;

namespace orvia {

class ITimedEventMap
{
public:
    virtual ~ITimedEventMap() = default;
    // Replaces the map's events by those of `scene`; false when they cannot
    // be read.
    virtual bool Load(CSceneGraph& scene) = 0;
    // After the scene's remaining time was stretched from `pivot` on, every
    // event after the pivot moves by the same factor: its frame f becomes
    // (f - pivot) * factor + pivot, truncated.
    virtual void ScaleTimes(int32_t pivot, double factor) = 0;
};

class ITimedEventMapFactory
{
public:
    virtual ~ITimedEventMapFactory() = default;
    // A new, empty map; null when none can be made.
    virtual std::unique_ptr<ITimedEventMap> Create() = 0;
};

} // namespace orvia
