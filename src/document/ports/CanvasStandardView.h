#pragma once

// ICanvasStandardView: the canvas view as the document hands it the canvas
// standard of the message that enters the canvas (a buffer's message made
// current, CDocumentOutputLink::TakeCanvasStandard). The canvas view
// implements it; the document finds it as its canvas view. `redraw`: the
// view is drawn again and its dialogs take the rate; `resizeFrame`: its
// frame window takes the new size.

class CS;

namespace orvia {

class ICanvasStandardView
{
public:
    virtual ~ICanvasStandardView() = default;
    virtual void SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame) = 0;
    // The message's standard entering the canvas: applied as SetCanvasCS
    // does (drawn again, the frame keeping its size) unless the view's
    // context already has it in square pixels; true then, and after applying.
    virtual bool ApplyFrameBufferStandard(const CS& standard) = 0;
};

} // namespace orvia
