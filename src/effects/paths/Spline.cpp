#include "effects/paths/Spline.h"

namespace orvia::paths {

SplinePoint CSpline::Evaluate(double t) const
{
    const double u = 1.0 - t;
    const double b0 = u * u * u;
    const double b1 = 3.0 * u * u * t;
    const double b2 = 3.0 * u * t * t;
    const double b3 = t * t * t;
    return {b0 * m_p[0].x + b1 * m_p[1].x + b2 * m_p[2].x + b3 * m_p[3].x,
            b0 * m_p[0].y + b1 * m_p[1].y + b2 * m_p[2].y + b3 * m_p[3].y};
}

} // namespace orvia::paths
