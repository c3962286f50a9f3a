#include "effects/PageCurlGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvia::effects {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTravel = 1.5;
constexpr int32_t kLast = kCurlGridSide - 1;
constexpr int32_t kCornerLines = 2 * kLast + 1; // 15 diagonals
constexpr int32_t kEdgeLines = kCurlGridSide;   // 8 rows or columns

// The fold line (0 = the named corner or edge) grid point (i, j) belongs to.
int32_t LineOf(PageLift lift, int32_t i, int32_t j)
{
    switch (lift) {
    case PageLift::UpperLeft:
        return i + j;
    case PageLift::LowerRight:
        return 2 * kLast - (i + j);
    case PageLift::UpperRight:
        return j - i + kLast;
    case PageLift::LowerLeft:
        return i - j + kLast;
    case PageLift::Left:
        return i;
    case PageLift::Right:
        return kLast - i;
    case PageLift::Up:
        return j;
    case PageLift::Down:
        return kLast - j;
    }
    return 0;
}

// The shared motion vector (X, Y) of every line, the signs by the lift.
void Motion(PageLift lift, double width, double height, double* x, double* y)
{
    const double extent = CurlExtent(lift, width, height);
    double mx = 0.0;
    double my = 0.0;
    if (IsCornerLift(lift)) {
        const double q = std::atan2(height, width);
        mx = kTravel * extent * std::sin(q);
        my = kTravel * extent * std::cos(q);
    } else if (lift == PageLift::Left || lift == PageLift::Right) {
        mx = kTravel * extent;
    } else {
        my = kTravel * extent;
    }
    const bool right = lift == PageLift::UpperRight || lift == PageLift::LowerRight || lift == PageLift::Right;
    const bool left = lift == PageLift::UpperLeft || lift == PageLift::LowerLeft || lift == PageLift::Left;
    const bool up = lift == PageLift::UpperRight || lift == PageLift::UpperLeft || lift == PageLift::Up;
    const bool down = lift == PageLift::LowerLeft || lift == PageLift::LowerRight || lift == PageLift::Down;
    *x = right ? mx : (left ? -mx : 0.0);
    *y = up ? my : (down ? -my : 0.0);
}

} // namespace

bool IsCornerLift(PageLift lift)
{
    return lift == PageLift::UpperLeft || lift == PageLift::LowerLeft || lift == PageLift::UpperRight ||
           lift == PageLift::LowerRight;
}

double CurlExtent(PageLift lift, double width, double height)
{
    if (IsCornerLift(lift))
        return std::sqrt(width * width + height * height);
    return lift == PageLift::Left || lift == PageLift::Right ? width : height;
}

double CurlRadius(PageLift lift, double width, double height)
{
    return CurlExtent(lift, width, height) / (4.0 * kPi);
}

CurlGrid RestPage(double width, double height)
{
    CurlGrid grid{};
    for (int32_t j = 0; j < kCurlGridSide; ++j)
        for (int32_t i = 0; i < kCurlGridSide; ++i)
            grid[j][i] = {i * width / kLast - width / 2.0, height / 2.0 - j * height / kLast, 0.0};
    return grid;
}

CurlGrid CurlPage(PageLift lift, double progress, double width, double height, double liftSign)
{
    CurlGrid grid = RestPage(width, height);
    const int32_t lastLine = (IsCornerLift(lift) ? kCornerLines : kEdgeLines) - 1;
    const double radius = CurlRadius(lift, width, height);
    double mx = 0.0;
    double my = 0.0;
    Motion(lift, width, height, &mx, &my);
    for (int32_t j = 0; j < kCurlGridSide; ++j) {
        for (int32_t i = 0; i < kCurlGridSide; ++i) {
            const double start = static_cast<double>(LineOf(lift, i, j)) / lastLine;
            if (progress < start)
                continue;
            const double d = progress - start;
            CurlPoint& point = grid[j][i];
            point.x -= mx * d;
            point.y -= my * d;
            point.z += liftSign * (1.0 - std::cos(2.0 * kPi * d)) * radius;
        }
    }
    return grid;
}

} // namespace orvia::effects
