#pragma once

// RectD: a rectangle of doubles as the 3D text manager keeps extents and
// windows: left, right, top, bottom, with top the larger y. An unset
// rectangle (left or top at the largest double) takes whatever it is first
// extended or united with.

#include <algorithm>
#include <limits>
#include <utility>

struct RectD
{
    static constexpr double kUnset = std::numeric_limits<double>::max();

    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    static RectD Unset() { return RectD{kUnset, -kUnset, kUnset, -kUnset}; }
    bool IsUnset() const { return left == kUnset || top == kUnset; }
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    // Zero (or not a number) width or height.
    bool IsEmpty() const { return !(Width() != 0.0) || !(Height() != 0.0); }
    void Offset(double dx, double dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    RectD Normalised() const
    {
        RectD r = *this;
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.bottom > r.top)
            std::swap(r.bottom, r.top);
        return r;
    }
    // Overlap after normalising both; touching edges count.
    bool Intersects(const RectD& other) const
    {
        const RectD a = Normalised();
        const RectD b = other.Normalised();
        return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
    }
    // Grows to take in `other` (an unset rectangle becomes it).
    void Unite(const RectD& other)
    {
        if (IsUnset()) {
            *this = other;
            return;
        }
        const RectD b = other.Normalised();
        left = std::min(left, b.left);
        right = std::max(right, b.right);
        top = std::max(top, b.top);
        bottom = std::min(bottom, b.bottom);
    }
};
