#include "gl/StandardFit.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that cannot overflow.
int TruncToInt(double value)
{
    if (!(std::fabs(value) < static_cast<double>(std::numeric_limits<int>::max())))
        return 0;
    return static_cast<int>(value);
}

bool HasRaster(const CS& standard)
{
    return standard.width > 0 && standard.height > 0;
}

bool HasAspect(const CS& standard)
{
    return standard.aspectNumerator > 0 && standard.aspectDenominator > 0;
}

} // namespace

CStandardFit::CStandardFit(const CS& sourceStandard, const CS& targetStandard, bool keepAspect)
{
    Set(sourceStandard, targetStandard, keepAspect);
}

void CStandardFit::Set(const CS& sourceStandard, const CS& targetStandard, bool keepAspect)
{
    source = sourceStandard;
    target = targetStandard;
    scaleX = scaleY = 0.0f;
    offsetX = offsetY = 0;
    if (!HasRaster(source) || !HasRaster(target))
        return;
    if (!keepAspect) {
        scaleX = static_cast<float>(target.width) / static_cast<float>(source.width);
        scaleY = static_cast<float>(target.height) / static_cast<float>(source.height);
        return;
    }
    if (!HasAspect(source) || !HasAspect(target))
        return;
    const double a = std::sqrt(static_cast<double>(source.aspectNumerator) / source.aspectDenominator);
    const double b = std::sqrt(static_cast<double>(target.aspectDenominator) / target.aspectNumerator);
    const double ab = a * b;
    const double s = std::fmin(static_cast<float>(target.width) / (source.width * ab),
                               static_cast<float>(target.height) / (source.height / ab));
    scaleX = static_cast<float>(ab * s);
    scaleY = static_cast<float>(s / ab);
    offsetX = TruncToInt((target.width - source.width * static_cast<double>(scaleX)) / 2.0);
    offsetY = TruncToInt((target.height - source.height * static_cast<double>(scaleY)) / 2.0);
}

void CStandardFit::ScaleSize(float& width, float& height) const
{
    width *= scaleX;
    height *= scaleY;
}
