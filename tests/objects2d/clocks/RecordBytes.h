#pragma once

// Storing a record into bytes and loading it back, for the record tests of
// clocks, backgrounds, flipbooks and auto-spacing groups.

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <span>
#include <vector>

namespace orvia::test {

using RecordBytes = std::vector<uint8_t>;

template <class F>
RecordBytes StoreWith(F&& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

template <class F>
void LoadWith(const RecordBytes& bytes, F&& read)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

// Little-endian pieces of expected records.
struct RecordBuilder
{
    RecordBytes bytes;
    template <class T>
    RecordBuilder& Put(T value)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
        return *this;
    }
    RecordBuilder& Double(double value);
    RecordBuilder& Narrow(const std::string& text)
    {
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

inline RecordBuilder& RecordBuilder::Double(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Put(bits);
}

} // namespace orvia::test
