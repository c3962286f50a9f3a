#pragma once

// IDataCommandTarget: the primitive of a data-driven object as data-command
// events reach it. A data-command event fires by handing its packed command
// word and repeat interval to its node's primitive; the application's
// playback-event host asks the primitive for this role. A primitive without
// it takes no data commands (the event's fire answers false).
//
// Implemented by: the data-driven object's primitive
// (src/objects2d/data/DataObjectPrimitive.h).

#include <QString>

#include <cstdint>

namespace orvia::events {

class IDataCommandTarget
{
public:
    virtual ~IDataCommandTarget() = default;
    // Sends the packed commands (up to four, DataCommand's form) to the data
    // provider, repeated every `repeatFrames` frames (0: once). Negative on
    // failure.
    virtual int32_t ExecuteCommand(uint32_t commands, int32_t repeatFrames) = 0;
    // The provider's name of command `id`; empty when it has none.
    virtual QString GetCommandName(int32_t id) const = 0;
};

} // namespace orvia::events
