#include "core/files/MonitorRect.h"

namespace orvia {

namespace {

// A work area with exclusive right and bottom edges.
struct Area
{
    int32_t left, top, right, bottom;
};

Area Edges(const QRect& rect)
{
    return Area{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

bool HoldsWhole(const Area& a, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return left > a.left && right < a.right && top > a.top && bottom < a.bottom;
}

bool HoldsTopEdge(const Area& a, int32_t left, int32_t top, int32_t right)
{
    return right > a.left && left < a.right && top > a.top && top < a.bottom;
}

} // namespace

bool IsRectOnMonitor(int32_t left, int32_t top, int32_t right, int32_t bottom, bool whole,
                     const std::vector<QRect>& workAreas)
{
    for (const QRect& rect : workAreas) {
        const Area area = Edges(rect);
        if (whole ? HoldsWhole(area, left, top, right, bottom) : HoldsTopEdge(area, left, top, right))
            return true;
    }
    return false;
}

} // namespace orvia
