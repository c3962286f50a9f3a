#pragma once

// The rectangle a node covers on a frame buffer's raster after its frame
// was drawn: the window rectangle of its primitive's extents and of every
// descendant's (a group covers its members), through the model-view
// matrix each primitive stored while it was drawn and the projection the
// frame was drawn with (the scene camera's, else the raster's own).

#include <cstdint>

class CNode;
class CWindow2D;

namespace orvia::automation {

// Left, top, right and bottom (exclusive), rows from the top, cut to the
// raster; false when nothing of the node has extents or lies on it.
bool NodeOutputExtent(CNode& node, int32_t width, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                      int32_t* bottom);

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
