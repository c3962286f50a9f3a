#pragma once

// CBBox2D: the rectangle of the dynamic crawl and roll layout, four floats
// x0 (left), x1 (right), y0 (top), y1 (bottom) in the window's projection
// units. Width and height may be negative (a flipped rectangle).

#include <algorithm>
#include <limits>
#include <utility>

class CBBox2D
{
public:
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y0 = 0.0f;
    float y1 = 0.0f;

    CBBox2D() = default;
    // From a corner and a size.
    CBBox2D(float x, float y, float width, float height) : x0(x), x1(x + width), y0(y), y1(y + height) {}

    void Set(float left, float top, float right, float bottom)
    {
        x0 = left;
        y0 = top;
        x1 = right;
        y1 = bottom;
    }
    void Clear() { Set(0.0f, 0.0f, 0.0f, 0.0f); }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool IsFlippedX() const { return x0 > x1; }
    bool IsFlippedY() const { return y0 > y1; }
    std::pair<float, float> TopLeft() const { return {x0, y0}; }
    std::pair<float, float> BottomRight() const { return {x1, y1}; }
    bool IsEmpty() const { return Width() == 0.0f || Height() == 0.0f; }
    bool IsUnset() const
    {
        constexpr float kUnset = std::numeric_limits<float>::max();
        return x0 == kUnset || y0 == kUnset;
    }
    void Offset(float dx, float dy)
    {
        x0 += dx;
        x1 += dx;
        y0 += dy;
        y1 += dy;
    }
    void Extend(float x, float y)
    {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    void Normalize()
    {
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
    }
    CBBox2D Normalized() const
    {
        CBBox2D box = *this;
        box.Normalize();
        return box;
    }

    // Overlap of the normalized rectangles; touching edges count.
    static bool Intersects(const CBBox2D& a, const CBBox2D& b)
    {
        const CBBox2D p = a.Normalized();
        const CBBox2D q = b.Normalized();
        return p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1;
    }
    // `a` becomes the normalized intersection, all 0 when they do not meet.
    static void Intersect(CBBox2D& a, const CBBox2D& b)
    {
        if (!Intersects(a, b)) {
            a.Clear();
            return;
        }
        const CBBox2D p = a.Normalized();
        const CBBox2D q = b.Normalized();
        a.Set(std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1), std::min(p.y1, q.y1));
    }
    // When `b` covers `a` in one dimension and reaches past one edge in the
    // other, that edge of `a` moves to `b`'s opposite edge.
    static void Subtract(CBBox2D& a, const CBBox2D& b)
    {
        a.Normalize();
        const CBBox2D q = b.Normalized();
        if (q.y0 <= a.y0 && q.y1 >= a.y1) {
            if (q.x0 <= a.x0 && q.x1 > a.x0 && q.x1 < a.x1)
                a.x0 = q.x1;
            else if (q.x1 >= a.x1 && q.x0 < a.x1 && q.x0 > a.x0)
                a.x1 = q.x0;
        } else if (q.x0 <= a.x0 && q.x1 >= a.x1) {
            if (q.y0 <= a.y0 && q.y1 > a.y0 && q.y1 < a.y1)
                a.y0 = q.y1;
            else if (q.y1 >= a.y1 && q.y0 < a.y1 && q.y0 > a.y0)
                a.y1 = q.y0;
        }
    }
    // `a` grows by both corners of `b`; a set rectangle keeps its orientation.
    static void Union(CBBox2D& a, const CBBox2D& b)
    {
        if (a.IsUnset()) {
            a = b.Normalized();
            return;
        }
        const bool flipX = a.IsFlippedX();
        const bool flipY = a.IsFlippedY();
        a.Normalize();
        a.Extend(b.x0, b.y0);
        a.Extend(b.x1, b.y1);
        if (flipX)
            std::swap(a.x0, a.x1);
        if (flipY)
            std::swap(a.y0, a.y1);
    }
};
