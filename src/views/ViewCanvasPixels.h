#pragma once

// CViewCanvasPixels: a canvas view as orvia::ICanvasPixels: its capture
// (CMfcglView::CapturePixels, which marks the frame buffer as playing while
// it draws) and its frame buffer's capture flag. The view is looked up at
// each call, so the application's adapter follows the canvas view it has
// now; without one nothing is drawn. User-interface thread only.

#include "media/ports/CanvasPixels.h"

#include <functional>
#include <memory>

class CMfcglView;

namespace orvia {

class CViewCanvasPixels final : public ICanvasPixels
{
public:
    explicit CViewCanvasPixels(std::function<CMfcglView*()> view);

    bool HasOffscreenCapture() const override;
    bool CapturePixels(const CanvasPixelRequest& request) override;
    void SetCaptureFlag(bool on) override;

    // The service the application installed, else an adapter over `view`
    // kept in `local`.
    static ICanvasPixels& ForView(CMfcglView& view, std::unique_ptr<CViewCanvasPixels>& local);

private:
    std::function<CMfcglView*()> m_view;
};

} // namespace orvia
