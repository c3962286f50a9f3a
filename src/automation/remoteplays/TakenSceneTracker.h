#pragma once

// CTakenSceneTracker: the scenes the remote interface's V play command
// tracks. For a frame buffer it makes a tracked proxy of the scene the
// buffer holds (its canvas play map's current item), with that item's id as
// the scene's number; none when the buffer holds no scene. The proxy is made
// while the play map holds the item locked, so the scene cannot go while it
// is made; from then on the proxy's liveness token stands for the scene.

#include "remote/ports/RemoteScenePlays.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace orvia {
class CFrameBuffer;
}

namespace orvia::automation {

class CTakenSceneTracker : public IRemoteScenePlays
{
public:
    // `frameBuffer` finds a frame buffer by its number (null: none).
    explicit CTakenSceneTracker(std::function<CFrameBuffer*(int32_t)> frameBuffer);

    std::shared_ptr<IRemoteTrackedScene> TrackScene(int32_t number) override;

private:
    std::function<CFrameBuffer*(int32_t)> m_frameBuffer;
};

} // namespace orvia::automation
