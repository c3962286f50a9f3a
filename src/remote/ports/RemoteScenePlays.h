#pragma once

// IRemoteScenePlays: the scene proxies of the automation subsystem, as the
// play tracking of the V 6 command asks for them (a service). Without the
// service no play is tracked by its scene: the command waits for the frame
// buffer's play-done state instead (IRemoteFrameBuffers::IsBusy).
//
// Implemented by: automation/remoteplays (CTakenSceneTracker), installed by the
// remote interface's host at start-up

#include "remote/ports/RemoteTrackedScene.h"

#include <cstdint>
#include <memory>

namespace orvia {

class IRemoteScenePlays
{
public:
    virtual ~IRemoteScenePlays() = default;

    // A proxy of the scene frame buffer `number` holds (its alternate scene
    // when it plays that one); null when it holds none.
    virtual std::shared_ptr<IRemoteTrackedScene> TrackScene(int32_t number) = 0;
};

} // namespace orvia
