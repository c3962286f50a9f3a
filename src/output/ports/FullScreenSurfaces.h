#pragma once

// IFullScreenSurfaces: the on-screen windows of the GPU outputs: frameless,
// full screen on the output's monitor, drawn with OpenGL and swapped at the
// swap interval the window model asks for (1 while a play runs: each frame
// on a vertical sync; 0 after). The application makes them; without the
// service (headless) the model stands alone and still takes every frame.

#include "output/ports/OutputWindowSurface.h"

namespace orvia {

class IFullScreenSurfaces
{
public:
    virtual ~IFullScreenSurfaces() = default;
    // The window of `model`, which outlives the surface, over the model's
    // screen rectangle.
    virtual std::unique_ptr<IOutputWindowSurface> CreateFullScreenSurface(CVirtualOutputWnd& model) = 0;
};

} // namespace orvia
