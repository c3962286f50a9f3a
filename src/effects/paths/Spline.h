#pragma once

// CSpline: the cubic Bezier curve from p0 to p3 with the control points p1
// (after p0) and p2 (before p3), in the plane. The paths keep it in their
// own namespace: the key interpolation's curve of the same name is another
// class, and one program links both.

namespace orvia::paths {

struct SplinePoint
{
    double x = 0.0;
    double y = 0.0;
};

class CSpline
{
public:
    CSpline(SplinePoint p0, SplinePoint p1, SplinePoint p2, SplinePoint p3) : m_p{p0, p1, p2, p3} {}

    // The point at t in [0, 1].
    SplinePoint Evaluate(double t) const;

private:
    SplinePoint m_p[4];
};

} // namespace orvia::paths
