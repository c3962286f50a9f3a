#pragma once

// CSpline: a cubic Bezier segment in the plane, in double precision.
//
// B(t) = (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3, t in [0, 1],
// with P0 the start, P3 the end, P1 the handle leaving the start and P2 the
// handle arriving at the end. Key interpolation reads it as a function y(x)
// (keys at (frame, value), handles between them): YForX solves x(t) = x and
// returns y(t). For an x(t) that is monotonic, as keys whose handles do not
// overhang give, exactly one t in [0, 1] answers; with overhanging handles the
// solver's first answer wins. An x outside the segment maps to t = 0, so
// YForX then returns the start value.

class CSpline
{
public:
    struct Point
    {
        double x = 0.0;
        double y = 0.0;
    };

    CSpline(const Point& start, const Point& end, const Point& control1, const Point& control2)
        : m_start(start), m_end(end), m_control1(control1), m_control2(control2)
    {
    }
    // End points only: the handles start on the end points (a straight
    // segment) until SetControlPoints assigns them.
    CSpline(const Point& start, const Point& end)
        : m_start(start), m_end(end), m_control1(start), m_control2(end)
    {
    }
    CSpline(const CSpline&) = default;
    CSpline& operator=(const CSpline&) = default;
    virtual ~CSpline() = default;

    void SetControlPoints(const Point& control1, const Point& control2)
    {
        m_control1 = control1;
        m_control2 = control2;
    }
    const Point& Start() const { return m_start; }
    const Point& End() const { return m_end; }
    const Point& Control1() const { return m_control1; }
    const Point& Control2() const { return m_control2; }

    // B(t); exactly the start at t = 0 and the end at t = 1.
    Point Evaluate(double t) const { return Point{XAt(t), YAt(t)}; }
    double XAt(double t) const { return Bezier(m_start.x, m_control1.x, m_control2.x, m_end.x, t); }
    double YAt(double t) const { return Bezier(m_start.y, m_control1.y, m_control2.y, m_end.y, t); }

    // The t in [0, 1] where x(t) (or y(t)) has the given value; 0 when none.
    double TForX(double x) const;
    double TForY(double y) const;
    // The curve read as a function: y at x, x at y.
    double YForX(double x) const { return YAt(TForX(x)); }
    double XForY(double y) const { return XAt(TForY(y)); }

    // The names the motion path's ease phases use.
    double ParameterAtX(double x) const { return TForX(x); }
    double YAtParameter(double t) const { return YAt(t); }

private:
    static double Bezier(double p0, double p1, double p2, double p3, double t)
    {
        const double u = 1.0 - t;
        return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
    }

    Point m_start;
    Point m_end;
    Point m_control1;
    Point m_control2;
};
