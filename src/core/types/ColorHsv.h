#pragma once

// Packed colours (0x00BBGGRR, red in the low byte) and hue, saturation and
// value: hue in whole degrees 0 to 360, saturation and value in whole
// percent 0 to 100. The colour sphere and the colour and light pages use
// them.
//
// HSVToRGB works in integers: saturation 0 gives a grey, hue 360 counts as
// 0, a hue outside 0 to 360 gives black. RGBToHSV works in doubles and
// rounds each result to the nearest whole number. SetColorValue keeps a
// colour's hue and saturation and gives it another value.

#include <cstdint>

namespace orvia {

uint32_t HSVToRGB(int32_t hue, int32_t saturation, int32_t value);
void RGBToHSV(uint32_t color, int32_t* hue, int32_t* saturation, int32_t* value);
uint32_t SetColorValue(uint32_t color, int32_t value);

} // namespace orvia
