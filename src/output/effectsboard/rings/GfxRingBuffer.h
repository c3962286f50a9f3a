#pragma once

// CGfxRingBuffer: the ring of the board's graphics framestores. For n
// framestores it has 2n slots, each a picture's place on the board: slot i
// is framestore i mod n, at line 0 for the first n slots and at the
// picture's height + 2 for the others, so each framestore holds two
// pictures. Single-full: the display stage runs one slot behind at most.
// The slot on air is kept out of the empty queue, so no stage writes into
// the framestore being shown.

#include "media/ipc/RingBuffer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia {

// A picture's place on the board.
struct GfxFramestoreAddress
{
    uint8_t channel = 0;
    uint8_t framestore = 0;
    uint16_t firstLine = 0;
};

struct CGfxBuffer
{
    GfxFramestoreAddress address;
    int32_t frame = -1;
    int32_t slot = -1;
};

class CGfxRingBuffer : public CRingBuffer
{
public:
    // Clears one framestore place on the board (the renderer's).
    using Clearer = std::function<HRESULT(const CGfxBuffer& buffer)>;

    explicit CGfxRingBuffer(Clearer clearer = {}) : m_clearer(std::move(clearer)) {}

    // False for a standard without a height or no framestores; a ring of
    // that size already made is emptied and reused.
    bool Create(int32_t standard, uint32_t flags, int32_t framestores);
    // Every record takes the address's channel; the one at that framestore
    // and line goes on air (out of the empty queue). True.
    bool SelectOnAir(const GfxFramestoreAddress& address);
    CGfxBuffer* GetBuffer(int32_t slot);
    bool SetOnAir(CGfxBuffer* buffer);
    CGfxBuffer* GetOnAir() const { return m_onAir; }
    uint32_t CreationFlags() const { return m_createFlags; }
    // Clears every place but the one on air: the last clear's result.
    HRESULT ClearHidden();
    void Destroy() override;
    void Reset() override;

private:
    Clearer m_clearer;
    std::vector<CGfxBuffer> m_records;
    CGfxBuffer* m_onAir = nullptr;
    uint32_t m_createFlags = 0;
};

} // namespace orvia
