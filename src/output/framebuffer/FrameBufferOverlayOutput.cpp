// The overlay layer of an output hears where a play stands: output begins,
// each frame begins, output ends.

#include "output/framebuffer/FrameBuffer.h"

namespace orvia {

void CFrameBuffer::NotifyOverlayLayer(IOverlayLayer::OutputEvent event)
{
    std::lock_guard<std::mutex> guard(m_overlayLayerLock);
    if (m_overlayLayer) {
        m_overlayLayer->OnOutputEvent(event);
    }
}

} // namespace orvia
