#pragma once

// CFBOutputView: the view window of an output that is not current
// ("FBView%d"). It shows the output's canvas message at the output's raster,
// letterboxed in the window: drawn on the view's own render context (of the
// engine's share group) when the window is painted while nothing plays on
// the buffer, and, while a canvas playback of the buffer draws into it,
// each frame the playback presents. It is the buffer's canvas view then
// (orvia::IOutputCanvasView) without the editor's parts: no page grabs, no
// canvas background or overlay of its own.
//
// The views port (FBOutputViews.h) makes and deletes it; its frame window
// is a child window of the main window's client area. Painting runs on the
// user-interface thread; MakeCurrent, BeginFrame and PresentFrame on the
// canvas play thread (the last frame is handed over under a lock).

#include "output/ports/OutputCanvasView.h"
#include "views/FBView.h"

#include <QImage>

#include <memory>
#include <mutex>

namespace orvia {
class CFrameBufferObject;
}

class CFBOutputView : public CFBView, public orvia::IOutputCanvasView
{
public:
    explicit CFBOutputView(orvia::CFrameBuffer& buffer, QWidget* parent = nullptr);
    ~CFBOutputView() override;

    // Renders the buffer's canvas message at the buffer's raster on the
    // view's context (top row first); a null picture while the buffer
    // plays or without a context. The last picture is kept for painting.
    QImage RenderStill();
    // The picture painted last (a still or a playback's frame).
    QImage GetLastFrame() const;

    // ---- orvia::IOutputCanvasView ----
    bool MakeCurrent(bool on) override;
    void BeginFrame() override;
    void PresentFrame(int32_t frame) override;
    int32_t GetCaptureId() const override { return 0; }
    // The playback's notices are the canvas view's to act on.
    void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override;
    void Invalidate() override;
    bool InsertPageGrab(std::unique_ptr<CDib> picture) override;
    bool DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height) override;
    bool DrawCanvasOverlay(int32_t width, int32_t height) override;
    void ShowFrameBuffer(orvia::CFrameBuffer& buffer) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rectangle a picture of `size` fills in the window, keeping its aspect.
    QRect PictureRect(const QSize& size) const;

    std::unique_ptr<orvia::CFrameBufferObject> m_target; // the playback's target, on m_pContext
    mutable std::mutex m_frameLock;                       // guards m_lastFrame
    QImage m_lastFrame;
};
