#pragma once

// ITransportBar: the transport bar of the canvas frame as the outputs' frame
// clocks reach it: the frame a clock stands at, for the bar's frame counter.
// Any thread may call it; the bar shows the frame on its own thread later.
// The bar installs itself as the service while it lives; without one a
// clock posts nothing.
//
// Implemented by: the canvas frame's transport bar (ui/TransportBar)

#include <cstdint>

namespace orvia {

class ITransportBar
{
public:
    virtual ~ITransportBar() = default;
    virtual void PostFrame(int32_t frame) = 0;
};

} // namespace orvia
