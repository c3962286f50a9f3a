#include "output/sdboard/transfer/TransferGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

// Nearest, ties to even.
int32_t RoundTransferValue(double value)
{
    return static_cast<int32_t>(std::nearbyint(value));
}

double SafeTransferRatio(double numerator, double denominator)
{
    return denominator != 0.0 ? numerator / denominator : 0.0;
}

} // namespace

int32_t CTransferGeometry::AspectWidth(int32_t width, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return width;
    return RoundTransferValue(static_cast<double>(width) * numerator / denominator);
}

TransferGeometry CTransferGeometry::Compute(const TransferGeometryInput& in)
{
    TransferGeometry out;
    const double lines = in.lines;
    out.aspectWidth = AspectWidth(in.canvasWidth, in.aspectNumerator, in.aspectDenominator);
    const double yS = SafeTransferRatio(lines, in.canvasHeight) * in.scaleY;
    const double yv = SafeTransferRatio(lines, in.viewHeight);
    const double xv = SafeTransferRatio(kRasterWidth, in.viewWidth);
    const double xw = SafeTransferRatio(kRasterWidth, out.aspectWidth) * in.scaleX;
    out.placementScale = xw;
    out.placementOrigin = RoundTransferValue(in.originX * xv);
    TransferWindowPlace& place = out.place;
    if (in.roll) {
        place.left = std::max(0, RoundTransferValue(RoundTransferValue(xw * in.renderedLeft) * xv));
        place.line = std::max(0, RoundTransferValue(in.windowTop * yv * yS));
    } else {
        place.left = std::max(0, RoundTransferValue(in.renderedLeft * xv));
        place.line = RoundTransferValue((lines - RoundTransferValue(in.renderedTop * yS) * yv) * yS);
    }
    place.width = RoundTransferValue((in.windowRight - in.windowLeft) * xv);
    if (place.left + place.width > kRasterWidth)
        place.width = kRasterWidth - place.left;
    place.height = RoundTransferValue((in.windowBottom - in.windowTop) * yS);
    if (in.roll) {
        if (place.line + place.height > in.lines - 1)
            place.height = in.lines - place.line - 1;
    } else if (place.height > place.line - 1) {
        place.height = place.line - 1;
    }
    return out;
}

double CTransferGeometry::Rate(double extent, int32_t frames)
{
    const double rate = extent / static_cast<double>(frames) * 0.5;
    if (std::isnan(rate) || rate >= kMaxRate || frames <= 0)
        return kMaxRate;
    return rate;
}

} // namespace orvia
