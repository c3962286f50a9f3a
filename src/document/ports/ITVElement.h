#pragma once

// IITVElement: one overlay shape of the interactive-TV element list that the
// canvas document keeps (a rectangle or a line, in view pixels or relative to
// the view): the canvas view lays the shapes out for its client size and
// draws them as outlines over the canvas.
//
// The shape kinds and the automation member that fills the list belong to
// the plug-in and interactive-TV subsystem, which is not built yet.
//
// Implemented by: the plug-in and interactive-TV subsystem, not built yet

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
