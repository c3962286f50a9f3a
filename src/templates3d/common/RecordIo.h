#pragma once

// Small readers and writers that the 3D text records share: a value read
// whole, raw bytes read whole (a short record throws endOfFile), bytes
// skipped, and the logical font as its 60 stored bytes.

#include "core/types/FontRecords.h"
#include "platform/archive/Archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orvia::record {

template <class T>
T Read(CArchive& ar)
{
    T value{};
    ar >> value;
    return value;
}

inline void ReadBytes(CArchive& ar, void* target, std::size_t count)
{
    if (ar.Read(target, count) != count)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

inline void Skip(CArchive& ar, uint32_t bytes)
{
    char buffer[256];
    while (bytes > 0) {
        const uint32_t step = std::min<uint32_t>(bytes, sizeof(buffer));
        ReadBytes(ar, buffer, step);
        bytes -= step;
    }
}

inline void StoreLogFont(CArchive& ar, const LogFontA& font)
{
    ar << font.lfHeight << font.lfWidth << font.lfEscapement << font.lfOrientation << font.lfWeight;
    ar << font.lfItalic << font.lfUnderline << font.lfStrikeOut << font.lfCharSet << font.lfOutPrecision
       << font.lfClipPrecision << font.lfQuality << font.lfPitchAndFamily;
    ar.Write(font.lfFaceName, sizeof(font.lfFaceName));
}

inline LogFontA LoadLogFont(CArchive& ar)
{
    LogFontA font;
    ar >> font.lfHeight >> font.lfWidth >> font.lfEscapement >> font.lfOrientation >> font.lfWeight;
    ar >> font.lfItalic >> font.lfUnderline >> font.lfStrikeOut >> font.lfCharSet >> font.lfOutPrecision
        >> font.lfClipPrecision >> font.lfQuality >> font.lfPitchAndFamily;
    ReadBytes(ar, font.lfFaceName, sizeof(font.lfFaceName));
    font.lfFaceName[sizeof(font.lfFaceName) - 1] = '\0';
    return font;
}

} // namespace orvia::record
