#include "automation/remoteplays/TakenSceneTracker.h"

#include "automation/remoteplays/TrackedSceneProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"

#include <utility>

namespace orvia::automation {

CTakenSceneTracker::CTakenSceneTracker(std::function<CFrameBuffer*(int32_t)> frameBuffer)
    : m_frameBuffer(std::move(frameBuffer))
{
}

std::shared_ptr<IRemoteTrackedScene> CTakenSceneTracker::TrackScene(int32_t number)
{
    CFrameBuffer* buffer = m_frameBuffer ? m_frameBuffer(number) : nullptr;
    CSceneManager* plays = buffer ? buffer->GetCanvasSceneManager() : nullptr;
    CPlayItem* item = plays ? plays->GetCurrentItem() : nullptr;
    std::shared_ptr<IRemoteTrackedScene> tracked;
    if (item) {
        plays->WithItemLocked(item, [&](CPlayItem& held) {
            if (CSceneGraph* scene = held.GetScene())
                tracked = std::make_shared<CTrackedSceneProxy>(*scene, number, held.GetId());
        });
    }
    return tracked;
}

} // namespace orvia::automation
