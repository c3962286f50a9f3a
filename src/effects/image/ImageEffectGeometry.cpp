#include "effects/image/ImageEffectGeometry.h"

#include <algorithm>
#include <array>

namespace orvia::image {

namespace {

constexpr double kRightAngle = 90.0;
constexpr double kPercent = 0.01;

enum Side : int32_t
{
    kLeft = 0,
    kTop = 1,
    kRight = 2,
    kBottom = 3,
};

// Keypad 1..9 to a kind's value; -1 where the kind has none.
constexpr std::array<int32_t, 9> kSlideKeypad = {5, 3, 4, 1, -1, 0, 6, 2, 7};
constexpr std::array<int32_t, 9> kZoomKeypad = {3, 6, 2, 7, 0, 8, 4, 5, 1};
constexpr std::array<int32_t, 9> kTurnKeypad = {6, 5, 4, 7, -1, 3, 0, 1, 2};

std::optional<int32_t> FromKeypad(const std::array<int32_t, 9>& table, int32_t position)
{
    if (position < 1 || position > 9 || table[position - 1] < 0)
        return std::nullopt;
    return table[position - 1];
}

} // namespace

FlatPicture RestPicture(double w, double h, double s, double t)
{
    return {-w / 2.0, w / 2.0, h / 2.0, -h / 2.0, 0.0, s, 0.0, t};
}

std::optional<FlatPicture> SlidePicture(int32_t direction, double p, double w, double h, double s, double t)
{
    const double x = w * p;
    const double y = h * p;
    double dx = 0.0;
    double dy = 0.0;
    switch (direction) {
    case 0: dx = x; break;
    case 1: dx = -x; break;
    case 2: dy = y; break;
    case 3: dy = -y; break;
    case 4: dx = x; dy = -y; break;
    case 5: dx = -x; dy = -y; break;
    case 6: dx = -x; dy = y; break;
    case 7: dx = x; dy = y; break;
    default: return std::nullopt;
    }
    FlatPicture picture = RestPicture(w, h, s, t);
    picture.left += dx;
    picture.right += dx;
    picture.top += dy;
    picture.bottom += dy;
    return picture;
}

std::optional<FlatPicture> ZoomPicture(int32_t anchor, double p, double w, double h, double s, double t)
{
    const double x = w * p;
    const double y = h * p;
    // How far each edge moves in: left and right by x amounts, top and bottom by y.
    struct Moves
    {
        double left, right, top, bottom;
    };
    static constexpr std::array<Moves, 9> kMoves = {{
        {0.5, 0.5, 0.5, 0.5}, // Center
        {1.0, 0.0, 0.0, 1.0}, // RTop
        {1.0, 0.0, 1.0, 0.0}, // RBottom
        {0.0, 1.0, 1.0, 0.0}, // LBottom
        {0.0, 1.0, 0.0, 1.0}, // LTop
        {0.5, 0.5, 0.0, 1.0}, // Top
        {0.5, 0.5, 1.0, 0.0}, // Bottom
        {0.0, 1.0, 0.5, 0.5}, // Left
        {1.0, 0.0, 0.5, 0.5}, // Right
    }};
    if (anchor < 0 || anchor >= static_cast<int32_t>(kMoves.size()))
        return std::nullopt;
    const Moves& m = kMoves[static_cast<size_t>(anchor)];
    FlatPicture picture = RestPicture(w, h, s, t);
    picture.left += m.left * x;
    picture.right -= m.right * x;
    picture.top -= m.top * y;
    picture.bottom += m.bottom * y;
    return picture;
}

std::optional<int32_t> SlideDirectionForKeypad(int32_t position)
{
    return FromKeypad(kSlideKeypad, position);
}

std::optional<int32_t> ZoomAnchorForKeypad(int32_t position)
{
    return FromKeypad(kZoomKeypad, position);
}

std::optional<int32_t> TurnDirectionForKeypad(int32_t position)
{
    return FromKeypad(kTurnKeypad, position);
}

double VenetianHinge(int32_t orientation, int32_t folds, int32_t slat, double w, double h)
{
    if (folds <= 0)
        return 0.0;
    return orientation == 0 ? slat * w / folds - w / 2.0 : h / 2.0 - slat * h / folds;
}

double VenetianAngle(double p)
{
    return kRightAngle * p;
}

std::optional<RollLayout> RollPage(int32_t side, int32_t radiusPercent, double p, double w, double h, double s,
                                   double t)
{
    if (side < kLeft || side > kBottom)
        return std::nullopt;
    const bool horizontal = side == kLeft || side == kRight;
    const double extent = horizontal ? w : h;
    RollLayout layout;
    layout.radius = radiusPercent * kPercent * extent;
    layout.rolled = p * extent;
    const double d = layout.rolled;
    const double dt = horizontal ? d / extent * s : d / extent * t;
    layout.flat = RestPicture(w, h, s, t);
    switch (side) {
    case kRight:
        layout.flat.right -= d;
        layout.flat.sRight = s - dt;
        layout.axis = w / 2.0 - layout.radius - d;
        break;
    case kLeft:
        layout.flat.left += d;
        layout.flat.sLeft = dt;
        layout.axis = -w / 2.0 + layout.radius + d;
        break;
    case kTop:
        layout.flat.top -= d;
        layout.flat.tTop = dt;
        layout.axis = h / 2.0 - layout.radius - d;
        break;
    default:
        layout.flat.bottom += d;
        layout.flat.tBottom = t - dt;
        layout.axis = -h / 2.0 + layout.radius + d;
        break;
    }
    return layout;
}

std::optional<effects::PageLift> TurnLift(int32_t direction)
{
    using effects::PageLift;
    static constexpr std::array<PageLift, 8> kLifts = {PageLift::UpperLeft, PageLift::Up,   PageLift::UpperRight,
                                                       PageLift::Right,     PageLift::LowerRight, PageLift::Down,
                                                       PageLift::LowerLeft, PageLift::Left};
    if (direction < 0 || direction >= static_cast<int32_t>(kLifts.size()))
        return std::nullopt;
    return kLifts[static_cast<size_t>(direction)];
}

double TurnLiftSign(int32_t orientation)
{
    return orientation == 1 ? -1.0 : 1.0;
}

std::optional<FlatPicture> WipePagePicture(int32_t side, double p, double w, double h, double s, double t)
{
    if (side < kLeft || side > kBottom)
        return std::nullopt;
    const bool horizontal = side == kLeft || side == kRight;
    const double d = (horizontal ? w : h) * p;
    const double dt = horizontal ? d / w * s : d / h * t;
    FlatPicture picture = RestPicture(w, h, s, t);
    switch (side) {
    case kLeft:
        picture.left += d;
        picture.sLeft = dt;
        break;
    case kRight:
        picture.right -= d;
        picture.sRight = s - dt;
        break;
    case kTop:
        picture.top -= d;
        picture.tTop = dt;
        break;
    default:
        picture.bottom += d;
        picture.tBottom = t - dt;
        break;
    }
    return picture;
}

WipeBand WipePageBand(int32_t k, int32_t remaining, int32_t softness, double alpha)
{
    WipeBand band;
    if (remaining < softness) {
        band.fields = std::min(remaining, k);
    } else if (k > softness) {
        band.fields = softness;
    } else {
        band.fields = k;
        band.outerAlpha = softness > 0 ? (1.0 - static_cast<double>(k) / softness) * alpha : 0.0;
    }
    return band;
}

} // namespace orvia::image
