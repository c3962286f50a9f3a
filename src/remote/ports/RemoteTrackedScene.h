#pragma once

// IRemoteTrackedScene: the automation object (scene proxy) of a scene that a
// V play command took to air, as the command processor's play tracking
// holds it. It records, when it is made, the number of the scene's frame
// buffer and the scene's own number. The automation subsystem implements it;
// its IsPlaying takes the proxy's own lock around the scene's test, and the
// scene may be gone by then (a scene that is gone no longer plays). The
// holder's reference is the proxy's automation reference: it is released
// when the last holder lets it go.
//
// Implemented by: automation/remoteplays (CTrackedSceneProxy), installed by the
// remote interface's host at start-up

#include <cstdint>

namespace orvia {

class IRemoteTrackedScene
{
public:
    virtual ~IRemoteTrackedScene() = default;

    virtual int32_t FrameBufferNumber() const = 0;
    virtual int32_t SceneNumber() const = 0;
    // Whether the scene still plays (its running test).
    virtual bool IsPlaying() = 0;
    // The number the scene's script evaluation returns: frames to wait after
    // the play, beyond the fixed settle time.
    virtual int32_t ExtraFrames() = 0;
};

} // namespace orvia
