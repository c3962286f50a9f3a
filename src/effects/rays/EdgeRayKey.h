#pragma once

// EdgeRayKey: one key frame of the edge rays (colour and intensity) or of
// the sketch (colour and detail, the detail in the intensity's place). A
// component the key does not set holds kUnsetComponent, so colour and the
// fourth value are animated by their own subsets of keys.

#include "effects/EffectKeyRecords.h"

#include <cstdint>

namespace orvia::effects {

struct EdgeRayKey
{
    float red = kUnsetComponent;
    float green = kUnsetComponent;
    float blue = kUnsetComponent;
    float value = kUnsetComponent; // the intensity, or the sketch's detail
    int32_t frame = 0;
};

} // namespace orvia::effects
