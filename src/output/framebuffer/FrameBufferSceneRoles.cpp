// The roles that the scenes on a frame buffer call on it: the refresh of
// its touch overlay layer after a bookkeeping pass, the main frame's
// inverting option, and the streaming textures of its registered sources.

#include "output/framebuffer/FrameBuffer.h"

#include "output/ports/OutputPreferences.h"

#include <utility>

namespace orvia {

void CFrameBuffer::SetOverlayLayer(std::unique_ptr<IOverlayLayer> layer)
{
    std::unique_ptr<IOverlayLayer> previous;
    {
        std::lock_guard<std::mutex> guard(m_overlayLayerLock);
        previous = std::exchange(m_overlayLayer, std::move(layer));
    }
    // The layer that was replaced goes outside the lock.
}

bool CFrameBuffer::HasOverlayLayer() const
{
    std::lock_guard<std::mutex> guard(m_overlayLayerLock);
    return m_overlayLayer != nullptr;
}

bool CFrameBuffer::WithOverlayLayer(const std::function<void(IOverlayLayer&)>& use) const
{
    std::lock_guard<std::mutex> guard(m_overlayLayerLock);
    if (!m_overlayLayer)
        return false;
    use(*m_overlayLayer);
    return true;
}

bool CFrameBuffer::RefreshOverlayLayer()
{
    std::lock_guard<std::mutex> guard(m_overlayLayerLock);
    return m_overlayLayer && m_overlayLayer->RefreshLayerObject();
}

QString CFrameBuffer::GetSelectedSceneGUID() const
{
    std::lock_guard<std::mutex> guard(m_selectedSceneGuidLock);
    return m_selectedSceneGuid;
}

void CFrameBuffer::SetSelectedSceneGUID(const QString& guid)
{
    std::lock_guard<std::mutex> guard(m_selectedSceneGuidLock);
    m_selectedSceneGuid = guid;
}

bool CFrameBuffer::IsInvertingOption() const
{
    return OutputPreferenceDefaults::InvertingOption();
}

bool CFrameBuffer::GetStreamingTexture(const QString& name, StreamingTexture* texture)
{
    return m_textureSources.GetTexture(name, texture);
}

} // namespace orvia
