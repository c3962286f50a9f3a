#pragma once

// ITextLayoutView: the view a text window is laid out for (the view of the
// window's frame buffer, with the frame buffer's canvas settings), as the
// window's layout uses it. The canvas view and the frame buffers implement
// it; the text window host hands it out per primitive
// (ITextWindowHost::LayoutView). Without one a window gets no layout and is
// drawn under the projection of its last layout.
//
// Called on the thread that draws the window, with its GL context current.

#include "gl/CS.h"
#include "text/engine2d/EngineTypes.h"

class CGL;

namespace orvia {

class ITextLayoutView
{
public:
    virtual ~ITextLayoutView() = default;

    // The view has a current view angle (its projection and viewport).
    virtual bool HasViewAngle() const = 0;
    // The view is the frame buffer's document view.
    virtual bool IsDocumentView() const = 0;
    // Applies the view angle's viewport for the frame buffer's canvas.
    virtual void ApplyCanvasViewport(CGL& gl) = 0;
    // Loads the document view's camera projection into the current matrix
    // (read while the window is picked under the scene camera).
    virtual void LoadCameraProjection(CGL& gl) { (void)gl; }
    // The view angle's projection of a box given in viewport pixels (x, y,
    // width, height) into the view's pixels.
    virtual engine2d::Rect32 ProjectBox(double x, double y, double width, double height) const = 0;
    // The view's client size (through its view angle) and the size of the
    // canvas inside it, pixels.
    virtual void GetClientSize(double* width, double* height) const = 0;
    virtual void GetCanvasSize(double* width, double* height) const = 0;

    // ---- the frame buffer behind the view ----
    // The frame buffer renders its output off screen (not into the view).
    virtual bool IsOffscreenOutput() const { return false; }
    // The frame buffer's current canvas.
    virtual CS GetCanvas() const = 0;
    // The frame buffer keeps its canvas scale (no reference-size scaling).
    virtual bool KeepsCanvasScale() const { return false; }
    // The canvas the messages on the frame buffer were laid out on (the
    // program's canvas standard), when the frame buffer draws them at another
    // size; the frame buffer's canvas when it draws them as laid out.
    virtual CS GetLayoutCanvas() const { return GetCanvas(); }
    // Makes the frame buffer's render context current on the calling thread
    // (before a window is measured in its parent view); false when it cannot.
    virtual bool MakeFrameBufferCurrent() { return true; }
    // Makes the frame buffer's drawing context (its pbuffer context, else its
    // window context) current again after the parent view's context was used.
    virtual void RestoreFrameBufferContext() {}
};

} // namespace orvia
