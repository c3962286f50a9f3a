#pragma once

// IEffectRandomSeed: where the image effects' random layouts (fragments,
// pieces, tiles) take their seed. Without a service every new layout is
// seeded with the time in seconds, so that layouts differ from one build of
// an effect to the next; a service gives a seed of its own (a test's fixed
// seed, so that a layout can be compared with a reference picture).

#include <cstdint>

namespace orvia {

class IEffectRandomSeed
{
public:
    virtual ~IEffectRandomSeed() = default;
    virtual uint32_t NextSeed() = 0;
};

} // namespace orvia
