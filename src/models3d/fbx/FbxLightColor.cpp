#include "models3d/fbx/FbxLightColor.h"

#include <algorithm>
#include <cmath>

namespace orvia::fbx {

namespace {

uint32_t Channel(double c)
{
    if (!(c > 0.0)) {
        return 0;
    }
    return static_cast<uint32_t>(std::min(255.0, std::trunc(c * 255.0)));
}

} // namespace

uint32_t PackColor(const std::array<double, 3>& color)
{
    return Channel(color[0]) | (Channel(color[1]) << 8) | (Channel(color[2]) << 16);
}

uint32_t LightColor(const std::array<double, 3>& color, double intensity)
{
    const uint32_t packed = PackColor(color);
    const double r = (packed & 0xFF) / 255.0;
    const double g = ((packed >> 8) & 0xFF) / 255.0;
    const double b = ((packed >> 16) & 0xFF) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    // Hue in whole degrees and saturation in whole percent, as the colour
    // dialogs keep them.
    double hue = 0.0;
    if (high > low) {
        const double d = high - low;
        if (high == r) {
            hue = 60.0 * std::fmod((g - b) / d, 6.0);
        } else if (high == g) {
            hue = 60.0 * ((b - r) / d + 2.0);
        } else {
            hue = 60.0 * ((r - g) / d + 4.0);
        }
        if (hue < 0.0) {
            hue += 360.0;
        }
    }
    hue = std::round(hue);
    const double saturation = high > 0.0 ? std::round((high - low) / high * 100.0) / 100.0 : 0.0;
    const double value = std::clamp(std::isfinite(intensity) ? std::trunc(intensity) : 0.0, 0.0, 100.0) / 100.0;
    const double c = value * saturation;
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1.0 - std::abs(std::fmod(h, 2.0) - 1.0));
    double rgb[3] = {0.0, 0.0, 0.0};
    const int sector = static_cast<int>(h);
    switch (sector) {
    case 0: rgb[0] = c; rgb[1] = x; break;
    case 1: rgb[0] = x; rgb[1] = c; break;
    case 2: rgb[1] = c; rgb[2] = x; break;
    case 3: rgb[1] = x; rgb[2] = c; break;
    case 4: rgb[0] = x; rgb[2] = c; break;
    default: rgb[0] = c; rgb[2] = x; break;
    }
    const double m = value - c;
    const auto byte = [m](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255.0)); };
    return byte(rgb[0]) | (byte(rgb[1]) << 8) | (byte(rgb[2]) << 16);
}

} // namespace orvia::fbx
