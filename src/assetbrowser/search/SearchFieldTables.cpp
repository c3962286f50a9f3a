#include "assetbrowser/search/SearchFieldTables.h"

#include <QString>

namespace orvia::assetbrowser {

namespace {

using FieldType = assetdb::CriteriaFieldType;

constexpr FieldDescriptor kFontSearchFieldTable[] = {
    {"&Style Name:", "StyleName", FieldType::Text},
    {"&Type Face:", "Typeface", FieldType::Text},
    {"&Comments:", "Comments", FieldType::Words},
    {"&Keywords:", "Keywords", FieldType::Keywords},
    {"&Height:", "Height", FieldType::Number},
    {"&Edge Type:", "Edge", FieldType::Text},
    {"&Last Modified:", "LastModified", FieldType::Date},
    {"", kFieldTableEnd, FieldType::Text},
};

constexpr FieldDescriptor kMessageSearchFieldTable[] = {
    {"&Author:", "Author", FieldType::Text},
    {"&Title:", "Title", FieldType::Text},
    {"&Comments:", "Comments", FieldType::Words},
    {"&Keywords:", "Keywords", FieldType::Keywords},
    {"&Subject:", "Subject", FieldType::Text},
    {"&Last Modified:", "LastModified", FieldType::Date},
    {"", kFieldTableEnd, FieldType::Text},
};

constexpr FieldDescriptor kQueltaSearchFieldTable[] = {
    {"Still ID:", "[StillID]", FieldType::Number},
    {"Description:", "[Desc]", FieldType::Text},
    {"Field 1:", "[Fld1]", FieldType::Text},
    {"Field 2:", "[Fld2]", FieldType::Text},
    {"Field 3:", "[Fld3]", FieldType::Text},
    {"Field 4:", "[Fld4]", FieldType::Text},
    {"Field 5:", "[Fld5]", FieldType::Text},
    {"Field 6:", "[Fld6]", FieldType::Text},
    {"Field 7:", "[Fld7]", FieldType::Text},
    {"Field 8:", "[Fld8]", FieldType::Text},
    {"Last Modified:", "[CRDate]", FieldType::Date},
    {"", kFieldTableEnd, FieldType::Text},
};

} // namespace

const FieldDescriptor* FontSearchFields()
{
    return kFontSearchFieldTable;
}

const FieldDescriptor* MessageSearchFields()
{
    return kMessageSearchFieldTable;
}

const FieldDescriptor* QueltaSearchFields()
{
    return kQueltaSearchFieldTable;
}

int32_t SearchFieldCount(const FieldDescriptor* table)
{
    int32_t count = 0;
    while (table && QLatin1String(table[count].column) != QLatin1String(kFieldTableEnd))
        ++count;
    return count;
}

} // namespace orvia::assetbrowser
