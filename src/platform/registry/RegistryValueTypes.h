#pragma once

// The registry's value type numbers, as .reg files write them in "hex(n):"
// and hive files store them in their value records.

#include <cstdint>

namespace orvia::registry {

inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;
inline constexpr uint32_t kRegQword = 0xb;

} // namespace orvia::registry
