#pragma once

// QtFullScreenSurfaces: the GPU outputs' windows as frameless Qt OpenGL
// windows (the orvia::IFullScreenSurfaces service), each over its model's
// screen rectangle and above other windows. A window draws the model's last
// frame upright over the whole window and swaps at the model's swap interval
// (1 while the output plays: a frame per vertical sync; 0 after), set on the
// window's context through EGL or GLX, whichever the platform uses. All
// window work runs on the user-interface thread; requests from other threads
// are queued there.

#include "output/ports/FullScreenSurfaces.h"

namespace orvia {

class QtFullScreenSurfaces : public IFullScreenSurfaces
{
public:
    std::unique_ptr<IOutputWindowSurface> CreateFullScreenSurface(CVirtualOutputWnd& model) override;
};

} // namespace orvia
