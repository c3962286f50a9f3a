// The overlay layer of an output hears where a play stands: output begins,
// each frame begins, output ends.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

namespace orvia {

// Tells the overlay layer, when there is one, where a play of the output
// stands.
void CFrameBuffer::NotifyOverlayLayer(IOverlayLayer::OutputEvent event)
{
    std::lock_guard<std::mutex> guard(m_state->overlayLayerLock);
    if (m_state->overlayLayer) {
        m_state->overlayLayer->OnOutputEvent(event);
    }
}

} // namespace orvia
