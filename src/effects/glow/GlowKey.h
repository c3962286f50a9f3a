#pragma once

// GlowKey: one key frame of a glow. A component the key does not set holds
// kUnset, so each parameter group (colour, gleam bias, strength) is
// animated by its own subset of keys.

#include <cstdint>

namespace orvia::effects {

struct GlowKey
{
    static constexpr float kUnset = -999.0f;
    static constexpr double kUnsetBias = -999.0;

    float red = kUnset;
    float green = kUnset;
    float blue = kUnset;
    double bias = kUnsetBias;
    int32_t frame = 0;
    float strength = kUnset;
};

inline bool IsSet(float component)
{
    return component > GlowKey::kUnset;
}

inline bool IsSet(double component)
{
    return component > GlowKey::kUnsetBias;
}

} // namespace orvia::effects
