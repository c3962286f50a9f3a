// The roles that the scenes on a frame buffer call on it: the refresh of
// its touch overlay layer after a bookkeeping pass, the main frame's
// inverting option, and the streaming textures of its registered sources.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/ports/OutputPreferences.h"

#include <utility>

namespace orvia {

// The touch overlay layer, owned from here on (null removes it); never
// handed out, only lent to `use` under its lock.
void CFrameBuffer::SetOverlayLayer(std::unique_ptr<IOverlayLayer> layer)
{
    std::unique_ptr<IOverlayLayer> previous;
    {
        std::lock_guard<std::mutex> guard(m_state->overlayLayerLock);
        previous = std::exchange(m_state->overlayLayer, std::move(layer));
    }
    // The layer that was replaced goes outside the lock.
}

bool CFrameBuffer::HasOverlayLayer() const
{
    std::lock_guard<std::mutex> guard(m_state->overlayLayerLock);
    return m_state->overlayLayer != nullptr;
}

// Runs `use` on the overlay layer under its lock; false (nothing run)
// without a layer. The layer is never handed out: it can be replaced.
bool CFrameBuffer::WithOverlayLayer(const std::function<void(IOverlayLayer&)>& use) const
{
    std::lock_guard<std::mutex> guard(m_state->overlayLayerLock);
    if (!m_state->overlayLayer)
        return false;
    use(*m_state->overlayLayer);
    return true;
}

bool CFrameBuffer::RefreshOverlayLayer()
{
    std::lock_guard<std::mutex> guard(m_state->overlayLayerLock);
    return m_state->overlayLayer && m_state->overlayLayer->RefreshLayerObject();
}

// The GUID of the scene a script last selected on the canvas document's
// current output, as the document hands it on.
// Every output shows the hot spots of the message on its canvas while the
// hot-spot dialog is open: the areas are drawn where a touch on that
// output would hit them.
bool CFrameBuffer::ShowsHotSpots() const
{
    return true;
}

QString CFrameBuffer::GetSelectedSceneGUID() const
{
    std::lock_guard<std::mutex> guard(m_state->selectedSceneGuidLock);
    return m_state->selectedSceneGuid;
}

void CFrameBuffer::SetSelectedSceneGUID(const QString& guid)
{
    std::lock_guard<std::mutex> guard(m_state->selectedSceneGuidLock);
    m_state->selectedSceneGuid = guid;
}

// IOutputMainFrameOptions: the main frame's inverting option (off
// without a main frame).
bool CFrameBuffer::IsInvertingOption() const
{
    return OutputPreferenceDefaults::InvertingOption();
}

bool CFrameBuffer::GetStreamingTexture(const QString& name, StreamingTexture* texture)
{
    return m_state->textureSources.GetTexture(name, texture);
}

QStringList CFrameBuffer::AvailableSourceNames() const
{
    return m_state->textureSources.AvailableNames();
}

} // namespace orvia
