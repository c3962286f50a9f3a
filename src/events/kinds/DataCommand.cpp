#include "events/kinds/DataCommand.h"

namespace {

constexpr int32_t kBitsPerPosition = 8;
constexpr uint32_t kPositionMask = 0xFF;

uint32_t ByteAt(uint32_t packed, int32_t index)
{
    return (packed >> (index * kBitsPerPosition)) & kPositionMask;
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
