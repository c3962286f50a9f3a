#pragma once

// IOutputGpiManager: the GPI manager the board search makes at start-up
// (with the count of hardware outputs it serves), once, beside the main
// window; it stays hidden. The GPI subsystem implements it and installs it
// as a service; without it the search reports that GPI could not start and
// goes on. User-interface thread only.
//
// Implemented by: the GPI subsystem, not built yet

#include <cstdint>

namespace orvia {

class IOutputGpiManager
{
public:
    virtual ~IOutputGpiManager() = default;
    // Whether the manager exists already.
    virtual bool Exists() const = 0;
    // Makes it for `deviceCount` hardware outputs; false when it could not start.
    virtual bool Create(int32_t deviceCount) = 0;
};

} // namespace orvia
