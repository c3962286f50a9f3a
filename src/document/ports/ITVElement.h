#pragma once

// IITVElement: one overlay shape of the interactive-TV element list that the
// canvas document keeps (a rectangle or a line, in view pixels or relative to
// the view): the canvas view lays the shapes out for its client size and
// draws them as outlines over the canvas.
//
// The root object's "DrawList" fills the list with its shapes.
//
// Implemented by: COverlayElement (src/automation/root/OverlayElement.h)

namespace orvia {

class IITVElement
{
public:
    virtual ~IITVElement() = default;

    // Takes the canvas view's client size (pixels).
    virtual void LayOut(double width, double height) = 0;
    // Draws the outline in the current GL context.
    virtual void Draw() = 0;
};

} // namespace orvia
