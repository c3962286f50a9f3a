#pragma once

// The object class ids a registered property or namespace serves. A list
// applies to a class when it holds the class's id or kAnyClass; some steps
// ask for the id itself only.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvia::plugins {

using ClassIdList = std::vector<int32_t>;

// The id that stands for every object class.
constexpr int32_t kAnyClass = -1;

inline bool ListsClass(const ClassIdList& ids, int32_t classId)
{
    return std::find(ids.begin(), ids.end(), classId) != ids.end();
}

inline bool AppliesToClass(const ClassIdList& ids, int32_t classId)
{
    return ListsClass(ids, classId) || ListsClass(ids, kAnyClass);
}

} // namespace orvia::plugins
