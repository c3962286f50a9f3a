#include "gl/math/Plane.h"

#include <cmath>

CPlane& CPlane::SetFromPoints(const CVector3f& p1, const CVector3f& p2, const CVector3f& p3)
{
    CVector3f normal = (p2 - p1).Cross(p3 - p1);
    normal.Normalize();
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = -normal.Dot(p1);
    return *this;
}

CPlane& CPlane::Normalize()
{
    const float len = Normal().Length();
    if (len != 0.0f)
    {
        a /= len;
        b /= len;
        c /= len;
        d /= len;
    }
    return *this;
}

CPlane& CPlane::Interpolate(CPlane& out, const CPlane& other, float t) const
{
    CVector3f normal = Normal() * (1.0f - t) + other.Normal() * t;
    normal.Normalize();
    const float dv = (1.0f - t) * d + t * other.d;
    out.Set(normal.x, normal.y, normal.z, dv);
    return out;
}

bool CPlane::Intersect3(const CPlane& plane2, const CPlane& plane3, CVector3f& out) const
{
    const CVector3f n = Normal(), p = plane2.Normal(), q = plane3.Normal();
    const CVector3f pq = p.Cross(q);
    const float det = n.Dot(pq);
    if (det == 0.0f)
        return false;
    const CVector3f s = pq * d + q.Cross(n) * plane2.d + n.Cross(p) * plane3.d;
    out = s * (-1.0f / det);
    return true;
}
