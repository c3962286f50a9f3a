#include "views/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace orvia {

int SquarePixelWidth(const CS& standard)
{
    if (standard.aspectDenominator == 0)
        return standard.width;
    const double width = static_cast<double>(standard.width) * standard.aspectNumerator / standard.aspectDenominator;
    return static_cast<int>(std::lround(width));
}

ViewScale ComputeViewScale(const CS& standard, int workWidth, int workHeight, bool automationServer,
                           bool fitToWorkArea)
{
    ViewScale result;
    result.squareWidth = SquarePixelWidth(standard);
    result.height = standard.height;
    result.widthLimit = workWidth * 5 / 8;
    result.heightLimit = workHeight * 3 / 4;
    if (automationServer) {
        result.widthLimit = std::max(result.widthLimit, 800);
        result.heightLimit = std::max(result.heightLimit, 600);
    }
    if (fitToWorkArea && result.widthLimit > 0 && result.heightLimit > 0) {
        if (result.squareWidth > result.widthLimit)
            result.scale = static_cast<double>(result.squareWidth) / result.widthLimit;
        else if (result.height > result.heightLimit)
            result.scale = static_cast<double>(result.height) / result.heightLimit;
    }
    // Rounded up, but a quotient that is whole within rounding noise stays whole.
    auto up = [&](int size) {
        const double value = size / result.scale;
        const double nearest = std::round(value);
        return static_cast<int>(std::fabs(value - nearest) < 1e-9 ? nearest : std::ceil(value));
    };
    result.viewWidth = up(result.squareWidth);
    result.viewHeight = up(result.height);
    return result;
}

} // namespace orvia
