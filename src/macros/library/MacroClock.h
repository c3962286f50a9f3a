#pragma once

// The macro documents' and the shot box's stamps: milliseconds of the
// process's monotonic clock, 64 bits wide (no wrap), never 0 once the
// program runs, never stored.

#include <chrono>
#include <cstdint>

namespace orvia::macros {

inline uint64_t MacroClockNow()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) + 1;
}

} // namespace orvia::macros
