#pragma once

// Counting the pixels in which two frames differ, for the suites that
// compare whole frames of an output with each other.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::test {

// The four-byte pixels among the first `bytes` of `a` and `b` (a trailing
// part of a pixel is not counted) that differ in any byte.
size_t CountDifferingPixels(const uint8_t* a, const uint8_t* b, size_t bytes);
// The same over two frames' pixels, as far as the shorter reaches.
size_t CountDifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

} // namespace orvia::test
