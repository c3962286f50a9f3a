#include "ui/FrameRateMeter.h"

#include <algorithm>
#include <cmath>

namespace orvia::ui {

namespace {

constexpr int32_t kMeterGreen = 0x00FF00;
constexpr int32_t kMeterRed = 0x0000FF;

int32_t MeterRgb(int red, int green)
{
    return std::clamp(red, 0, 255) | (std::clamp(green, 0, 255) << 8);
}

} // namespace

QString FrameRateText(float measured)
{
    if (measured <= kNoFrameRate)
        return QStringLiteral("-- -- --");
    return QString::asprintf("%.2ffps", static_cast<double>(measured));
}

int32_t FrameRateColour(float nominal, float measured)
{
    if (measured <= kNoFrameRate)
        return kMeterGreen;
    const double low = nominal * 0.85;
    const double high = nominal * 1.15;
    if (measured >= high)
        return kMeterGreen;
    if (measured <= low)
        return kMeterRed;
    // The band's half in whole frames a second; a band under two frames
    // has no ramp.
    const int half = static_cast<int>(high - low) / 2;
    if (half <= 0)
        return kMeterGreen;
    const double d = measured - low;
    if (d < half)
        return MeterRgb(255, static_cast<int>(std::lround(d / half * 255.0)));
    return MeterRgb(static_cast<int>(std::lround(255.0 - (d - half) / half * 255.0)), 255);
}

} // namespace orvia::ui
