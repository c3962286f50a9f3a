#pragma once

// Packed colours (0x00BBGGRR, red in the low byte) to and from colour
// components 0..1: each component x 255, truncated and kept to 8 bits;
// each byte x (1 / 255) back.

#include <cstdint>

namespace orvia {

uint32_t ColorFromFloats(float red, float green, float blue);
uint32_t ColorFromFloats(const float* rgb);
void ColorToFloats(uint32_t color, float& red, float& green, float& blue);
// Writes red, green and blue into rgb[0..2]; returns the blue byte.
uint32_t ColorToFloats(uint32_t color, float* rgb);

} // namespace orvia
