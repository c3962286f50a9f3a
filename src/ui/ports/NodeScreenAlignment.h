#pragma once

// INodeScreenAlignment: the output's screen alignment of a node, as the XYZ
// page's position alignment asks for it: given the x mode (0 left, 1
// middle, 2 right, 5 unchanged), the y mode (0 top, 1 middle, 2 bottom, 5
// unchanged), a node and a frame, the position that puts the node there
// through the current output's projection.
//
// Waits for the frame buffer's screen alignment (the output subsystem);
// without the service the alignment fails and the page writes nothing.

#include <cstdint>

class CNode;

namespace orvia::ui {

class INodeScreenAlignment
{
public:
    virtual ~INodeScreenAlignment() = default;
    // The aligned position into x and y; false when it cannot be computed.
    virtual bool GetAlignedPosition(int32_t xMode, int32_t yMode, CNode& node, int32_t frame, double& x,
                                    double& y) = 0;
};

} // namespace orvia::ui
