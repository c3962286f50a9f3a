#include "gl/CS.h"

#include "gl/Rounding.h"
#include "gl/VideoStandards.h"

#include <cmath>

CS::CS(int widthPixels, int heightPixels, double pixelAspect, float rate, int x, int y)
    : width(widthPixels), height(heightPixels), originX(x), originY(y), frameRate(rate)
{
    SetPixelAspect(pixelAspect);
}

CS::~CS() = default;

int CS::SetWidth(int value)
{
    width = value;
    return width;
}

int CS::SetHeight(int value)
{
    height = value;
    return height;
}

void CS::SetPixelAspect(double aspect)
{
    constexpr int kMaxPlaces = 5;
    constexpr double kTolerance = 1e-5;
    const double rounded = RoundToDecimals(aspect, kMaxPlaces);
    if (!std::isfinite(rounded))
        return;
    int places = 0;
    double scale = 1.0;
    for (; places < kMaxPlaces; ++places, scale *= 10.0) {
        const double scaled = rounded * scale;
        if (std::fabs(scaled - std::round(scaled)) <= kTolerance)
            break;
    }
    const double numerator = std::round(rounded * scale);
    if (std::fabs(numerator) > 2147483647.0)
        return;
    aspectNumerator = static_cast<int>(numerator);
    aspectDenominator = static_cast<int>(scale);
}

void CS::SetFrameRate(float rate)
{
    frameRate = rate;
}

int CS::Matches(const CS* other) const
{
    return other && IsEqual(*other) ? 1 : 0;
}

bool CS::IsEqual(const CS& other) const
{
    if (width != other.width || height != other.height || originX != other.originX ||
        originY != other.originY || frameRate != other.frameRate)
        return false;
    if (aspectNumerator == other.aspectNumerator && aspectDenominator == other.aspectDenominator)
        return true;
    return static_cast<double>(aspectNumerator) / aspectDenominator ==
           static_cast<double>(other.aspectNumerator) / other.aspectDenominator;
}

double CS::GetPixelAspect() const
{
    if (aspectDenominator == 0)
        return 0.0;
    return static_cast<double>(aspectNumerator) / aspectDenominator;
}

double CS::GetDisplayAspect() const
{
    if (height == 0)
        return 0.0;
    return GetPixelAspect() * (static_cast<double>(width) / height);
}

bool CS::IsWidescreen() const
{
    for (int row : kWidescreenRows)
        if (IsEqual(*BuiltInStandard(row)))
            return true;
    return false;
}

CS CS::ForSize(int widthPixels, int heightPixels)
{
    for (int row : kForSizeRows) {
        const CS standard = *BuiltInStandard(row);
        if (standard.width == widthPixels && standard.height == heightPixels)
            return standard;
    }
    return CS(widthPixels, heightPixels, 1, 1, 0, 0, 29.97f);
}
