#pragma once

// ParticleKey: one key frame of a particle system, stored byte for byte in
// the message file (68 bytes little-endian; records of the first format
// version are the first 56 bytes, without the force). A float field that
// holds kUnsetComponent is not keyed by the record.

#include "effects/EffectKeyRecords.h"

#include <cstddef>
#include <cstdint>

namespace orvia::effects {

#pragma pack(push, 1)
struct ParticleKey
{
    float size = 0.03f;
    float red = 1.0f;
    float green = 0.5f;
    float blue = 0.2f;
    float emitterWidth = 0.0f;
    float emitterHeight = 0.0f;
    float speedX = 0.3f;
    float speedY = 3.9f;
    float speedZ = 0.7f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    uint8_t regenerate = 1;
    uint8_t padding[3] = {0, 0, 0};
    int32_t frame = 0;
    float forceX = 0.0f;
    float forceY = 0.0f;
    float forceZ = 0.0f;
};
#pragma pack(pop)

static_assert(sizeof(ParticleKey) == 68, "a particle key is a 68-byte stored record");
static_assert(offsetof(ParticleKey, regenerate) == 48 && offsetof(ParticleKey, frame) == 52 &&
                  offsetof(ParticleKey, forceX) == 56,
              "particle key fields sit at their stored offsets");

// The bytes of a record of each stored version.
inline constexpr size_t kParticleKeyBytes = sizeof(ParticleKey);
inline constexpr size_t kParticleKeyBytesVersion1 = offsetof(ParticleKey, forceX);

} // namespace orvia::effects
