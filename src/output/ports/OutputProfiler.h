#pragma once

// IOutputProfiler: the profiler plug-in ("Pelmar.Orvia.Profiler.KOVAlet.1"),
// which times how long each message on air takes to draw. The plug-in host
// installs it as a service while the plug-in is loaded. The render loop
// sends it event 43 with a play item's id before the item draws, and
// broadcasts event 44 with the id to every plug-in after it (only while the
// profiler is loaded).
//
// Called on the output's play thread.
//
// Implemented by: the plug-in host's profiler plug-in (src/plugins/host/ProfilerPlugin.h)

#include <cstdint>

namespace orvia {

class IOutputProfiler
{
public:
    virtual ~IOutputProfiler() = default;
    virtual void EventEx(int32_t event, int32_t itemId) = 0;
};

} // namespace orvia
