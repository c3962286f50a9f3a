#include "automation/remoteplays/TrackedSceneProxy.h"

#include "automation/sceneproxy/SceneProxy.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::automation {

CTrackedSceneProxy::CTrackedSceneProxy(CSceneGraph& scene, int32_t frameBuffer, int32_t sceneNumber)
    : m_proxy(new CSceneProxy(scene)), m_frameBuffer(frameBuffer), m_sceneNumber(sceneNumber)
{
}

CTrackedSceneProxy::~CTrackedSceneProxy()
{
    m_proxy->Release();
}

bool CTrackedSceneProxy::IsPlaying()
{
    bool playing = false;
    m_proxy->WithScene([&](CSceneGraph& scene) { playing = scene.IsRunning(); });
    return playing;
}

int32_t CTrackedSceneProxy::ExtraFrames()
{
    int32_t frames = 0;
    m_proxy->WithScene([&](CSceneGraph& scene) { frames = scene.GetPreloadFrames(); });
    return frames;
}

} // namespace orvia::automation
