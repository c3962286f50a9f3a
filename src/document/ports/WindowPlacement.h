#pragma once

// IWindowPlacement: what the document's window placer asks of the canvas
// view that runs a placement: put one text window at the size (or place)
// the two values give, as the view measures windows. The canvas view hands
// itself to each placement it runs (Make Same Width: the reference window's
// width and height in view pixels).
//
// Implemented by: the canvas view (CMfcglView::PlaceWindow, views/MfcglViewTextCommands.cpp)

class CNode;

namespace orvia {

class IWindowPlacement
{
public:
    virtual ~IWindowPlacement() = default;
    // True when the window changed.
    virtual bool PlaceWindow(CNode* node, double first, double second) = 0;
};

} // namespace orvia
