#pragma once

// CFrameBufferTextView: the view of one output (frame buffer) as its text
// windows see it: the canvas standard the output shows, the output's size,
// its view angle (viewport and projection for the canvas), whether the
// output renders off screen, the output's render context (optional; made
// current before a window is measured) and an optional frame-buffer object
// that takes the measuring render of a just-loaded window. It is both the
// view a window is laid out for and, in a program without canvas windows,
// the view a window's legacy window is created in.
//
// The settings are fixed while windows draw; change them only while the
// output is stopped. Invalidate may be called from any thread.

#include "gl/CS.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/ViewAngle.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowView.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvia {

class EglContext;

class CFrameBufferTextView : public ITextLayoutView, public ITextWindowView
{
public:
    // `canvas`: the standard the output shows; the output is `outputWidth` x
    // `outputHeight` pixels and draws through `viewAngle`; `offscreen` when
    // it renders off screen rather than into a view.
    CFrameBufferTextView(const CS& canvas, int32_t outputWidth, int32_t outputHeight, const CViewAngle& viewAngle,
                         bool offscreen);
    ~CFrameBufferTextView() override;
    CFrameBufferTextView(const CFrameBufferTextView&) = delete;
    CFrameBufferTextView& operator=(const CFrameBufferTextView&) = delete;

    // ---- settings ----
    // The output's render context: made current before a window is measured
    // and again afterwards. Not owned; null: the calling thread's context is
    // the output's.
    void SetRenderContext(EglContext* context) { m_renderContext = context; }
    // Makes the measuring frame-buffer object (output-sized) on the current
    // context; false when the context cannot make one.
    bool CreateFrameBufferObject();
    CFrameBufferObject* GetFrameBufferObject() const { return m_fbo.get(); }
    // Whether this view is its frame buffer's document view (default on).
    void SetDocumentView(bool on) { m_documentView = on; }
    void SetKeepsCanvasScale(bool on) { m_keepCanvasScale = on; }
    // The canvas the messages are laid out on, when the output shows them at
    // another size (its own standard otherwise).
    void SetLayoutCanvas(const CS& canvas) { m_layoutCanvas = canvas; }
    // Called by Invalidate (the output's redraw request).
    void SetRedrawHandler(std::function<void()> handler) { m_redraw = std::move(handler); }
    int32_t GetOutputWidth() const { return m_outputWidth; }
    int32_t GetOutputHeight() const { return m_outputHeight; }
    const CViewAngle& GetViewAngle() const { return m_viewAngle; }
    int32_t GetInvalidateCount() const { return m_invalidated.load(); }

    // ---- ITextLayoutView and ITextWindowView ----
    bool HasViewAngle() const override { return true; }
    bool IsDocumentView() const override { return m_documentView; }
    void ApplyCanvasViewport(CGL& gl) override;
    void LoadCameraProjection(CGL& gl) override;
    // View pixels are output pixels: the box rounded to whole pixels.
    engine2d::Rect32 ProjectBox(double x, double y, double width, double height) const override;
    void GetClientSize(double* width, double* height) const override;
    void GetCanvasSize(double* width, double* height) const override;
    bool IsOffscreenOutput() const override { return m_offscreen; }
    CS GetCanvas() const override { return m_canvas; }
    bool KeepsCanvasScale() const override { return m_keepCanvasScale; }
    CS GetLayoutCanvas() const override { return m_layoutCanvas.width > 0 ? m_layoutCanvas : m_canvas; }
    bool MakeFrameBufferCurrent() override;
    void RestoreFrameBufferContext() override;

    void Invalidate() override;
    void ApplyViewAngle(bool apply) override;
    bool BindFrameBufferObject() override;
    void UnbindFrameBufferObject() override;

private:
    CS m_canvas;
    CS m_layoutCanvas{0, 0, 1, 1, 0, 0, 0.0f};
    int32_t m_outputWidth;
    int32_t m_outputHeight;
    CViewAngle m_viewAngle;
    bool m_offscreen;
    bool m_documentView = true;
    bool m_keepCanvasScale = false;
    EglContext* m_renderContext = nullptr;
    std::unique_ptr<CFrameBufferObject> m_fbo;
    std::function<void()> m_redraw;
    std::atomic<int32_t> m_invalidated{0};
    // The contexts that were current before each ApplyViewAngle(true) that
    // made the render context current (null: none was); the drawing thread's.
    std::vector<EglContext*> m_previousContexts;
    std::vector<bool> m_switchedContext;
};

} // namespace orvia
