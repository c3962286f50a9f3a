#pragma once

// ICanvasUndoView: the canvas view's part in undoing and redoing edits. Text
// edits put the edited window back into the view's editing, and background
// changes repaint it. The events find it on the document's canvas view; with
// no canvas view (or one without this part) the edit is still taken back,
// only nothing is shown.

class CWindow2D;

namespace orvia {

class ICanvasUndoView
{
public:
    virtual ~ICanvasUndoView() = default;

    // The window becomes the view's edited window.
    virtual void ActivateTextWindow(CWindow2D& window) = 0;
    // The objects embedded in the window are made anew (after an undo or
    // redo that deleted, pasted or added some).
    virtual void RefreshEmbeddedObjects(CWindow2D& window) = 0;
    // The canvas is drawn again.
    virtual void RepaintCanvas() = 0;
};

} // namespace orvia
