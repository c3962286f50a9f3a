#pragma once

// The rectangle a node covers on a frame buffer's raster after its frame
// was drawn: the window rectangle of its primitive's extents and of every
// descendant's (a group covers its members), through the model-view
// matrix each primitive stored while it was drawn and the projection the
// frame was drawn with (the scene camera's, else the raster's own).

#include <cstdint>

class CNode;

namespace orvia::automation {

// Left, top, right and bottom (exclusive), rows from the top, cut to the
// raster; false when nothing of the node has extents or lies on it.
bool NodeOutputExtent(CNode& node, int32_t width, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                      int32_t* bottom);

} // namespace orvia::automation
