#include "support/PixelCompare.h"

#include "support/UninstrumentedLoop.h"

#include <algorithm>
#include <cstring>

namespace orvia::test {

// The suites compare every pixel of hundreds of frames: the loop reads only
// the bytes its caller gives, so it is left out of the sanitizers'
// instrumentation and compares a pixel as one word.
ORVIA_UNINSTRUMENTED_LOOP size_t CountDifferingPixels(const uint8_t* a, const uint8_t* b, size_t bytes)
{
    const size_t pixels = bytes / 4;
    size_t differing = 0;
    ORVIA_VECTORIZED_LOOP
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t left = 0;
        uint32_t right = 0;
        std::memcpy(&left, a + i * 4, sizeof left);
        std::memcpy(&right, b + i * 4, sizeof right);
        differing += left != right ? 1 : 0;
    }
    return differing;
}

size_t CountDifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    return CountDifferingPixels(a.data(), b.data(), std::min(a.size(), b.size()));
}

} // namespace orvia::test
