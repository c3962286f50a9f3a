#pragma once

// IPlayRangeRing: the ring of frame slots that an editing host empties while
// an output renders a range of a message into it (the editing-system
// plug-in mode). The host side implements it.

#include "platform/dispatch/HResult.h"

#include <cstdint>

namespace orvia {

class IPlayRangeRing
{
public:
    virtual ~IPlayRangeRing() = default;
    // An empty slot (width x height RGBA pixels), or null when none came free
    // within the time-out.
    virtual uint8_t* GetEmpty(uint32_t timeoutMs) = 0;
    // Hands a filled slot back with its tag ((field << 16) | (frame & 0xFFFF));
    // E_ABORT while the host cannot take it yet.
    virtual HRESULT PutFull(uint8_t* slot, uint32_t tag, uint32_t timeoutMs) = 0;
};

} // namespace orvia
