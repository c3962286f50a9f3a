#include "render/VboGeometry.h"

#include <algorithm>

namespace orvia {

void Box3f::Add(const float point[3])
{
    for (int i = 0; i < 3; ++i) {
        min[i] = valid ? std::min(min[i], point[i]) : point[i];
        max[i] = valid ? std::max(max[i], point[i]) : point[i];
    }
    valid = true;
}

bool Rect2f::Intersects(const Rect2f& other) const
{
    return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
}

Rect2f Rect2f::United(const Rect2f& other) const
{
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    return {std::min(left, other.left), std::min(bottom, other.bottom), std::max(right, other.right),
            std::max(top, other.top)};
}

} // namespace orvia
