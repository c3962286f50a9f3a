#pragma once

// CCurrentOutputAlignment: the XYZ page's screen alignment of a node
// (orvia::ui::INodeScreenAlignment) through the canvas document's current
// frame buffer: the buffer computes the position under its current view
// angle (CFrameBuffer::AlignToScreen). Without a document or a buffer the
// alignment fails. Installed at start-up. User-interface thread.

#include "ui/ports/NodeScreenAlignment.h"

class CCurrentOutputAlignment : public orvia::ui::INodeScreenAlignment
{
public:
    bool GetAlignedPosition(int32_t xMode, int32_t yMode, CNode& node, int32_t frame, double& x, double& y) override;
};
