// The scene manager the overlay-active flag selects: the output scene
// manager while the flag is set, the canvas scene manager otherwise.

#include "output/framebuffer/FrameBuffer.h"

#include "output/scenes/SceneManager.h"

namespace orvia {

CSceneManager* CFrameBuffer::GetActiveSceneManager() const
{
    return m_overlayActive.load() ? m_outputManager.get() : m_canvasManager.get();
}

} // namespace orvia
