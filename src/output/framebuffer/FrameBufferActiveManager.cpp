// The scene manager the overlay-active flag selects: the output scene
// manager while the flag is set, the canvas scene manager otherwise.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/scenes/SceneManager.h"

namespace orvia {

CSceneManager* CFrameBuffer::GetActiveSceneManager() const
{
    return m_state->overlayActive.load() ? m_state->outputManager.get() : m_state->canvasManager.get();
}

} // namespace orvia
