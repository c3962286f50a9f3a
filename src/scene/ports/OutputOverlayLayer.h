#pragma once

// IOutputOverlayLayer: an output with an overlay layer drawn over its scenes
// (a layer object of its own). The scene asks it to refresh the layer after
// every bookkeeping render pass, so that the layer follows the frame just
// drawn. A frame buffer with such a layer derives from it beside
// ISceneOutput; the scene finds it with dynamic_cast and does nothing on an
// output without the role.

namespace orvia {

class IOutputOverlayLayer
{
public:
    virtual ~IOutputOverlayLayer() = default;
    // Refreshes the layer; false when the output has no layer object now.
    virtual bool RefreshOverlayLayer() = 0;
};

} // namespace orvia
