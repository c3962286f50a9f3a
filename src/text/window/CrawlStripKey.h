#pragma once

// CCrawlStripKey: the sum of what a crawl's strip is drawn from (FNV-1a over
// the bytes of each part added): the glyph quads, their textures and the GL
// state they are drawn with. A strip stands for a frame while the frame's key
// is the strip's.

#include <cstdint>
#include <cstring>

class CCrawlStripKey
{
public:
    template <typename T>
    void Add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            m_value ^= byte;
            m_value *= kPrime;
        }
    }
    uint64_t Value() const { return m_value; }

private:
    static constexpr uint64_t kPrime = 1099511628211ULL;
    uint64_t m_value = 14695981039346656037ULL;
};
