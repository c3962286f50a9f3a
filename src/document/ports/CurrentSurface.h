#pragma once

// ICurrentSurface: the surface index selected on the active property bar's
// page, which the attribute undo events read and write their values on. A
// service; without one the surface is 0.
//
// Implemented by: CSurfacePropPage (ui/properties), installed by the
// application while the properties window lives.

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class ICurrentSurface
{
public:
    virtual ~ICurrentSurface() = default;
    virtual int32_t GetCurrentSurface() const = 0;
};

} // namespace orvia
