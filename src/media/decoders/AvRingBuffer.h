#pragma once

// CAvRingBuffer: the decoded frames of a movie, tagged with their frame
// numbers, between a decoder's read-ahead thread and the one fetcher. The
// buffer last handed to the fetcher is its current one: it stays held (the
// read-ahead thread cannot refill it) until the fetcher asks for another
// frame or gives it back (SetCurrent(-1)).

#include "media/ipc/PixelRingBuffer.h"

namespace orvia {

class CAvRingBuffer : public CPixelRingBuffer
{
public:
    // The current buffer goes back to the empty queue; `index` (-1: none)
    // becomes current. S_FALSE when there was nothing to give back.
    HRESULT SetCurrent(int32_t index);
    int32_t GetCurrent() const;
    // The slot holding `frame`: the current one when it does, otherwise the
    // first full one that does, every full slot of another frame before it
    // going back empty. It becomes current; -1 when none holds the frame (the
    // current one is then given back too).
    int32_t GetFrame(int32_t frame);
    // As GetFrame, except that when no full slot holds `frame` the last full
    // one (the newest frame read ahead) becomes current rather than none,
    // every full slot before it going back empty; `exact` says which.
    // -1 (the current one kept) when the full queue is empty.
    int32_t GetFrameOrNewest(int32_t frame, bool& exact);
    // Whether the current slot or a full one holds `frame`; nothing moves.
    bool Holds(int32_t frame);
    void Destroy() override;

private:
    int32_t m_current = -1;
};

} // namespace orvia
