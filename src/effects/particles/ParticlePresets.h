#pragma once

// The named particle presets: the settings a new particle system starts
// with for a preset id ("Fire" 0, "Frost" 2, "Smoke" 3, "Glitter" 4,
// "Magic Trail" 5, "Snow" 7, "Pixie Dust" 8, "Burst" 9), and the picture
// an emptied source falls back to for each.

#include "effects/particles/ParticleSettings.h"

#include <cstdint>

namespace orvia::effects {

// The common values, then the preset's own; an id above 9, or 1 or 6,
// keeps the common values with preset id 0.
ParticleSettings FillParticlePreset(int32_t preset);
// "resource" (the built-in picture) for Glitter, Magic Trail, Pixie Dust
// and Burst; empty (the procedural dot) for the others.
QString DefaultParticleSource(int32_t preset);

} // namespace orvia::effects
