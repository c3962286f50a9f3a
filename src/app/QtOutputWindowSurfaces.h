#pragma once

// QtOutputWindowSurfaces: the window outputs' on-screen windows as Qt
// top-level widgets (the orvia::IOutputWindowSurfaces service). Each widget
// stays on top, carries the model's title, sits at its place and shows its
// state; it paints the model's last frame upright in its letterboxed picture
// rectangle, the bars beside it in the button face colour, and hands clicks,
// "+" and "-", size changes and closing to the model. All window work runs
// on the user-interface thread; requests from other threads are queued there.

#include "output/ports/OutputWindowSurface.h"

namespace orvia {

class QtOutputWindowSurfaces : public IOutputWindowSurfaces
{
public:
    std::unique_ptr<IOutputWindowSurface> CreateSurface(CVirtualOutputWnd& model) override;
};

} // namespace orvia
