#pragma once

// CViewportScale: maps viewports given in a standard's raster onto the window
// rectangle that shows the raster, with the rounding each of the render
// context's three viewport calls uses. sx = rectangle width / standard width,
// sy = rectangle height / standard height. The caller applies the result with
// Viewport when `apply` is set.
//
// Sizes and positions that do not fit an int (or are not finite) count as 0.

#include "gl/CS.h"

class CViewportScale
{
public:
    struct Viewport
    {
        bool apply = false; // width and height both nonzero
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    CViewportScale(double sx, double sy) : m_sx(sx), m_sy(sy) {}
    // The scale of a rectangle of the given size showing the standard's raster
    // (0 on an axis where the standard has no size).
    static CViewportScale ForRect(const CS& standard, int rectWidth, int rectHeight);

    double ScaleX() const { return m_sx; }
    double ScaleY() const { return m_sy; }

    // out = (width * sx, height * sy, 0); position truncated toward zero,
    // sizes rounded up.
    Viewport Scaled(float out[3], int x, int y, int width, int height) const;
    // out = (size[0] * sx, size[1] * sy, 0); position and size rounded to the
    // nearest integer, halves away from zero.
    Viewport ScaledRounded(float out[3], const float xy[2], const float size[2]) const;
    // Scales the four values in place and rounds each to 4 decimal places; the
    // viewport covers every pixel they touch: left = floor(x), bottom =
    // floor(y), width = ceil(x + width) - left, height = ceil(y + height) -
    // bottom. `rect` gets the same rectangle in top-down window coordinates of
    // a window `windowHeight` pixels high: left, top, right, bottom.
    Viewport ScaledRect(int rect[4], double& x, double& y, double& width, double& height,
                        int windowHeight) const;

private:
    double m_sx;
    double m_sy;
};
