#pragma once

// IOutputCanvasView: the canvas view that shows a frame buffer, as the
// canvas playback uses it. The views subsystem implements it and attaches
// it to its frame buffer (CFrameBuffer::SetCanvasView); a frame buffer
// without one has no canvas playback.
//
// Threads: MakeCurrent, BeginFrame and PresentFrame run on the canvas play
// thread (MakeCurrent also on a thread that makes object textures);
// PostPlayMessage and Invalidate post to the view's own thread and return at
// once.

#include <cstdint>
#include <memory>

class CDib;
class CSceneGraph;

namespace orvia {

class CFrameBuffer;

class IOutputCanvasView
{
public:
    virtual ~IOutputCanvasView() = default;
    // Makes the view's render context current on the calling thread (on)
    // or releases it; false when it cannot be made current.
    virtual bool MakeCurrent(bool on) = 0;
    // Binds the view's canvas target for a frame, cleared to transparent black.
    virtual void BeginFrame() = 0;
    // Shows the frame just drawn.
    virtual void PresentFrame(int32_t frame) = 0;
    // The id of the view's active frame capture (0: none). A capture gets
    // a frame report (kind 100) for every frame drawn.
    virtual int32_t GetCaptureId() const = 0;
    // Posts a message (its fixed number) to the view.
    virtual void PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam) = 0;
    // Draws the view again on its own thread (any thread may ask).
    virtual void Invalidate() = 0;
    // A still of the whole canvas (the buffer's page grab, named "Full
    // Page"): the view makes it the selected object's picture, or a new
    // image object of the canvas message. False when it could not; the view
    // owns the picture either way. Called on the view's own thread.
    virtual bool InsertPageGrab(std::unique_ptr<CDib> picture) = 0;
    // Draws the canvas background of the scene's message over (0, 0) to
    // (width, height) in the current projection (the buffer sets an
    // orthographic one over its viewport); false when the message has none
    // (the target keeps its clear colour). Called on the drawing thread.
    virtual bool DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height) = 0;
    // Draws the view's overlay (the canvas frame and its safe-title area)
    // over (0, 0) to (width, height) in a pixel projection over the frame;
    // false while the view's overlay is off. Called on the drawing thread.
    virtual bool DrawCanvasOverlay(int32_t width, int32_t height) = 0;
    // The view's LIVE mode (its edits rendered to the output as well): a
    // transfer switches it off while it puts a new empty message on the
    // canvas, so that the message just taken stays on the output, and on
    // again after. SetLiveRendering changes the mode only; nothing is drawn.
    // A view without the mode answers false. User-interface thread.
    virtual bool IsLiveRendering() const { return false; }
    virtual void SetLiveRendering(bool on) { (void)on; }
    // The rate the view's time runs at (a new message shown on the canvas
    // brings it). User-interface thread.
    virtual void SetViewFrameRate(double framesPerSecond) { (void)framesPerSecond; }
    // The view now shows `buffer` (an output's own view handed to another
    // buffer when the current buffer changes, ports/OutputViews.h). The
    // canvas view follows the current buffer by itself.
    virtual void ShowFrameBuffer(CFrameBuffer& buffer) { (void)buffer; }
    // The view's hold flag and its pending-frame-buffer marker (a flag and
    // a number). The frame-buffer manager saves and clears the hold flag
    // around a selection, restores it after, and writes the marker; a swap
    // of two outputs is refused while the flag is set. What the view does
    // with them is its own. A view without them holds nothing.
    // User-interface thread.
    virtual bool GetHoldFlag() const { return false; }
    virtual void SetHoldFlag(bool on) { (void)on; }
    virtual void SetPendingFrameBuffer(bool flag, int32_t number)
    {
        (void)flag;
        (void)number;
    }

    // Whether the view's render context is current on the calling thread,
    // and how far the view is panned (x and y, in the projection's units):
    // the screen alignment moves the projection back by it. A view that
    // cannot tell answers false and no pan. User-interface thread.
    virtual bool IsContextCurrent() const { return false; }
    virtual void GetPanOffsets(double* x, double* y) const
    {
        *x = 0.0;
        *y = 0.0;
    }

    // The parts of a drawing of the canvas message into the view
    // (CFrameBuffer::DrawToView), all on the view's own thread:
    // the view's text caret is hidden while the frame is drawn, and shown
    // again after it when the view's caret flag is set;
    virtual void HideCaret() {}
    virtual void RestoreCaret() {}
    // the scene's primitives that follow the view take its state;
    virtual void UpdateFollowingPrimitives(CSceneGraph& scene) { (void)scene; }
    // the view draws its client rectangle in the viewport of one view angle;
    virtual void DrawViewAngle(uint32_t angle) { (void)angle; }
    // the scene's window overlays at `frame` on the view's device context,
    // before the buffers are swapped or after;
    virtual void DrawWindowOverlays(CSceneGraph& scene, int32_t frame, bool afterSwap)
    {
        (void)scene;
        (void)frame;
        (void)afterSwap;
    }
    // the view forgets that its camera changed, once the frame is shown.
    virtual void ResetCameraChanged() {}
};

} // namespace orvia
