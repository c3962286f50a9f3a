#pragma once

// Where a text window and its rows and fields lie on a frame buffer's
// raster after the frame was drawn: placed in the box the window was drawn
// in (the scissor of its last draw). The rectangle of any other node on
// the raster is DrawnNodeRect's (automation/nodeproxy/NodeScreenRect.h).

#include <cstdint>

class CWindow2D;

namespace orvia::automation {

// A rectangle in a text window's own placement (left, top, right, bottom
// exclusive, in the units of its window rectangle) where the window was
// drawn on a raster `height` high: its box there (the scissor of its last
// draw), the rectangle moved and scaled from the window rectangle into it.
// False when the window was not drawn or has no size.
bool WindowRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom);
// The same for a rectangle of one of the window's rows or fields, in canvas
// pixels (window units times the window's view scales from its canvas
// origin).
bool FieldRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom);

} // namespace orvia::automation
