#pragma once

// IEffectRandomSeed: where the image effects' random layouts (fragments,
// pieces, tiles) and the particle systems take their seed. The program's
// service is the time in seconds (app/ClockEffectSeed.h), so that layouts
// differ from one build of an effect to the next; a test installs a fixed
// seed, so that a layout can be compared with a reference picture. Without
// a service the generators start as the C library's does unseeded (1).

#include <cstdint>

namespace orvia {

class IEffectRandomSeed
{
public:
    virtual ~IEffectRandomSeed() = default;
    virtual uint32_t NextSeed() = 0;
};

} // namespace orvia
