#pragma once

// IOutputWindowSurface: the on-screen window that shows a window output's
// picture. CVirtualOutputWnd is its model (the frames pushed into it, the
// letterboxed picture, its title, place and shown state); a surface follows
// the model and hands the operator's clicks, keys, size changes and closing
// back to it. The application makes the surfaces (IOutputWindowSurfaces,
// a service); without it (headless) the model stands alone and still takes
// every frame.
//
// A surface is made, refreshed and deleted from any thread (the display
// thread makes a closed window again when it draws); it does its window
// work on the user-interface thread.

#include <memory>

namespace orvia {

class CVirtualOutputWnd;

class IOutputWindowSurface
{
public:
    virtual ~IOutputWindowSurface() = default;
    // The model changed (a frame, the title, the place or the shown state):
    // the window follows it.
    virtual void Refresh() = 0;
};

class IOutputWindowSurfaces
{
public:
    virtual ~IOutputWindowSurfaces() = default;
    // The window of `model`, which outlives the surface.
    virtual std::unique_ptr<IOutputWindowSurface> CreateSurface(CVirtualOutputWnd& model) = 0;
};

} // namespace orvia
