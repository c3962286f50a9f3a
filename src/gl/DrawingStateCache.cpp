#include "gl/DrawingStateCache.h"

#include <cfloat>
#include <cstring>

namespace orvia {

void DrawingStateCache::Reset()
{
    // Words 0 to 8 are one record; words 9, 26 and 43 each begin a record of
    // 17 words of the same shape (four integers -1, three floats 0, a float
    // -1, seven FLT_MAX, two integers -1); the last record's two integers are
    // written bytewise with the flag bytes that follow them.
    FillFloats(0, 2, 0.0f);
    FillFloats(3, 3, -1.0f);
    FillFloats(4, 6, 0.0f);
    FillFloats(7, 8, -1.0f);
    FillInts(9, 12, -1);
    FillFloats(13, 15, 0.0f);
    FillFloats(16, 16, -1.0f);
    FillFloats(17, 23, FLT_MAX);
    FillInts(24, 29, -1);
    FillFloats(30, 32, 0.0f);
    FillFloats(33, 33, -1.0f);
    FillFloats(34, 40, FLT_MAX);
    FillInts(41, 46, -1);
    FillFloats(47, 49, 0.0f);
    FillFloats(50, 50, -1.0f);
    FillFloats(51, 57, FLT_MAX);
    FillBytes(232, 240, 0xFF);
    FillBytes(244, 248, 0xFF);
    FillInts(63, 63, -1);
    FillFloats(64, 66, 0.0f);
    FillFloats(67, 67, -1.0f);
    FillFloats(68, 74, FLT_MAX);
    FillInts(75, 76, -1);
    FillInts(77, 77, 0);
    FillInts(78, 81, kUnknownBlendFactor);
}

int32_t DrawingStateCache::Int(size_t word) const
{
    int32_t value = 0;
    if (word < kWords) {
        std::memcpy(&value, m_bytes + word * 4, 4);
    }
    return value;
}

float DrawingStateCache::Float(size_t word) const
{
    float value = 0.0f;
    if (word < kWords) {
        std::memcpy(&value, m_bytes + word * 4, 4);
    }
    return value;
}

void DrawingStateCache::SetInt(size_t word, int32_t value)
{
    if (word < kWords) {
        std::memcpy(m_bytes + word * 4, &value, 4);
    }
}

void DrawingStateCache::SetFloat(size_t word, float value)
{
    if (word < kWords) {
        std::memcpy(m_bytes + word * 4, &value, 4);
    }
}

void DrawingStateCache::GetBlendState(int32_t out[kBlendStateWords]) const
{
    for (size_t i = 0; i < kBlendStateWords; ++i) {
        out[i] = Int(kBlendStateWord + i);
    }
}

void DrawingStateCache::SetBlendState(const int32_t in[kBlendStateWords])
{
    for (size_t i = 0; i < kBlendStateWords; ++i) {
        SetInt(kBlendStateWord + i, in[i]);
    }
}

void DrawingStateCache::FillInts(size_t first, size_t last, int32_t value)
{
    for (size_t word = first; word <= last; ++word) {
        SetInt(word, value);
    }
}

void DrawingStateCache::FillFloats(size_t first, size_t last, float value)
{
    for (size_t word = first; word <= last; ++word) {
        SetFloat(word, value);
    }
}

void DrawingStateCache::FillBytes(size_t first, size_t last, uint8_t value)
{
    for (size_t offset = first; offset <= last && offset < kBytes; ++offset) {
        m_bytes[offset] = value;
    }
}

} // namespace orvia
