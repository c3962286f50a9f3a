#pragma once

// Stores a record into bytes and loads one from bytes, through the archive.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orvia::test {

using RecordBytes = std::vector<uint8_t>;

inline RecordBytes StoreRecord(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return RecordBytes(data.begin(), data.end());
}

inline void LoadRecord(const RecordBytes& bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}

// The offset of the first occurrence of a little-endian word, or -1.
inline long FindWord(const RecordBytes& bytes, uint32_t word)
{
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
        const uint32_t at = bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (static_cast<uint32_t>(bytes[i + 3]) << 24);
        if (at == word)
            return static_cast<long>(i);
    }
    return -1;
}

} // namespace orvia::test
