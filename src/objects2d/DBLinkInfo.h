#pragma once

// DBLinkInfo: the data-link record of an image, as CPrimitive::GetDataLink
// and SetDataLink exchange it: data source, table and field (NUL-terminated
// narrow text in fields of 80 characters), record number and option word.
//
// Texts are copied in bounded: a longer text is cut to 79 characters so that
// the field always ends with its terminator.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct DBLinkInfo
{
    static constexpr size_t kTextChars = 80;

    char szDataSource[kTextChars] = {};
    char szTable[kTextChars] = {};
    char szField[kTextChars] = {};
    int32_t nRecord = 1;
    int32_t nOption = 0;

    // Copies `text` into a field, cut to kTextChars - 1 bytes, terminated.
    static void CopyText(char (&field)[kTextChars], const std::string& text)
    {
        const size_t length = std::min(text.size(), kTextChars - 1);
        std::memcpy(field, text.data(), length);
        field[length] = '\0';
    }
    // The text of a field, up to its terminator (or all kTextChars bytes
    // when a caller left none).
    static std::string TextOf(const char (&field)[kTextChars])
    {
        return std::string(field, strnlen(field, kTextChars));
    }
};

namespace orvia {

// The image's own copy of the record (texts of any length, as stored).
struct DBLinkRecord
{
    std::string strDataSource;
    std::string strTable;
    std::string strField;
    int32_t nRecord = 1;
    int32_t nOption = 0;

    void CopyTo(::DBLinkInfo* out) const
    {
        ::DBLinkInfo::CopyText(out->szDataSource, strDataSource);
        ::DBLinkInfo::CopyText(out->szTable, strTable);
        ::DBLinkInfo::CopyText(out->szField, strField);
        out->nRecord = nRecord;
        out->nOption = nOption;
    }
    void CopyFrom(const ::DBLinkInfo& in)
    {
        strDataSource = ::DBLinkInfo::TextOf(in.szDataSource);
        strTable = ::DBLinkInfo::TextOf(in.szTable);
        strField = ::DBLinkInfo::TextOf(in.szField);
        nRecord = in.nRecord;
        nOption = in.nOption;
    }
};

} // namespace orvia
