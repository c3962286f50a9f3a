#pragma once

// IOverlayLayer: the touch overlay layer of an output, drawn over its
// scenes. The touch subsystem creates it for a frame buffer (from the
// description of the touch device) and hands it to the frame buffer, which
// owns it from then on (CFrameBuffer::SetOverlayLayer). The scenes on the
// output ask the frame buffer to refresh the layer after every bookkeeping
// render pass, which the frame buffer passes on to the layer's object.
//
// Called on the thread that draws the output.
//
// Implemented by: the touch subsystem, not built yet

#include <cstdint>
#include <memory>

namespace orvia {

class IOverlayLayer
{
public:
    virtual ~IOverlayLayer() = default;
    // Refreshes the layer's object so that it follows the frame just drawn;
    // false when the layer has no object now (no device attached).
    virtual bool RefreshLayerObject() = 0;
    // The play of the output: output begins, each frame begins (before its
    // passes), output ends. A layer that draws nothing of its own around a
    // play keeps these as they are.
    enum class OutputEvent
    {
        OutputBegins,
        FrameBegins,
        OutputEnds
    };
    virtual void OnOutputEvent(OutputEvent event) { (void)event; }
};

// IOverlayLayerFactory: the touch subsystem's maker of overlay layers, a
// service. An output that has one from its start (the virtual output) asks
// it when it is made; without the service (or a null answer) the output has
// no overlay layer.
class IOverlayLayerFactory
{
public:
    virtual ~IOverlayLayerFactory() = default;
    virtual std::unique_ptr<IOverlayLayer> CreateOverlayLayer(int32_t frameBuffer) = 0;
};

} // namespace orvia
