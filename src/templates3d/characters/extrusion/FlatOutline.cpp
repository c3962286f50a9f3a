#include "templates3d/characters/extrusion/FlatOutline.h"

#include <cmath>

namespace orvia::extrusion {

double SignedArea(const Contour& contour)
{
    double twice = 0.0;
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point2& a = contour[i];
        const Point2& b = contour[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5;
}

double FilledArea(const std::vector<Contour>& contours)
{
    double sum = 0.0;
    for (const Contour& contour : contours)
        sum += SignedArea(contour);
    return std::fabs(sum);
}

} // namespace orvia::extrusion
