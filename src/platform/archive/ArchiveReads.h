#pragma once

// The stored conventions of the records that archives carry, each read in
// one place. Plain values are little-endian as the archive stores them.
// Booleans come in several stored forms, and each record keeps the form it
// was written with, so each has its own name here:
//
//   ReadDwordFlagIsOne    a DWORD that means true only when it is exactly 1
//   ReadDwordFlagNonZero  a DWORD that means true when it is not 0
//   ReadLongFlagPositive  a signed DWORD that means true when above 0
//   ReadStrictByteFlag    a byte that must be 0 or 1; any other value is a
//                         damaged record (CArchiveException genericException)
//
// A read past the end of the archive raises CArchiveException endOfFile, as
// every archive read does.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>

namespace orvia::archive {

// One stored value of type T, read as the archive stores it.
template <class T>
T ReadValue(CArchive& ar)
{
    T value{};
    ar >> value;
    return value;
}

inline uint8_t ReadByte(CArchive& ar) { return ReadValue<uint8_t>(ar); }
inline uint32_t ReadDword(CArchive& ar) { return ReadValue<uint32_t>(ar); }
inline int32_t ReadLong(CArchive& ar) { return ReadValue<int32_t>(ar); }
inline double ReadDouble(CArchive& ar) { return ReadValue<double>(ar); }

inline bool ReadDwordFlagIsOne(CArchive& ar)
{
    return ReadDword(ar) == 1;
}

inline bool ReadDwordFlagNonZero(CArchive& ar)
{
    return ReadDword(ar) != 0;
}

inline bool ReadLongFlagPositive(CArchive& ar)
{
    return ReadLong(ar) > 0;
}

inline bool ReadStrictByteFlag(CArchive& ar)
{
    const uint8_t flag = ReadByte(ar);
    if (flag > 1)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return flag == 1;
}

// Reads exactly `size` bytes; a short read raises endOfFile.
inline void ReadExactly(CArchive& ar, void* buffer, size_t size)
{
    if (ar.Read(buffer, size) != size)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

} // namespace orvia::archive
