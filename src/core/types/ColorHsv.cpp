#include "core/types/ColorHsv.h"

namespace orvia {

namespace {

constexpr int32_t kFullByte = 255;
constexpr int32_t kPercent = 100;
constexpr int32_t kSectorDegrees = 60;
constexpr int32_t kFullCircle = 360;
constexpr double kPercentOfByte = 0.39215686274509803; // 100 / 255

uint32_t Pack(int32_t red, int32_t green, int32_t blue)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(red)) | (static_cast<uint32_t>(static_cast<uint8_t>(green)) << 8)
           | (static_cast<uint32_t>(static_cast<uint8_t>(blue)) << 16);
}

int32_t Rounded(double x)
{
    return static_cast<int32_t>(x + 0.5);
}

} // namespace

uint32_t HSVToRGB(int32_t hue, int32_t saturation, int32_t value)
{
    const int32_t s = saturation * kFullByte / kPercent;
    const int32_t v = static_cast<uint8_t>(value * kFullByte / kPercent);
    if (s == 0)
        return Pack(v, v, v);
    const int32_t delta = s * v / kFullByte;
    const int32_t low = v - delta;
    if (hue == kFullCircle)
        hue = 0;
    if (hue < 0)
        return 0;
    switch (hue / kSectorDegrees) {
    case 0: return Pack(v, low + delta * hue / 60, low);
    case 1: return Pack(low + delta * (120 - hue) / 60, v, low);
    case 2: return Pack(low, v, low + delta * (hue - 120) / 60);
    case 3: return Pack(low, low + delta * (240 - hue) / 60, v);
    case 4: return Pack(low + delta * (hue - 240) / 60, low, v);
    case 5: return Pack(v, low, low + delta * (360 - hue) / 60);
    default: return 0;
    }
}

void RGBToHSV(uint32_t color, int32_t* hue, int32_t* saturation, int32_t* value)
{
    const double r = color & 0xFF;
    const double g = (color >> 8) & 0xFF;
    const double b = (color >> 16) & 0xFF;
    double h = 0.0;
    double s = 0.0;
    double max = b;
    if (r > g && r >= b) {
        max = r;
        if (g < b) {
            s = kFullByte * (r - g) / r;
            h = 360.0 - 60.0 * (b - g) / (r - g);
        } else {
            s = kFullByte * (r - b) / r;
            h = 60.0 * (g - b) / (r - b);
        }
    } else if (g > b && g >= r) {
        max = g;
        if (b < r) {
            s = kFullByte * (g - b) / g;
            h = 120.0 - 60.0 * (r - b) / (g - b);
        } else {
            s = kFullByte * (g - r) / g;
            h = 120.0 + 60.0 * (b - r) / (g - r);
        }
    } else if (b > r && b >= g) {
        max = b;
        if (r < g) {
            s = kFullByte * (b - r) / b;
            h = 240.0 - 60.0 * (g - r) / (b - r);
        } else {
            s = kFullByte * (b - g) / b;
            h = 240.0 + 60.0 * (r - g) / (b - g);
        }
    }
    if (hue)
        *hue = Rounded(h);
    if (saturation)
        *saturation = Rounded(s * kPercentOfByte);
    if (value)
        *value = Rounded(max * kPercentOfByte);
}

uint32_t SetColorValue(uint32_t color, int32_t value)
{
    int32_t hue = 0;
    int32_t saturation = 0;
    RGBToHSV(color, &hue, &saturation, nullptr);
    return HSVToRGB(hue, saturation, value);
}

} // namespace orvia
