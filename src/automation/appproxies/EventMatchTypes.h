#pragma once

// The match types of an external activation's two patterns, as scripts see
// them: MTExact 0, MTBegins 1, MTEnds 2, MTContains 3. The script host
// publishes each name as a constant of its value.

#include "platform/dispatch/Variant.h"

#include <cstdint>
#include <optional>

namespace orvia::automation {

inline constexpr int32_t kMatchExact = 0;
inline constexpr int32_t kMatchBegins = 1;
inline constexpr int32_t kMatchEnds = 2;
inline constexpr int32_t kMatchContains = 3;

// "MTExact" ... "MTContains"; null for any other value.
const char* MatchTypeName(int32_t type);
// The match type a script's value gives: a text beginning (in any case)
// with "exact", "begins", "ends" or "contains", or a number 0 to 3
// (references followed); nothing for VT_EMPTY, VT_ERROR, any other text or
// number. A value that is neither a text nor convertible to a number
// raises the dispatch layer's conversion error.
std::optional<int32_t> ParseMatchType(const Variant& value);

} // namespace orvia::automation
