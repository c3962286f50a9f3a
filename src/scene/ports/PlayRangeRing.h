#pragma once

// IPlayRangeRing: the ring of frame slots a play item keeps for the frames
// of its play range. An output that renders the range (the editing-system
// plug-in mode) fills its empty slots and hands them back full; the editing
// host empties them. The media side implements it over its ring buffer and
// installs IPlayRangeRingFactory as a service; without a factory a play item
// has no ring.
//
// Implemented by: the media subsystem (media/playrange/PlayRangePixelRing.h)

#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

namespace orvia {

class IPlayRangeRing
{
public:
    virtual ~IPlayRangeRing() = default;
    // (Re)creates the ring's buffers: frames of width x height pixels of
    // `bytesPerPixel` bytes, with the ring's mode word and its slot count.
    // False when they cannot be made.
    virtual bool Create(int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t mode, int32_t slots) = 0;
    // An empty slot (width x height RGBA pixels), or null when none came free
    // within the time-out.
    virtual uint8_t* GetEmpty(uint32_t timeoutMs) = 0;
    // Hands a filled slot back with its tag ((field << 16) | (frame & 0xFFFF));
    // E_ABORT while the host cannot take it yet.
    virtual HRESULT PutFull(uint8_t* slot, uint32_t tag, uint32_t timeoutMs) = 0;

    // The host's side: the oldest full slot and its tag, or null when none
    // was filled within the time-out; PutEmpty gives a slot back empty.
    virtual uint8_t* GetFull(uint32_t timeoutMs, uint32_t* tag)
    {
        (void)timeoutMs;
        (void)tag;
        return nullptr;
    }
    virtual HRESULT PutEmpty(uint8_t* slot)
    {
        (void)slot;
        return E_INVALIDARG;
    }
    // The frame size of the last Create that succeeded (0 before one).
    virtual int32_t GetWidth() const { return 0; }
    virtual int32_t GetHeight() const { return 0; }
};

class IPlayRangeRingFactory
{
public:
    virtual ~IPlayRangeRingFactory() = default;
    virtual std::unique_ptr<IPlayRangeRing> Make() = 0;
};

} // namespace orvia
