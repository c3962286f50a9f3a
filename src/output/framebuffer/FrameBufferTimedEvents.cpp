// The timed events of the canvas message as a frame buffer keeps them for
// its plays (ports/TimedEventMap.h).

#include "output/framebuffer/FrameBuffer.h"

#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

bool CFrameBuffer::BuildTimedEventMap()
{
    CSceneManager* canvas = GetCanvasSceneManager();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene) {
        return false;
    }
    std::lock_guard lock(m_timedEventLock);
    if (!m_timedEvents) {
        ITimedEventMapFactory* factory = Service<ITimedEventMapFactory>();
        m_timedEvents = factory ? factory->Create() : nullptr;
    }
    return m_timedEvents && m_timedEvents->Load(*scene);
}

void CFrameBuffer::ReleaseTimedEventMap()
{
    std::lock_guard lock(m_timedEventLock);
    m_timedEvents.reset();
}

bool CFrameBuffer::HasTimedEventMap() const
{
    std::lock_guard lock(m_timedEventLock);
    return m_timedEvents != nullptr;
}

} // namespace orvia
