#pragma once

// IObjectChangedPanels: the main window's panels that an object an
// automation client changed shows anew (the canvas view's
// UWM_OBJECT_CHANGED): the conditional-transition panel and the hot-spot
// panel, both of the canvas document. A panel that is not made does nothing.
//
// Implemented by: the application (app/OrviaAppStartup.cpp), installed
// at start-up. User-interface thread only.

namespace orvia::views {

class IObjectChangedPanels
{
public:
    virtual ~IObjectChangedPanels() = default;
    virtual void RefreshConditionalTransitions() = 0;
    virtual void RefreshHotSpots() = 0;
};

} // namespace orvia::views
