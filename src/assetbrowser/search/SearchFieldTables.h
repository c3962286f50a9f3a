#pragma once

// The searchable fields of each asset kind: the row label, the column name
// the query builder writes and how its values match. Each table ends with
// an entry whose column is "XXX".

#include "assetdb/SearchCriteria.h"

#include <cstdint>

namespace orvia::assetbrowser {

struct FieldDescriptor
{
    const char* label;
    const char* column;
    assetdb::CriteriaFieldType type;
};

inline constexpr const char* kFieldTableEnd = "XXX";

const FieldDescriptor* FontSearchFields();
const FieldDescriptor* MessageSearchFields();
const FieldDescriptor* QueltaSearchFields();

// The fields of a table before its end entry.
int32_t SearchFieldCount(const FieldDescriptor* table);

} // namespace orvia::assetbrowser
