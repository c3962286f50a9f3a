#pragma once

// CClockEffectSeed: the seed of the image effects' random layouts
// (fragments, pieces, tiles) and particle systems in the program: the time
// in seconds, so that a layout differs from one build of an effect to the
// next.

#include "effects/ports/EffectRandomSeed.h"

namespace orvia {

class CClockEffectSeed : public IEffectRandomSeed
{
public:
    uint32_t NextSeed() override;
};

} // namespace orvia
