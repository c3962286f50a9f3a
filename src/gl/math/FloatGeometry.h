#pragma once

// Geometry routines of the free-function math library: tangent-space bases,
// cube-map directions, triangle measures, the trackball's lifting of a point
// and fast cosine approximations.

#include "gl/math/Float2.h"
#include "gl/math/Float3.h"
#include "gl/math/Float3x3.h"

// Rows T, B, N of the tangent-space basis of a triangle with positions p1..p3
// and texture coordinates t1..t3; N is turned to the side of `normal`.
void TangentBasis(Float3x3& out, const Float3& p1, const Float3& p2, const Float3& p3,
                  const Float2& t1, const Float2& t2, const Float2& t3, const Float3& normal);
// Unit direction through the centre of texel (i, j) of cube-map face 0-5
// (+X, -X, +Y, -Y, +Z, -Z) of n x n texels.
void CubeMapDirection(int face, int i, int j, int n, Float3& out);
float TriangleArea(const Float3& a, const Float3& b, const Float3& c);
float TrianglePerimeter(const Float3& a, const Float3& b, const Float3& c);
// Centre and radius of the inscribed circle; centre a and radius 0 for a
// triangle with (nearly) no area.
float Incircle(Float3& centre, const Float3& a, const Float3& b, const Float3& c);
// Centre and radius of the circumscribed circle; centre a and radius 0 for
// collinear corners, which have none.
float Circumcircle(Float3& centre, const Float3& a, const Float3& b, const Float3& c);
// Height of (x, y) lifted onto a ball of radius r that turns into a
// hyperbolic sheet away from the centre.
float TrackballProject(float r, float x, float y);
// Polynomial approximations of cos x, accurate near 0.
float FastCos4(float x);
float FastCos12(float x);
