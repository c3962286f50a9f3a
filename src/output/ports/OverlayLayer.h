#pragma once

// IOverlayLayer: the touch overlay layer of an output, drawn over its
// scenes. The touch subsystem creates it for a frame buffer (from the
// description of the touch device) and hands it to the frame buffer, which
// owns it from then on (CFrameBuffer::SetOverlayLayer). The scenes on the
// output ask the frame buffer to refresh the layer after every bookkeeping
// render pass, which the frame buffer passes on to the layer's object.
//
// Called on the thread that draws the output.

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

} // namespace orvia
