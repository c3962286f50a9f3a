#pragma once

// A picture drawn once at start-up on an output's drawing context, as a
// play draws a message's picture, into the target bound now: a software
// renderer compiles the drawing of each new combination of state (the
// texture's filtering, the blending, the colour's modulation) on its first
// use, about 10 to 15 ms that the first read of a message with a picture
// would otherwise pay between its read key and its first frame. The
// picture, 4 x 4 transparent pixels, is loaded from a file in a temporary
// folder as a message's is, and removed with it.

namespace orvia {

class CFrameBuffer;

// False when the picture could not be written, loaded or drawn.
bool DrawWarmUpPicture(CFrameBuffer& buffer);

} // namespace orvia
