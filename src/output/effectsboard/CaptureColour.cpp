#include "output/effectsboard/CaptureColour.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

constexpr double kCaptureLumaGain = 1.1625;
constexpr double kCaptureBlueFromCb = 2.11861473214;
constexpr double kCaptureGreenFromCb = 0.21387581608;
constexpr double kCaptureGreenFromCr = 0.534476708938;
constexpr double kCaptureRedFromCr = 1.79801383929;

uint8_t CaptureByte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

void ConvertCapturedYCbCrToBgr(uint8_t* data, size_t pixels)
{
    if (!data)
        return;
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* pixel = data + i * 4;
        const double cb = pixel[0] - 128.0;
        const double y = kCaptureLumaGain * (pixel[1] - 16.0);
        const double cr = pixel[2] - 128.0;
        pixel[0] = CaptureByte(y + kCaptureBlueFromCb * cb);
        pixel[1] = CaptureByte(y - kCaptureGreenFromCb * cb - kCaptureGreenFromCr * cr);
        pixel[2] = CaptureByte(y + kCaptureRedFromCr * cr);
    }
}

} // namespace orvia
