#include "gl/math/FloatGeometry.h"

#include "gl/math/FloatVectorFunctions.h"

#include <cmath>

namespace
{

constexpr float kThreshold = 0.00001f;

float Distance(const Float3& a, const Float3& b)
{
    Float3 d;
    Sub3(d, a, b);
    return d.Length3();
}

} // namespace

void TangentBasis(Float3x3& out, const Float3& p1, const Float3& p2, const Float3& p3,
                  const Float2& t1, const Float2& t2, const Float2& t3, const Float3& normal)
{
    Float3 e1, e2;
    Sub3(e1, p2, p1);
    Sub3(e2, p3, p1);
    const float ds1 = t2.x - t1.x, dt1 = t2.y - t1.y;
    const float ds2 = t3.x - t1.x, dt2 = t3.y - t1.y;
    Float3 tangent(0.0f, 0.0f, 0.0f), binormal(0.0f, 0.0f, 0.0f);
    for (int a = 0; a < 3; ++a)
    {
        Float3 c;
        Cross3(c, Float3(e1[a], ds1, dt1), Float3(e2[a], ds2, dt2));
        if (std::fabs(c.x) > kThreshold)
        {
            tangent[a] = -c.y / c.x;
            binormal[a] = -c.z / c.x;
        }
    }
    // Degenerate texture coordinates leave zero vectors, which the
    // normaliser keeps zero instead of dividing by zero.
    Normalize3(tangent);
    Normalize3(binormal);
    Float3 n;
    Cross3(n, tangent, binormal);
    Normalize3(n);
    Cross3(binormal, n, tangent);
    if (Dot3(n, normal) < 0.0f)
        Negate3(n);
    const Float3 rows[3] = {tangent, binormal, n};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = rows[r][c];
}

void CubeMapDirection(int face, int i, int j, int n, Float3& out)
{
    const float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
    const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
    switch (face)
    {
    case 0: out = Float3(1.0f, -t, -s); break;
    case 1: out = Float3(-1.0f, -t, s); break;
    case 2: out = Float3(s, 1.0f, t); break;
    case 3: out = Float3(s, -1.0f, -t); break;
    case 4: out = Float3(s, -t, 1.0f); break;
    case 5: out = Float3(-s, -t, -1.0f); break;
    default: break;
    }
    Normalize3(out);
}

float TriangleArea(const Float3& a, const Float3& b, const Float3& c)
{
    Float3 ab, bc, ca;
    Cross3(ab, a, b);
    Cross3(bc, b, c);
    Cross3(ca, c, a);
    ab += bc;
    ab += ca;
    return 0.5f * ab.Length3();
}

float TrianglePerimeter(const Float3& a, const Float3& b, const Float3& c)
{
    return Distance(c, a) + Distance(a, b) + Distance(b, c);
}

float Incircle(Float3& centre, const Float3& a, const Float3& b, const Float3& c)
{
    const float area = TriangleArea(a, b, c);
    if (area < kThreshold)
    {
        centre = a;
        return 0.0f;
    }
    const float bc = Distance(b, c), ca = Distance(c, a), ab = Distance(a, b);
    const float perimeter = bc + ca + ab;
    Float3 sum(0.0f, 0.0f, 0.0f);
    MulAdd3(sum, a, bc);
    MulAdd3(sum, b, ca);
    MulAdd3(sum, c, ab);
    Scale3(centre, sum, 1.0f / perimeter);
    return 2.0f * area / perimeter;
}

float Circumcircle(Float3& centre, const Float3& a, const Float3& b, const Float3& c)
{
    Float3 u, v;
    Sub3(u, c, a);
    Sub3(v, b, a);
    const float d1 = Dot3(u, v);
    Sub3(u, c, b);
    Sub3(v, a, b);
    const float d2 = Dot3(u, v);
    Sub3(u, a, c);
    Sub3(v, b, c);
    const float d3 = Dot3(u, v);
    const float c1 = d2 * d3, c2 = d3 * d1, c3 = d1 * d2;
    // c1 + c2 + c3 is the squared length of (b - a) x (c - a): zero for
    // collinear corners, where no circle passes through all three.
    const float sum = c1 + c2 + c3;
    if (!(sum > 0.0f))
    {
        centre = a;
        return 0.0f;
    }
    Float3 weighted(0.0f, 0.0f, 0.0f);
    MulAdd3(weighted, a, c2 + c3);
    MulAdd3(weighted, b, c3 + c1);
    MulAdd3(weighted, c, c1 + c2);
    Scale3(centre, weighted, 1.0f / (2.0f * sum));
    const float product = (d1 + d2) * (d2 + d3) * (d3 + d1);
    return 0.5f * std::sqrt(product / sum);
}

float TrackballProject(float r, float x, float y)
{
    const float d = std::sqrt(x * x + y * y);
    if (d < r * 0.7071067811865476f)
        return std::sqrt(r * r - d * d); // on the sphere
    if (d == 0.0f)
        return 0.0f; // no ball
    const float t = r * 0.70710677f; // on the hyperbolic sheet
    return t * t / d;
}

float FastCos4(float x)
{
    const float x2 = x * x;
    return 1.0f + x2 * (0.03705f * x2 - 0.4967f);
}

float FastCos12(float x)
{
    const float x2 = x * x;
    return 1.0f
           + x2 * (-0.5f
                   + x2 * (0.04166664f + x2 * (-0.0013888397f + x2 * (2.47609e-5f + x2 * -2.605e-7f))));
}
