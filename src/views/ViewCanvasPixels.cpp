#include "views/ViewCanvasPixels.h"

#include "gl/GLCapabilities.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"

#include <memory>
#include <utility>

namespace orvia {

CViewCanvasPixels::CViewCanvasPixels(std::function<CMfcglView*()> view) : m_view(std::move(view)) {}

bool CViewCanvasPixels::HasOffscreenCapture() const
{
    // Without a driver read yet the view's own capture decides at its
    // first draw, off screen as always on this system.
    const GLCapabilities caps = Capabilities();
    return !caps.read || caps.pbuffer || caps.framebufferObject;
}

bool CViewCanvasPixels::CapturePixels(const CanvasPixelRequest& request)
{
    CMfcglView* view = m_view ? m_view() : nullptr;
    if (!view || request.width <= 0 || request.height <= 0)
        return false;
    const int32_t before = view->GetCaptureCount();
    view->CapturePixels(request.width, request.height, request.pixels, request.origin, request.size, request.format,
                        request.useFbo, nullptr, request.renderOnly);
    return request.renderOnly || view->GetCaptureCount() != before;
}

void CViewCanvasPixels::SetCaptureFlag(bool on)
{
    CMfcglView* view = m_view ? m_view() : nullptr;
    if (CFrameBuffer* buffer = view ? view->GetFrameBuffer() : nullptr)
        buffer->SetCaptureLock(on);
}

ICanvasPixels& CViewCanvasPixels::ForView(CMfcglView& view, std::unique_ptr<CViewCanvasPixels>& local)
{
    if (ICanvasPixels* installed = Service<ICanvasPixels>())
        return *installed;
    local = std::make_unique<CViewCanvasPixels>([&view] { return &view; });
    return *local;
}

} // namespace orvia
