#include "effects/particles/ParticlePresets.h"

namespace orvia::effects {

namespace {

struct ParticlePresetRow
{
    int32_t id;
    float size;
    float red, green, blue;
    int32_t count;
    float decay;
    float speedX, speedY, speedZ;
    bool signedY;
    bool builtInPicture;
};

constexpr ParticlePresetRow kParticlePresetRows[] = {
    {kPresetFire, 0.075f, 1.0f, 0.5f, 0.2f, 500, 0.005f, 0.26f, 2.72f, 0.0f, false, false},
    {kPresetFrost, 0.05f, 0.702f, 0.886f, 0.949f, 50, 0.41f, 0.42f, -0.86f, 0.0f, false, false},
    {kPresetSmoke, 0.052f, 0.381f, 0.381f, 0.381f, 200, 0.005f, 0.26f, 2.72f, 0.0f, false, false},
    {kPresetGlitter, 0.09f, 1.0f, 1.0f, 1.0f, 200, 0.003f, 0.0f, -2.32f, 0.0f, false, true},
    {kPresetMagicTrail, 0.072f, 0.678f, 0.357f, 1.0f, 500, 1.0f, 0.0f, 0.0f, 0.0f, true, true},
    {kPresetSnow, 0.012f, 1.0f, 1.0f, 1.0f, 1000, 0.005f, 0.14f, -2.92f, 0.02f, false, false},
    {kPresetPixieDust, 0.09f, 1.0f, 1.0f, 0.5f, 500, 0.003f, 0.0f, -2.32f, 0.0f, false, true},
    {kPresetBurst, 0.09f, 1.0f, 0.5f, 0.2f, 500, 0.003f, 5.0f, 5.0f, 5.0f, true, true},
};

constexpr float kSnowEmitterSize = 4.0f;

} // namespace

ParticleSettings FillParticlePreset(int32_t preset)
{
    ParticleSettings s;
    s.size = 0.03f;
    s.red = 1.0f;
    s.green = 0.5f;
    s.blue = 0.2f;
    s.decay = 0.005f;
    s.emitterWidth = 0.0f;
    s.emitterHeight = 0.0f;
    s.speedX = 1.0f;
    s.speedY = 1.0f;
    s.speedZ = 0.0f;
    s.preset = kPresetFire;
    s.textureSource.clear();
    s.count = 500;
    s.signedX = s.signedY = s.signedZ = true;
    s.drawObject = true;
    s.regenerate = true;
    s.forceX = s.forceY = s.forceZ = 0.0f;
    for (const ParticlePresetRow& row : kParticlePresetRows) {
        if (row.id != preset) {
            continue;
        }
        s.preset = row.id;
        s.size = row.size;
        s.red = row.red;
        s.green = row.green;
        s.blue = row.blue;
        s.count = row.count;
        s.decay = row.decay;
        s.speedX = row.speedX;
        s.speedY = row.speedY;
        s.speedZ = row.speedZ;
        s.signedY = row.signedY;
        s.textureSource = row.builtInPicture ? QStringLiteral("resource") : QString();
        if (row.id == kPresetSnow) {
            s.emitterWidth = kSnowEmitterSize;
            s.emitterHeight = kSnowEmitterSize;
            s.drawObject = false;
        }
    }
    return s;
}

QString DefaultParticleSource(int32_t preset)
{
    switch (preset) {
    case kPresetGlitter:
    case kPresetMagicTrail:
    case kPresetPixieDust:
    case kPresetBurst: return QStringLiteral("resource");
    default: return QString();
    }
}

} // namespace orvia::effects
