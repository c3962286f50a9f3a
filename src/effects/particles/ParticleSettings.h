#pragma once

// ParticleSettings: the values a new particle system starts with (the
// effects page fills it from a preset), and ParticleParam, the keyable
// parameters of CParticleSystem::SetKey and the settings dialog.

#include <QString>

#include <cstdint>

namespace orvia::effects {

struct ParticleSettings
{
    float size = 0.03f;
    float red = 1.0f;
    float green = 0.5f;
    float blue = 0.2f;
    float decay = 0.005f;
    float emitterWidth = 0.0f;
    float emitterHeight = 0.0f;
    float speedX = 0.3f;
    float speedY = 3.9f;
    float speedZ = 0.7f;
    int32_t preset = 0;
    QString textureSource;
    int32_t count = 500;
    bool signedX = true;
    bool signedY = false;
    bool signedZ = true;
    bool drawObject = true;
    bool regenerate = true;
    float forceX = 0.0f;
    float forceY = 0.0f;
    float forceZ = 0.0f;
};

enum ParticleParam : int32_t
{
    kParticleAll = 0,
    kParticleSize = 1,
    kParticleColour = 2,
    kParticleEmitterWidth = 3,
    kParticleEmitterHeight = 4,
    kParticleSpeedX = 5,
    kParticleSpeedY = 6,
    kParticleSpeedZ = 7,
    kParticleOffsetX = 8,
    kParticleOffsetY = 9,
    kParticleOffsetZ = 10,
    kParticleRegenerate = 11,
    kParticleForceX = 12,
    kParticleForceY = 13,
    kParticleForceZ = 14,
};

// Preset ids that name the effect and pick its built-in picture.
enum ParticlePreset : int32_t
{
    kPresetFire = 0,
    kPresetFrost = 2,
    kPresetSmoke = 3,
    kPresetGlitter = 4,
    kPresetMagicTrail = 5,
    kPresetSnow = 7,
    kPresetPixieDust = 8,
    kPresetBurst = 9,
};

} // namespace orvia::effects
