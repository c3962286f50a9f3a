#pragma once

// The colour of an imported light: its "Color" packed 0x00BBGGRR, its hue
// and saturation kept and its value replaced by its intensity (percent,
// held to 0..100 so that a brighter light cannot spill into the next
// colour byte).

#include <array>
#include <cstdint>

namespace orvia::fbx {

// Each channel 0..1 as trunc(c * 255), red in the low byte.
uint32_t PackColor(const std::array<double, 3>& color);
uint32_t LightColor(const std::array<double, 3>& color, double intensity);

} // namespace orvia::fbx
