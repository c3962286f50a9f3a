#pragma once

// IOutputViews: the per-output view windows of the frame-buffer manager. An
// output that is not current shows its canvas message in a view window of
// its own ("FBView%d" with its number) in the main window's client area,
// while output views are shown ("DISPLAY ALL FB"); the current buffer draws
// into the document's canvas view instead. The manager places each window
// by the layout stored under its name and stores its place again.
//
// The views subsystem implements it (the windows sit beside the canvas
// view's frame) and installs it while the canvas view lives; without it no
// output gets a view of its own. User-interface thread only.

#include <QRect>

namespace orvia {

class CFrameBuffer;
class IOutputCanvasView;

class IOutputViews
{
public:
    virtual ~IOutputViews() = default;
    // Makes the view window of `buffer`, shown in the main window's client
    // area; null when none can be made (no client area, no render context).
    virtual IOutputCanvasView* CreateView(CFrameBuffer& buffer) = 0;
    // Closes and deletes a view this made; nothing for any other view.
    virtual void DestroyView(IOutputCanvasView* view) = 0;
    // Whether `view` is one of the output views this made (the document's
    // canvas view is not).
    virtual bool IsOutputView(const IOutputCanvasView* view) const = 0;
    // The screen rectangle of the view's frame window; false for a view
    // that is not an output view.
    virtual bool GetViewFrameRect(const IOutputCanvasView* view, QRect* rect) const = 0;
    // Moves the view's frame window to the screen rectangle `rect` (in the
    // client area's coordinates) and repaints it.
    virtual void MoveViewFrame(IOutputCanvasView* view, const QRect& rect) = 0;
    // The main window's placement test: `rect` (screen coordinates) fits
    // inside its client area and one of its corners lies inside it.
    virtual bool IsPlacementVisible(const QRect& rect) const = 0;
};

} // namespace orvia
