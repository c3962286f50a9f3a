#pragma once

// CLcgRandom: a seedable linear congruential generator with a 15-bit range
// (0 to 32767), the stream of the classic C library rand(). Each object or
// caller keeps its own, so a stored seed replays the same values on every
// platform, whatever the process-wide rand() is doing or how wide its range.

#include <cstdint>

class CLcgRandom
{
public:
    static constexpr int kMax = 0x7FFF;

    explicit CLcgRandom(uint32_t seed = 1) : m_state(seed) {}

    void Seed(uint32_t seed) { m_state = seed; }
    uint32_t State() const { return m_state; }

    // The next value in 0..kMax.
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};
