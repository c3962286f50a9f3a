#pragma once

// DrawingStateCache: the 328-byte block in which the vertex-buffer drawing
// code caches its drawing state per render context (what it last bound and
// set, so that it can skip repeated calls). The meaning of each value belongs
// to that code; the render context only owns the block and resets it.
//
// The block is 82 little 32-bit words; a word holds a float or an integer as
// its user reads it. Reset() writes the known start state (see the .cpp).
// Words 77 to 81 hold the blend-state record: a word 0 and four blend factors
// (source colour, destination colour, source alpha, destination alpha), 800
// meaning "not yet known".

#include <cstddef>
#include <cstdint>

namespace orvia {

class DrawingStateCache
{
public:
    static constexpr size_t kBytes = 328;
    static constexpr size_t kWords = kBytes / 4;
    static constexpr int32_t kUnknownBlendFactor = 800;

    // All bytes zero until Reset.
    DrawingStateCache() = default;

    // Writes the start state. Bytes 241 to 243 and 249 to 251 are left as
    // they are.
    void Reset();

    int32_t Int(size_t word) const;
    float Float(size_t word) const;
    uint8_t Byte(size_t offset) const { return offset < kBytes ? m_bytes[offset] : 0; }
    void SetInt(size_t word, int32_t value);
    void SetFloat(size_t word, float value);

    // The blend-state record, words 77 to 81: the leading word, then the
    // source colour, destination colour, source alpha and destination alpha
    // factors.
    static constexpr size_t kBlendStateWord = 77;
    static constexpr size_t kBlendStateWords = 5;
    void GetBlendState(int32_t out[kBlendStateWords]) const;
    void SetBlendState(const int32_t in[kBlendStateWords]);

    unsigned char* Data() { return m_bytes; }
    const unsigned char* Data() const { return m_bytes; }

private:
    void FillInts(size_t first, size_t last, int32_t value);
    void FillFloats(size_t first, size_t last, float value);
    void FillBytes(size_t first, size_t last, uint8_t value);

    alignas(4) unsigned char m_bytes[kBytes] = {};
};

} // namespace orvia
