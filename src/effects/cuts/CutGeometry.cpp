#include "effects/cuts/CutGeometry.h"

#include <algorithm>

namespace orvia::cuts {

namespace {

enum WipeSide : int32_t
{
    kWipeLeft = 0,
    kWipeTop = 1,
    kWipeRight = 2,
    kWipeBottom = 3,
};

constexpr double kPercent = 0.01;
constexpr double kNoWidth = 1e-9;
// Push along the view axis: two units at progress 1 (In away, Out towards).
constexpr double kPushDepth = 2.0;

// The Hinge's angles at progress 1: outward, inward; per edge.
struct HingeAngles
{
    double outward;
    double inward;
};
constexpr HingeAngles kHingeAngles[4] = {{-90.0, 170.0}, {125.0, -58.0}, {130.0, -50.0}, {98.0, -165.0}};

} // namespace

Offset3 PushOffset(int32_t direction, double p, double w, double h)
{
    switch (direction) {
    case 0: return {-p * w, p * h, 0.0};
    case 1: return {-p * w, 0.0, 0.0};
    case 2: return {-p * w, -p * h, 0.0};
    case 3: return {0.0, p * h, 0.0};
    case 4: return {0.0, 0.0, -kPushDepth * p};
    case 5: return {0.0, 0.0, kPushDepth * p};
    case 6: return {0.0, -p * h, 0.0};
    case 7: return {p * w, p * h, 0.0};
    case 8: return {p * w, 0.0, 0.0};
    case 9: return {p * w, -p * h, 0.0};
    default: return {};
    }
}

std::optional<WipeLayout> WipeFrame(int32_t direction, int32_t sizePercent, bool fade, double p, double w, double h)
{
    if (direction < kWipeLeft || direction > kWipeBottom)
        return std::nullopt;
    WipeLayout layout;
    layout.horizontal = direction == kWipeLeft || direction == kWipeRight;
    const double extent = layout.horizontal ? w : h;
    const double half = extent / 2.0;
    const double s = sizePercent * kPercent * extent;
    // The front has crossed the picture and its soft edge at p = 1.
    const double travel = (s + extent) * p;
    const bool fromLow = direction == kWipeLeft || direction == kWipeBottom; // the front moves up the axis
    const double front = fromLow ? travel - half : half - travel;
    const double lowEnd = fromLow ? front - s : front;
    const double highEnd = fromLow ? front : front + s;
    const double a = std::max(lowEnd, -half);
    const double b = std::min(highEnd, half);
    const bool raised = lowEnd < -half;
    const bool lowered = highEnd > half;
    const double share = s > 0.0 ? (b - a) / s : 0.0;
    double alphaA = 0.0;
    double alphaB = 0.0;
    switch (direction) {
    case kWipeLeft:
        alphaA = raised ? 1.0 - share : 0.0;
        alphaB = a + s > half ? share : 1.0;
        break;
    case kWipeRight:
        alphaA = raised ? share : 1.0;
        alphaB = a + s > half ? 1.0 - share : 0.0;
        break;
    case kWipeTop:
        alphaB = lowered ? 1.0 - share : 0.0;
        alphaA = b - s < -half ? share : 1.0;
        break;
    default: // bottom
        alphaB = lowered ? share : 1.0;
        alphaA = b - s < -half ? 1.0 - share : 0.0;
        break;
    }
    if (fade) {
        alphaA = std::max(alphaA - p, 0.0);
        alphaB = std::max(alphaB - p, 0.0);
    }
    // A band narrower than the rounding of the travel is none.
    if (s > 0.0 && b - a > kNoWidth * extent)
        layout.band = WipeStrip{a, b, alphaA, alphaB};
    const double restAlpha = fade ? 1.0 - p : 1.0;
    if (fromLow && front < half)
        layout.rest = WipeStrip{front, half, restAlpha, restAlpha};
    else if (!fromLow && front > -half)
        layout.rest = WipeStrip{-half, front, restAlpha, restAlpha};
    return layout;
}

std::optional<HingeTurn> HingeRotation(int32_t direction, int32_t orientation, double p, double w, double h)
{
    if (direction < 0 || direction > 3)
        return std::nullopt;
    const HingeAngles& angles = kHingeAngles[direction];
    HingeTurn turn;
    turn.angle = (orientation == 0 ? angles.inward : angles.outward) * p;
    turn.aboutY = direction == 0 || direction == 2;
    switch (direction) {
    case 0: turn.pivotX = -w / 2.0; break;
    case 1: turn.pivotY = h / 2.0; break;
    case 2: turn.pivotX = w / 2.0; break;
    default: turn.pivotY = -h / 2.0; break;
    }
    return turn;
}

} // namespace orvia::cuts
