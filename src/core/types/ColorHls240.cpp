#include "core/types/ColorHls240.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kScale = 240;
constexpr int32_t kGreyHue = 160;
constexpr double kSextant = kScale / 6.0;

} // namespace

Hls240 RGBToHLS240(int32_t red, int32_t green, int32_t blue)
{
    const int32_t high = std::max({red, green, blue});
    const int32_t low = std::min({red, green, blue});
    Hls240 result;
    result.lightness = static_cast<int32_t>(std::lround((high + low) * static_cast<double>(kScale) / 510.0));
    if (high == low) {
        result.hue = kGreyHue;
        result.saturation = 0;
        return result;
    }
    const double spread = high - low;
    const double divisor = result.lightness <= kScale / 2 ? high + low : 510.0 - high - low;
    result.saturation = static_cast<int32_t>(std::lround(spread * kScale / divisor));
    double sextants = 0.0;
    if (high == red) {
        sextants = (green - blue) / spread;
    } else if (high == green) {
        sextants = 2.0 + (blue - red) / spread;
    } else {
        sextants = 4.0 + (red - green) / spread;
    }
    double hue = sextants * kSextant;
    if (hue < 0.0) {
        hue += kScale;
    }
    result.hue = static_cast<int32_t>(std::lround(hue)) % kScale;
    return result;
}

} // namespace orvia
