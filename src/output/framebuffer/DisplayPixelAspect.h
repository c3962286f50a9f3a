#pragma once

// UpdateDisplayPixelAspect: the 2D text engine's display pixel aspect from
// an output: square pixels when the output imports graphics one to one,
// else the pixel aspect of its canvas standard (the engine's own default
// for a ratio it cannot use). Run when the current output's standard or
// import option changes.

namespace orvia {

class CFrameBuffer;

void UpdateDisplayPixelAspect(const CFrameBuffer& buffer);

} // namespace orvia
