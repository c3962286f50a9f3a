#include "gl/math/VectorFunctions.h"

#include <cfloat>
#include <cmath>

CVector3f PointDifference(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return CVector3f(x2 - x1, y2 - y1, z2 - z1);
}

float PointDistance(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return VectorLength(x1 - x2, y1 - y2, z1 - z2);
}

float VectorLength(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}

float VectorDot(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return x1 * x2 + y1 * y2 + z1 * z2;
}

CVector3f VectorCross(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return CVector3f(y1 * z2 - z1 * y2, z1 * x2 - x1 * z2, x1 * y2 - y1 * x2);
}

CVector3f VectorNormalized(float x, float y, float z)
{
    const float len = VectorLength(x, y, z);
    if (len == 0.0f)
        return CVector3f();
    return CVector3f(x / len, y / len, z / len);
}

CVector3f VectorProjected(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const CVector3f u = VectorNormalized(x2, y2, z2);
    return u * VectorDot(x1, y1, z1, u.x, u.y, u.z);
}

CVector3f TransformByRowMajorDouble(float x, float y, float z, const double m[16])
{
    return CVector3f(static_cast<float>(x * m[0] + y * m[1] + z * m[2]),
                     static_cast<float>(x * m[4] + y * m[5] + z * m[6]),
                     static_cast<float>(x * m[8] + y * m[9] + z * m[10]));
}

bool IsNearZero(double value)
{
    const double epsilon = FLT_EPSILON;
    return -epsilon < value && value < epsilon;
}

bool IsTriangleClockwise(const float p1[4], const float p2[4], const float p3[4], CMatrix4f m)
{
    float a[4], b[4], c[4];
    m.Transform(a, p1[0], p1[1], p1[2], p1[3]);
    m.Transform(b, p2[0], p2[1], p2[2], p2[3]);
    m.Transform(c, p3[0], p3[1], p3[2], p3[3]);
    const CVector3f bc = CVector3f(b).Cross(CVector3f(c));
    return CVector3f(a).Dot(bc) >= 0.0f;
}
