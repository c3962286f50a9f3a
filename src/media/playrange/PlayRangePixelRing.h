#pragma once

// CPlayRangePixelRing: a play item's ring of play-range frames
// (IPlayRangeRing) over a pixel ring (CPixelRingBuffer): the output that
// renders the range takes empty slots and hands them back full with their
// tag ((field << 16) | frame); the editing host takes the full slots in the
// order they were filled, reads their pixels and tag, and gives them back
// empty. CPlayRangeRingMaker makes one for each play item that asks
// (IPlayRangeRingFactory), installed by the application at start-up.
//
// The slots are the ring's own memory; the ring's lock guards its queues,
// so the output's play thread and the host's thread may use it at once.

#include "media/ipc/PixelRingBuffer.h"
#include "scene/ports/PlayRangeRing.h"

#include <cstdint>
#include <memory>

namespace orvia {

class CPlayRangePixelRing : public IPlayRangeRing
{
public:
    bool Create(int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t mode, int32_t slots) override;
    uint8_t* GetEmpty(uint32_t timeoutMs) override;
    HRESULT PutFull(uint8_t* slot, uint32_t tag, uint32_t timeoutMs) override;

    // The editing host's side: the oldest full slot and its tag, or null
    // when none was filled within the time-out; the slot goes back empty.
    uint8_t* GetFull(uint32_t timeoutMs, uint32_t* tag) override;
    HRESULT PutEmpty(uint8_t* slot) override;
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetSlotCount() const { return m_ring.GetSlotCount(); }
    size_t GetSlotSize() const { return m_ring.GetSlotSize(); }

private:
    // The slot whose pixels start at `slot`; -1 for none.
    int32_t IndexOf(const uint8_t* slot);

    CPixelRingBuffer m_ring;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

class CPlayRangeRingMaker : public IPlayRangeRingFactory
{
public:
    std::unique_ptr<IPlayRangeRing> Make() override;
};

} // namespace orvia
