#pragma once

// The result codes of the path data, its stream and the path compiler.
// Success is 0; failures are negative HRESULT-style words, except the plain
// invalid-argument answer 22 that the setters and the compiler give.

#include <cstdint>

namespace orvia::paths {

// Bad or short data in a path data stream.
inline constexpr int32_t PATH_E_BADDATA = static_cast<int32_t>(0xA001F103u);
// An allocation failed, or the stream names a record kind nothing makes.
inline constexpr int32_t PATH_E_OUTOFMEMORY = static_cast<int32_t>(0xA0019101u);
// An argument value outside what the operation takes.
inline constexpr int32_t kPathInvalidArg = 22;
// The path would sample more positions than kMaxPathSamples.
inline constexpr int32_t PATH_E_TOOMANYSAMPLES = static_cast<int32_t>(0xA001F104u);

// The most positions one compiled path holds (at the spacing of 0.1 a path
// of 100,000 units); a path longer than that is cut there and reported.
inline constexpr int32_t kMaxPathSamples = 1'000'000;

} // namespace orvia::paths
