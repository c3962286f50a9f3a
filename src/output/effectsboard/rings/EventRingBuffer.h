#pragma once

// CEventRingBuffer: the ring of the pipeline's frame notifications, each
// record a frame number and an event code. Single-full.

#include "media/ipc/RingBuffer.h"

#include <cstdint>
#include <vector>

namespace orvia {

struct CEventBuffer
{
    int32_t slot = -1;
    int32_t frame = -1;
    int32_t code = 0;
};

class CEventRingBuffer : public CRingBuffer
{
public:
    // False for 0 records; a ring of that size already made is emptied and reused.
    bool Create(int32_t count, uint32_t flags);
    CEventBuffer* GetBuffer(int32_t slot);
    void Destroy() override;
    void Reset() override;

private:
    std::vector<CEventBuffer> m_records;
};

} // namespace orvia
