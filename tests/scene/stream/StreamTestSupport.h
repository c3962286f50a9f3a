#pragma once

// Helpers of the stored-record tests: byte vectors in and out of archives,
// little-endian patching, and the cause of an archive exception.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace orvia::test::stream {

using Bytes = std::vector<uint8_t>;

// What `store` writes into a storing archive.
inline Bytes Store(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

// Runs `load` over the bytes; the archive's exception cause, or -1 when it loads.
inline int Load(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

inline void Put32(Bytes& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void Append32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace orvia::test::stream
