#include "media/ipc/FastMemCopy.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace orvia {

namespace {

// Below this a streaming copy costs more than it saves.
constexpr size_t kStreamingThreshold = 64;
constexpr size_t kBlock = 64;
constexpr size_t kVectorBytes = 16;
// How far ahead of the block being copied the source is prefetched.
constexpr size_t kPrefetchAhead = 320;

void CopyBlocksStreaming(uint8_t* to, const uint8_t* from, size_t blocks)
{
    for (size_t i = 0; i < blocks; ++i) {
        _mm_prefetch(reinterpret_cast<const char*>(from + kPrefetchAhead), _MM_HINT_NTA);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + kVectorBytes));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * kVectorBytes));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * kVectorBytes));
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + kVectorBytes), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + 2 * kVectorBytes), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + 3 * kVectorBytes), d);
        to += kBlock;
        from += kBlock;
    }
    // The streamed stores become visible to other threads before anything
    // this thread writes next (the slot's "full" mark).
    _mm_sfence();
}

} // namespace

void FastMemCopy(void* destination, const void* source, size_t bytes)
{
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    if (bytes < kStreamingThreshold) {
        if (bytes > 0)
            std::memcpy(to, from, bytes);
        return;
    }
    // Streaming stores need 16-byte aligned destinations.
    const size_t misalignment = reinterpret_cast<uintptr_t>(to) % kVectorBytes;
    const size_t lead = misalignment == 0 ? 0 : kVectorBytes - misalignment;
    std::memcpy(to, from, lead);
    to += lead;
    from += lead;
    bytes -= lead;
    const size_t blocks = bytes / kBlock;
    // The prefetch ahead reads at most kPrefetchAhead past the block; a
    // prefetch never faults, so the end of the source needs no care.
    CopyBlocksStreaming(to, from, blocks);
    const size_t done = blocks * kBlock;
    std::memcpy(to + done, from + done, bytes - done);
}

} // namespace orvia
