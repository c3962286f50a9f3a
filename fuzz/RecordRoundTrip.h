// Reading and storing one object's archive record in memory, for the record
// fuzz targets: a refusal is noted with its reason, and a record that was
// read but does not store again is a finding.
#pragma once

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orvia::fuzz {

// Loads `object` from `bytes`; false (noted) when the record is refused.
template <class T>
bool ReadRecord(T& object, std::span<const uint8_t> bytes)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        ar.Abort();
        return true;
    } catch (const CArchiveException& e) {
        Note("record refused: %s", e.what());
    } catch (const CFileException& e) {
        Note("record refused by the file: %s", e.what());
    }
    return false;
}

// The bytes `object` stores; an archive error fails the run.
template <class T>
std::vector<uint8_t> StoreRecord(T& object)
{
    try {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
        const std::span<const uint8_t> bytes = file.GetData();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    } catch (const CArchiveException& e) {
        Fail("a read record does not store: %s", e.what());
    }
    return {};
}

// Reads `stored` into a fresh object from `make` and stores it again, twice
// over: each must read back, and the second store must give the bytes of
// the first (a record may take one store to settle).
template <class Make>
void CheckStoredRecordSettles(std::vector<uint8_t> stored, Make make)
{
    for (int generation = 0; generation < 2; ++generation) {
        auto again = make();
        if (!ReadRecord(*again, stored))
            Fail("a stored record does not read again");
        std::vector<uint8_t> next = StoreRecord(*again);
        if (generation > 0 && next != stored)
            Fail("a stored record reads back to other bytes");
        stored = std::move(next);
    }
}

} // namespace orvia::fuzz
