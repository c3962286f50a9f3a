#pragma once

// The size a benchmark runs at. scripts/bench-smoke sets ORVIA_BENCH_SMOKE=1:
// a smoke run checks that every benchmark still starts, runs its code path
// and ends without a fault, and a benchmark whose full size takes tens of
// seconds (a day of crawl fields, 600 frames at 1080p, 100 000 nodes) then
// runs the same code over a smaller size. Its figures are not measurements
// either way in that run; measured runs leave the variable unset and get the
// full size.

#include <cstdlib>
#include <cstring>

namespace orvia::bench {

// True when the program runs as a smoke run.
inline bool IsSmokeRun()
{
    const char* value = std::getenv("ORVIA_BENCH_SMOKE");
    return value && *value && std::strcmp(value, "0") != 0;
}

// `full` in a measured run, `smoke` in a smoke run.
template <typename T>
T SmokeOr(T full, T smoke)
{
    return IsSmokeRun() ? smoke : full;
}

} // namespace orvia::bench
