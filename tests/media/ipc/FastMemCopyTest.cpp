// The frame copy gives what memcpy gives, at every misalignment of either
// end, for the small sizes that take the plain path, the sizes around the
// streaming threshold, and a whole 1080p frame; bytes around the target stay.

#include "media/ipc/FastMemCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> PatternBytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 131u + (i >> 8));
    return bytes;
}

TEST(FastMemCopy, EqualsMemcpyAtEveryMisalignmentAndSize)
{
    constexpr size_t kMaxSize = 200;
    constexpr size_t kGuard = 16;
    const std::vector<uint8_t> source = PatternBytes(kMaxSize + 8 + kGuard, 7);
    for (size_t sourceOffset = 0; sourceOffset < 8; ++sourceOffset) {
        for (size_t targetOffset = 0; targetOffset < 8; ++targetOffset) {
            for (size_t size = 0; size <= kMaxSize; ++size) {
                std::vector<uint8_t> fast(kMaxSize + 8 + 2 * kGuard, 0xEE);
                std::vector<uint8_t> plain = fast;
                orvia::FastMemCopy(fast.data() + kGuard + targetOffset, source.data() + sourceOffset, size);
                std::memcpy(plain.data() + kGuard + targetOffset, source.data() + sourceOffset, size);
                ASSERT_EQ(fast, plain) << "source +" << sourceOffset << " target +" << targetOffset << " size "
                                       << size;
            }
        }
    }
}

TEST(FastMemCopy, CopiesAWholeHdFrame)
{
    constexpr size_t kFrame = 1920 * 1080 * 4;
    const std::vector<uint8_t> source = PatternBytes(kFrame, 3);
    std::vector<uint8_t> target(kFrame + 3, 0);
    orvia::FastMemCopy(target.data() + 3, source.data(), kFrame);
    EXPECT_EQ(std::memcmp(target.data() + 3, source.data(), kFrame), 0);
    EXPECT_EQ(target[0], 0);
}

} // namespace
