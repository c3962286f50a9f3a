#include "effects/paths/PathByteWriter.h"

#include "effects/paths/PathCodes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

int32_t CPathByteWriter::Write(const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        if (m_blocks.empty() || m_blocks.back().free == 0) {
            try {
                m_blocks.emplace_back();
            } catch (const std::bad_alloc&) {
                return orvia::paths::PATH_E_OUTOFMEMORY;
            }
        }
        Block& block = m_blocks.back();
        const size_t used = kBlockSize - block.free;
        const size_t take = std::min(count, block.free);
        std::memcpy(block.bytes.data() + used, bytes, take);
        block.free -= take;
        bytes += take;
        count -= take;
        m_size += take;
    }
    return 0;
}

int32_t CPathByteWriter::WriteUInt32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(bytes, sizeof bytes);
}

int32_t CPathByteWriter::WriteFloat(float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return WriteUInt32(word);
}

int32_t CPathByteWriter::ToVariant()
{
    if (!m_target || m_size == 0) {
        return 0;
    }
    *m_target = orvia::Variant();
    std::vector<orvia::Variant> elements;
    try {
        elements.reserve(m_size);
    } catch (const std::bad_alloc&) {
        return orvia::paths::PATH_E_OUTOFMEMORY;
    }
    for (const Block& block : m_blocks) {
        const size_t used = kBlockSize - block.free;
        for (size_t i = 0; i < used; ++i) {
            elements.push_back(orvia::Variant::FromUI1(block.bytes[i]));
        }
    }
    *m_target = orvia::Variant::FromTypedArray(orvia::VT_UI1, std::move(elements));
    m_blocks.clear();
    m_size = 0;
    m_target = nullptr;
    return 0;
}
