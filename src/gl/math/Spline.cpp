#include "gl/math/Spline.h"

#include "gl/math/BezierSolver.h"

double CSpline::TForX(double x) const
{
    return SolveBezierCoordinate(m_start.x, m_control1.x, m_control2.x, m_end.x, x);
}

double CSpline::TForY(double y) const
{
    return SolveBezierCoordinate(m_start.y, m_control1.y, m_control2.y, m_end.y, y);
}
