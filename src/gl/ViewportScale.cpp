#include "gl/ViewportScale.h"

#include "gl/Rounding.h"

#include <cmath>

namespace {

// Whole values that do not fit an int (and NaN) count as 0.
int ToInt(double whole)
{
    if (!(std::fabs(whole) <= 2147483647.0))
        return 0;
    return static_cast<int>(whole);
}

int SafeRound(double value)
{
    return std::isfinite(value) ? RoundToInt(value) : 0;
}

CViewportScale::Viewport Make(int x, int y, int width, int height)
{
    return {width != 0 && height != 0, x, y, width, height};
}

} // namespace

CViewportScale CViewportScale::ForRect(const CS& standard, int rectWidth, int rectHeight)
{
    const double sx = standard.width != 0 ? static_cast<double>(rectWidth) / standard.width : 0.0;
    const double sy = standard.height != 0 ? static_cast<double>(rectHeight) / standard.height : 0.0;
    return CViewportScale(sx, sy);
}

CViewportScale::Viewport CViewportScale::Scaled(float out[3], int x, int y, int width,
                                                int height) const
{
    const double w = width * m_sx;
    const double h = height * m_sy;
    out[0] = static_cast<float>(w);
    out[1] = static_cast<float>(h);
    out[2] = 0.0f;
    return Make(ToInt(std::trunc(x * m_sx)), ToInt(std::trunc(y * m_sy)), ToInt(std::ceil(w)),
                ToInt(std::ceil(h)));
}

CViewportScale::Viewport CViewportScale::ScaledRounded(float out[3], const float xy[2],
                                                       const float size[2]) const
{
    const double w = size[0] * m_sx;
    const double h = size[1] * m_sy;
    out[0] = static_cast<float>(w);
    out[1] = static_cast<float>(h);
    out[2] = 0.0f;
    return Make(SafeRound(xy[0] * m_sx), SafeRound(xy[1] * m_sy), SafeRound(w), SafeRound(h));
}

CViewportScale::Viewport CViewportScale::ScaledRect(int rect[4], double& x, double& y,
                                                    double& width, double& height,
                                                    int windowHeight) const
{
    x = RoundToDecimals(x * m_sx, 4);
    width = RoundToDecimals(width * m_sx, 4);
    y = RoundToDecimals(y * m_sy, 4);
    height = RoundToDecimals(height * m_sy, 4);
    const int left = ToInt(std::floor(x));
    const int bottom = ToInt(std::floor(y));
    const int w = ToInt(std::ceil(x + width) - left);
    const int h = ToInt(std::ceil(y + height) - bottom);
    rect[0] = left;
    rect[1] = ToInt(static_cast<double>(windowHeight) - h - bottom);
    rect[2] = ToInt(static_cast<double>(left) + w);
    rect[3] = ToInt(static_cast<double>(windowHeight) - bottom);
    return Make(left, bottom, w, h);
}
