#pragma once

// CEffectRandom: the generator of one effect's random layouts. Each new
// layout reseeds it (IEffectRandomSeed: the program's clock); Next gives
// values 0 to kMax like the C library's generator, but every effect holds
// its own state, so that effects prepared on different threads do not
// share one.

#include <cstdint>

namespace orvia {

class CEffectRandom
{
public:
    static constexpr int32_t kMax = 0x7FFF;

    // Seeds the generator for a new layout.
    void Reseed();
    // The next value, 0 to kMax.
    int32_t Next();

private:
    uint32_t m_state = 1;
};

} // namespace orvia
