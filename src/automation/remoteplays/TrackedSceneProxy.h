#pragma once

// CTrackedSceneProxy: a scene that a V play command took to air, as the
// command processor's play tracking holds it: an automation proxy of the
// scene (one reference, let go with the holder) with the numbers of its
// frame buffer and of the scene's play item, recorded when it is made.
// Each question goes through the proxy's own lock; a scene that is gone
// no longer plays and waits no extra frames.

#include "remote/ports/RemoteTrackedScene.h"

#include <cstdint>

class CSceneGraph;

namespace orvia::automation {

class CSceneProxy;

class CTrackedSceneProxy : public IRemoteTrackedScene
{
public:
    // A new proxy of `scene`, which must be alive (the caller holds it).
    CTrackedSceneProxy(CSceneGraph& scene, int32_t frameBuffer, int32_t sceneNumber);
    ~CTrackedSceneProxy() override;
    CTrackedSceneProxy(const CTrackedSceneProxy&) = delete;
    CTrackedSceneProxy& operator=(const CTrackedSceneProxy&) = delete;

    int32_t FrameBufferNumber() const override { return m_frameBuffer; }
    int32_t SceneNumber() const override { return m_sceneNumber; }
    // The scene's running test (bit 2 of its play state).
    bool IsPlaying() override;
    // The scene's preload length in frames: the settle time after the play
    // grows by it.
    int32_t ExtraFrames() override;

private:
    CSceneProxy* m_proxy;
    const int32_t m_frameBuffer;
    const int32_t m_sceneNumber;
};

} // namespace orvia::automation
