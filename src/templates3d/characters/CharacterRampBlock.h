#pragma once

// CharacterRampBlock: a colour ramp as the ramp properties of a 3D character
// pass it (33 a layer's ramp, 34 the application's default ramps): the 192
// bytes of twelve anchors, then the number of anchors in use.

#include "core/types/AnchorInformation.h"

#include <cstdint>

struct CharacterRampBlock
{
    AnchorRamp anchors{};
    uint32_t anchorCount = 0;
};

static_assert(sizeof(CharacterRampBlock) == 196);
