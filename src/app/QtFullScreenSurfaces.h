#pragma once

// QtFullScreenSurfaces: the GPU outputs' windows as frameless Qt OpenGL
// windows (the orvia::IFullScreenSurfaces service), each over its model's
// screen rectangle and above other windows. The output renders on its own
// context like every output and lends each finished frame to its model; a
// window uploads a new frame as a texture straight from where it lies (no
// copy on the processor), draws it upright over the whole window and swaps
// at the model's swap interval (1 while the output plays: a frame per
// vertical sync; 0 after), set on the window's context through EGL or GLX,
// whichever the platform made it with. A left click touches the output
// there, as on its other windows. All window work runs on the
// user-interface thread; requests from other threads are queued there.

#include "output/ports/FullScreenSurfaces.h"

namespace orvia {

class QtFullScreenSurfaces : public IFullScreenSurfaces
{
public:
    std::unique_ptr<IOutputWindowSurface> CreateFullScreenSurface(CVirtualOutputWnd& model) override;
};

} // namespace orvia
