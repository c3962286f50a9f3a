#include "core/types/ColorFloats.h"

namespace orvia {

namespace {

constexpr double kFloatsByteScale = 255.0;
constexpr float kFloatsPerByte = 1.0f / 255.0f;

uint32_t FloatsByte(float component)
{
    return static_cast<uint32_t>(static_cast<int32_t>(component * kFloatsByteScale)) & 0xFFu;
}

} // namespace

uint32_t ColorFromFloats(float red, float green, float blue)
{
    return FloatsByte(red) | (FloatsByte(green) << 8) | (FloatsByte(blue) << 16);
}

uint32_t ColorFromFloats(const float* rgb)
{
    return ColorFromFloats(rgb[0], rgb[1], rgb[2]);
}

void ColorToFloats(uint32_t color, float& red, float& green, float& blue)
{
    red = static_cast<float>(color & 0xFFu) * kFloatsPerByte;
    green = static_cast<float>((color >> 8) & 0xFFu) * kFloatsPerByte;
    blue = static_cast<float>((color >> 16) & 0xFFu) * kFloatsPerByte;
}

uint32_t ColorToFloats(uint32_t color, float* rgb)
{
    ColorToFloats(color, rgb[0], rgb[1], rgb[2]);
    return (color >> 16) & 0xFFu;
}

} // namespace orvia
