#pragma once

// IWindowEdges: what the document's window aligners ask of the canvas view
// that runs an alignment: where a text window's far edge lies, measured
// through the view's projection, as a value of the window's position
// attribute. The canvas view hands one to each alignment it runs.
//
// Implemented by: the canvas view (views/MfcglViewTextCommands.cpp)

class CNode;

namespace orvia {

class IWindowEdges
{
public:
    virtual ~IWindowEdges() = default;
    // `far`: the Y value at which the window's top edge lies; `current`:
    // the window's Y. False when the window cannot be measured.
    virtual bool GetWindowVerticalEdges(CNode* node, double* far, double* current) = 0;
    // `far`: the X value that would put the window's right edge where its
    // X is now; `current`: the window's X. False when it cannot be measured.
    virtual bool GetWindowHorizontalEdges(CNode* node, double* far, double* current) = 0;
};

} // namespace orvia
