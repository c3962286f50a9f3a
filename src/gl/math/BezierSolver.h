#pragma once

// Root finding behind CSpline: reading a planar cubic Bezier curve as a
// function of one coordinate means solving a cubic in the curve parameter t.

// Real cube root: pow(v, 1/3), negated for a negative v.
double CubeRoot(double v);

// Real roots of a*t^3 + b*t^2 + c*t + d = 0 into roots[0..2]; returns their
// count. A proper cubic is solved in closed form, roots in this order: for
// three distinct roots m*cos(phi), -m*cos(phi + pi/3), -m*cos(phi - pi/3)
// (shifted by -b/3a); for a double root -u then 2u. When the cubic term is
// negligible against the others (|a| <= FLT_EPSILON * max(|b|, |c|, |d|),
// for example x(t) of a curve with evenly spaced handles) the quadratic or
// linear equation is solved instead, its roots in ascending order and refined
// on the full cubic; roots that vanish beyond that range are not reported.
// An equation with all coefficients zero reports the single root 0.
int SolveCubic(double a, double b, double c, double d, double roots[3]);

// Parameter t in [0, 1] at which the Bezier coordinate with control values
// p0, p1, p2, p3 equals `value`: the first root of the cubic, in the solver's
// order, that lies in [0, 1] or within FLT_EPSILON of either end (a root just
// below 0 keeps its own value, one just above 1 counts as 1). When rounding
// pushed every root out although the value lies between p0 and p3, the root
// in [0, 1] is found by bisection. 0 for a value outside the curve's range.
double SolveBezierCoordinate(double p0, double p1, double p2, double p3, double value);
