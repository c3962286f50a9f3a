#include "events/kinds/DataCommand.h"

namespace {

constexpr int32_t kBitsPerPosition = 8;
constexpr uint32_t kPositionMask = 0xFF;

uint32_t ByteAt(uint32_t packed, int32_t index)
{
    return (packed >> (index * kBitsPerPosition)) & kPositionMask;
}

uint32_t WithByte(uint32_t packed, int32_t index, uint32_t byte)
{
    const int32_t shift = index * kBitsPerPosition;
    return (packed & ~(kPositionMask << shift)) | ((byte & kPositionMask) << shift);
}

// The byte of an empty position.
uint32_t EmptyByte(int32_t index)
{
    return index == 0 ? kPositionMask : 0;
}

} // namespace

bool DataCommand::GetAt(int32_t index, int32_t& id) const
{
    if (index < 0 || index >= kPositions) {
        return false;
    }
    const uint32_t byte = ByteAt(m_packed, index);
    if (index == 0) {
        const auto first = static_cast<int8_t>(byte);
        if (first < 0) {
            return false;
        }
        id = first;
        return true;
    }
    if (byte == 0) {
        return false;
    }
    id = static_cast<int32_t>(byte) - 1;
    return true;
}

int32_t DataCommand::GetCount() const
{
    int32_t count = 0;
    int32_t id = 0;
    for (int32_t index = 0; index < kPositions; ++index) {
        count += GetAt(index, id) ? 1 : 0;
    }
    return count;
}

bool DataCommand::SetAt(int32_t index, int32_t id)
{
    if (index < 0 || index >= kPositions || id < 0 || id > kMaxId) {
        return false;
    }
    const auto byte = static_cast<uint32_t>(index == 0 ? id : id + 1);
    m_packed = WithByte(m_packed, index, byte);
    return true;
}

bool DataCommand::RemoveAt(int32_t index)
{
    if (index < 0 || index >= kPositions) {
        return false;
    }
    for (int32_t at = index; at + 1 < kPositions; ++at) {
        int32_t id = 0;
        if (GetAt(at + 1, id)) {
            SetAt(at, id);
        } else {
            m_packed = WithByte(m_packed, at, EmptyByte(at));
        }
    }
    m_packed = WithByte(m_packed, kPositions - 1, EmptyByte(kPositions - 1));
    return true;
}

int32_t DataCommand::Find(int32_t id) const
{
    for (int32_t index = 0; index < kPositions; ++index) {
        int32_t held = 0;
        const bool full = GetAt(index, held);
        if (id == -1 ? !full : (full && held == id)) {
            return index;
        }
    }
    return -1;
}
