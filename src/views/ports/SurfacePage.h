#pragma once

// ISurfacePage: the active property bar's surface page: a pick on a 3D
// model, a 3D character or a plug-in object selects the surface under the
// mouse there, unless the page is locked.
//
// A service; without it (no property bar with a surface page) picks select
// no surface.
//
// Implemented by: CSurfacePropPage (ui/properties), installed by the
// application while the properties window lives.

#include <cstdint>

namespace orvia::views {

class ISurfacePage
{
public:
    virtual ~ISurfacePage() = default;
    virtual bool IsLocked() const = 0;
    // The surface number (from 1) the page shows.
    virtual void SetCurrentSurface(int32_t surface) = 0;
    // The texture channel (from 0) the page shows.
    virtual int32_t CurrentChannel() const = 0;
};

} // namespace orvia::views
