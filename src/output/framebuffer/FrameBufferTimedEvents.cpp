// The timed events of the canvas message as a frame buffer keeps them for
// its plays (ports/PlayTimedEvents.h).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/ports/PlayTimedEvents.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

// The timed events of the canvas message (FrameBufferTimedEvents.cpp,
// through ports/PlayTimedEvents.h): the map is made on first use and loaded
// from the message; false without a message, or when no map can be made
// or loaded. Release deletes it.
bool CFrameBuffer::BuildTimedEventMap()
{
    CSceneManager* canvas = GetCanvasSceneManager();
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene) {
        return false;
    }
    std::lock_guard lock(m_state->timedEventLock);
    if (!m_state->timedEvents) {
        ITimedEventMapFactory* factory = Service<ITimedEventMapFactory>();
        m_state->timedEvents = factory ? factory->Create() : nullptr;
    }
    return m_state->timedEvents && m_state->timedEvents->Load(*scene);
}

void CFrameBuffer::ReleaseTimedEventMap()
{
    std::lock_guard lock(m_state->timedEventLock);
    m_state->timedEvents.reset();
}

bool CFrameBuffer::HasTimedEventMap() const
{
    std::lock_guard lock(m_state->timedEventLock);
    return m_state->timedEvents != nullptr;
}

} // namespace orvia
