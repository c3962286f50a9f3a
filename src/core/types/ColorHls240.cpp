#include "core/types/ColorHls240.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr int32_t kHlsScale = 240;
constexpr int32_t kHlsHalf = kHlsScale / 2;
constexpr int32_t kHlsGreyHue = 160;
constexpr int32_t kHlsSextant = 40;
constexpr double kHlsByteSum = 510.0;
constexpr double kHlsPerScale = 1.0 / kHlsScale;
constexpr double kHlsSextantFraction = 0.025; // 1 / 40

// trunc(x + 0.5): a negative x + 0.5 is cut toward zero.
int32_t HlsRound(double x)
{
    return static_cast<int32_t>(x + 0.5);
}

// round((high - component) x 40 / spread)
int32_t HueFraction(int32_t high, int32_t component, int32_t spread)
{
    return HlsRound(static_cast<double>(high - component) * kHlsSextant / spread);
}

} // namespace

Hls240 RGBToHLS240(int32_t red, int32_t green, int32_t blue)
{
    const int32_t high = std::max({red, green, blue});
    const int32_t low = std::min({red, green, blue});
    Hls240 result;
    result.lightness = HlsRound((high + low) * static_cast<double>(kHlsScale) * (1.0 / kHlsByteSum));
    if (high == low) {
        result.hue = kHlsGreyHue;
        result.saturation = 0;
        return result;
    }
    const int32_t spread = high - low;
    const double divisor = result.lightness <= kHlsHalf ? high + low : kHlsByteSum - high - low;
    result.saturation = HlsRound(spread * static_cast<double>(kHlsScale) / divisor);
    if (high == red) {
        if (green >= blue) {
            result.hue = kHlsSextant - HueFraction(high, green, spread);
        } else {
            result.hue = 5 * kHlsSextant + HueFraction(high, blue, spread);
            if (result.hue == kHlsScale)
                result.hue = 0;
        }
    } else if (high == green) {
        result.hue = blue < red ? kHlsSextant + HueFraction(high, red, spread)
                                : 3 * kHlsSextant - HueFraction(high, blue, spread);
    } else {
        result.hue = red >= green ? 5 * kHlsSextant - HueFraction(high, red, spread)
                                  : 3 * kHlsSextant + HueFraction(high, green, spread);
    }
    return result;
}

Rgb255 HslToRgb(int32_t hue, int32_t saturation, int32_t lightness)
{
    constexpr int32_t kByte = 255;
    if (saturation == 0) {
        const int32_t grey = lightness * kByte / kHlsScale;
        return {grey, grey, grey};
    }
    const int32_t product = HlsRound(lightness * saturation * kHlsPerScale);
    const int32_t m2 = lightness > kHlsHalf ? lightness + saturation - product : lightness + product;
    const int32_t m1 = 2 * lightness - m2;
    const int32_t hi = HlsRound(m2 * kByte * kHlsPerScale);
    const int32_t lo = HlsRound(m1 * kByte * kHlsPerScale);
    const auto mid = [&](int32_t x) {
        return HlsRound((m1 + HlsRound((m2 - m1) * x * kHlsSextantFraction)) * kByte * kHlsPerScale);
    };
    if (hue < 41)
        return {hi, mid(hue), lo};
    if (hue <= 80)
        return {mid(2 * kHlsSextant - hue), hi, lo};
    if (hue <= 120)
        return {lo, hi, mid(hue - 2 * kHlsSextant)};
    if (hue <= 160)
        return {lo, mid(4 * kHlsSextant - hue), hi};
    if (hue <= 200)
        return {mid(hue - 4 * kHlsSextant), lo, hi};
    return {hi, lo, mid(kHlsScale - hue)};
}

} // namespace orvia
