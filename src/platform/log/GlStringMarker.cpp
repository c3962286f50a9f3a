#include "platform/log/GlStringMarker.h"

#include "platform/egl/EglThreadState.h"

#include <atomic>

namespace orvia {

namespace {

std::atomic<bool> g_markersEnabled{false};
std::atomic<GlStringMarkerFn> g_marker{nullptr};

} // namespace

void EnableGlStringMarkers(bool on)
{
    g_markersEnabled.store(on, std::memory_order_relaxed);
}

void SetGlStringMarker(GlStringMarkerFn marker)
{
    g_marker.store(marker, std::memory_order_release);
    EnableGlStringMarkers(marker != nullptr);
}

GlStringMarkerFn CurrentGlStringMarker()
{
    if (!g_markersEnabled.load(std::memory_order_relaxed))
        return nullptr;
    const GlStringMarkerFn marker = g_marker.load(std::memory_order_acquire);
    if (!marker || !EglThreadState::This().current)
        return nullptr;
    return marker;
}

} // namespace orvia
