#pragma once

// CGlPreviewWindow: the window an object paints its preview into
// (orvia::IPreviewWindow) for a control of the property pages and template
// bars. The context it hands out is its own: a surfaceless OpenGL context
// with a frame of the control's size in the program's RGBA pixels
// (orvia::COffscreenGlTarget), current only while Paint runs the object's
// drawing; the frame is then read back as the picture the control shows,
// with or without a display.
//
//     CGlPreviewWindow window("Background sample");
//     const QImage picture = window.Paint(size(), [&](orvia::IPreviewWindow& w) { background->DrawPreview(&w); });
//
// User-interface thread only.

#include "objects2d/ports/PreviewWindow.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

namespace orvia {
class COffscreenGlTarget;
}

namespace orvia::ui {

class CGlPreviewWindow : public IPreviewWindow
{
public:
    explicit CGlPreviewWindow(std::string name);
    ~CGlPreviewWindow() override;
    CGlPreviewWindow(const CGlPreviewWindow&) = delete;
    CGlPreviewWindow& operator=(const CGlPreviewWindow&) = delete;

    // Runs `paint` for a client area of `size` and answers what it drew (top
    // row first); a null picture when OpenGL cannot draw (logged once) or
    // nothing asked for the context.
    QImage Paint(const QSize& size, const std::function<void(IPreviewWindow&)>& paint);
    // The dialog face colour the preview clears to (0x00BBGGRR).
    void SetFaceColour(uint32_t colour) { m_face = colour; }

    int32_t GetClientWidth() const override { return m_size.width(); }
    int32_t GetClientHeight() const override { return m_size.height(); }
    uint32_t GetFaceColour() const override { return m_face; }
    // The host driver's rendering interface while Paint runs; null outside.
    CGL* BeginGL() override;
    void EndGL() override;

private:
    // The system's dialog face (RGB 240, 240, 240) until told otherwise.
    static constexpr uint32_t kDialogFace = 0x00F0F0F0;

    std::unique_ptr<COffscreenGlTarget> m_target;
    QSize m_size;
    uint32_t m_face = kDialogFace;
    bool m_painting = false;
    bool m_begun = false;
};

} // namespace orvia::ui
