#include "effects/image/ImageEffectGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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

std::optional<RollNet> RollPageNet(int32_t side, double radius, double w, double h)
{
    if (side < kLeft || side > kBottom)
        return std::nullopt;
    constexpr double kRingStep = 0.8975979; // 2 pi / 7
    constexpr double kRings = kRollNetSide - 1;
    RollNet net{};
    for (int32_t i = 0; i < kRollNetSide; ++i) {
        for (int32_t k = 0; k < kRollNetSide; ++k) {
            const double around = radius * std::cos(k * kRingStep);
            RollPoint& point = net[static_cast<size_t>(i)][static_cast<size_t>(k)];
            point.z = radius * std::sin(k * kRingStep);
            switch (side) {
            case kRight:
                point.x = -w / 2.0 + around;
                point.y = h / 2.0 - i * h / kRings;
                break;
            case kLeft:
                point.x = -w / 2.0 - around;
                point.y = h / 2.0 - i * h / kRings;
                break;
            case kTop:
                point.x = w / 2.0 - i * w / kRings;
                point.y = -h / 2.0 + around;
                break;
            default:
                point.x = w / 2.0 - i * w / kRings;
                point.y = -h / 2.0 - around;
                break;
            }
        }
        // The eighth point closes the ring on its first.
        net[static_cast<size_t>(i)][kRollNetSide - 1] = net[static_cast<size_t>(i)][0];
    }
    return net;
}

std::array<double, 2> RollNetOffset(int32_t side, double radius, double rolled, double w, double h)
{
    switch (side) {
    case kLeft:
        return {radius + rolled, 0.0};
    case kRight:
        return {w - radius - rolled, 0.0};
    case kTop:
        return {0.0, h - radius - rolled};
    default:
        return {0.0, radius + rolled};
    }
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

namespace {

using Matrix = std::array<double, 16>; // column-major, as GL keeps it

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(col * 4 + k)];
            out[static_cast<size_t>(col * 4 + row)] = sum;
        }
    return out;
}

std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v)
{
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            out[static_cast<size_t>(row)] += m[static_cast<size_t>(k * 4 + row)] * v[static_cast<size_t>(k)];
    return out;
}

// Gauss-Jordan with partial pivoting; none for a singular matrix.
std::optional<Matrix> Inverse(const Matrix& m)
{
    constexpr double kSingular = 1e-12;
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            a[row][col] = m[static_cast<size_t>(col * 4 + row)];
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            pivot = std::abs(a[row][col]) > std::abs(a[pivot][col]) ? row : pivot;
        if (std::abs(a[pivot][col]) < kSingular)
            return std::nullopt;
        for (int k = 0; k < 8; ++k)
            std::swap(a[col][k], a[pivot][k]);
        const double scale = a[col][col];
        for (int k = 0; k < 8; ++k)
            a[col][k] /= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == col)
                continue;
            const double factor = a[row][col];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    Matrix out{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out[static_cast<size_t>(col * 4 + row)] = a[row][col + 4];
    return out;
}

} // namespace

std::optional<OrthoBox> VenetianOrthoBox(const std::array<double, 4>& viewport, const std::array<double, 16>& modelView,
                                         const std::array<double, 16>& projection, double z)
{
    constexpr double kInPlane = 1e-12;
    const Matrix combined = Multiply(projection, modelView);
    const std::array<double, 4> clip = Transform(combined, {0.0, 0.0, z, 1.0});
    if (std::abs(clip[3]) < kInPlane || viewport[2] == 0.0 || viewport[3] == 0.0)
        return std::nullopt;
    const double ndcDepth = clip[2] / clip[3];
    const std::optional<Matrix> inverse = Inverse(combined);
    if (!inverse)
        return std::nullopt;
    // A window point back in object space at the projected depth.
    const auto unproject = [&](double wx, double wy) -> std::optional<std::array<double, 2>> {
        const double nx = 2.0 * (wx - viewport[0]) / viewport[2] - 1.0;
        const double ny = 2.0 * (wy - viewport[1]) / viewport[3] - 1.0;
        const std::array<double, 4> object = Transform(*inverse, {nx, ny, ndcDepth, 1.0});
        if (std::abs(object[3]) < kInPlane)
            return std::nullopt;
        return std::array<double, 2>{object[0] / object[3], object[1] / object[3]};
    };
    const auto lowerLeft = unproject(viewport[0], viewport[1]);
    const auto upperRight = unproject(viewport[2], viewport[3]);
    if (!lowerLeft || !upperRight)
        return std::nullopt;
    return OrthoBox{(*lowerLeft)[0], (*upperRight)[0], (*lowerLeft)[1], (*upperRight)[1]};
}

TurnArrangement TurnGridArrangement(int32_t direction, int32_t orientation)
{
    constexpr GridAxis kAcross{true, false};
    constexpr GridAxis kAcrossBack{true, true};
    constexpr GridAxis kDown{false, false};
    constexpr GridAxis kUp{false, true};
    // Outside turns the page the other way: it is laid out as the opposite
    // direction is with Inside (LTop and RBottom, Top and Bottom, RTop and
    // LBottom, Right and Left swap).
    constexpr int32_t kOpposite[8] = {4, 5, 6, 7, 0, 1, 2, 3};
    if (direction < 0 || direction > 7)
        return {kAcross, kDown};
    const int32_t inside = orientation == 1 ? kOpposite[direction] : direction;
    switch (inside) {
    case 0: // LTop
    case 1: // Top
        return {kDown, kAcross};
    case 2: // RTop
        return {kDown, kAcrossBack};
    case 3: // Right
        return {kAcrossBack, kDown};
    case 4: // RBottom
        return {kUp, kAcrossBack};
    case 5: // Bottom
    case 6: // LBottom
        return {kUp, kAcross};
    default: // Left
        return {kAcross, kDown};
    }
}

ArrangedPoint ArrangedGridPoint(const TurnArrangement& arrangement, int32_t a, int32_t b)
{
    constexpr int32_t kLast = effects::kCurlGridSide - 1;
    const auto index = [](const GridAxis& axis, int32_t n) { return axis.backwards ? kLast - n : n; };
    ArrangedPoint point;
    (arrangement.u.acrossColumns ? point.i : point.j) = index(arrangement.u, a);
    (arrangement.v.acrossColumns ? point.i : point.j) = index(arrangement.v, b);
    return point;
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
