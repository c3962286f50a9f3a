#pragma once

// The end of a scene's running transition, asked for on air (the playout
// page's scene button): the transition stands at its last frame and its
// end is announced once, as when it plays to its end by itself.

#include <cstdint>

class CSceneGraph;

namespace orvia {

class COnAirTransitionEnd
{
public:
    // How long the step waits for the scene lock that the output's render
    // pass holds while it draws a frame.
    static constexpr uint32_t kSceneLockWaitMs = 500;

    // Every node of the scene's active transition moves to the
    // transition's last frame (a pause it waits in is released); the
    // transition's event gets its fired mark and the plug-ins hear
    // "transition ended" with `outputNumber`, unless its end was marked
    // already (then the render pass announced it). False when the scene has
    // no active transition or its lock is not had in time.
    static bool End(CSceneGraph& scene, int32_t outputNumber);
};

} // namespace orvia
