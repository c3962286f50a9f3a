#pragma once

// CPlane: the plane a*x + b*y + c*z + d = 0; (a, b, c) is its normal, kept at
// unit length when the plane is built from points. Points are classified
// against it with a tolerance of 0.005 on either side.

#include "gl/math/Vector3f.h"

class CPlane
{
public:
    // Results of Classify.
    static constexpr int kOnPlane = 0;
    static constexpr int kInFront = 1;
    static constexpr int kBehind = 2;
    // Half-thickness of the plane for Classify.
    static constexpr float kClassifyTolerance = 0.005f;

    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    CPlane() = default;
    CPlane(float av, float bv, float cv, float dv) : a(av), b(bv), c(cv), d(dv) {}

    CVector3f Normal() const { return CVector3f(a, b, c); }

    CPlane& Set(float av, float bv, float cv, float dv)
    {
        a = av;
        b = bv;
        c = cv;
        d = dv;
        return *this;
    }
    // Moves the plane through p, keeping the normal.
    CPlane& SetPoint(const CVector3f& p)
    {
        d = -(a * p.x + b * p.y + c * p.z);
        return *this;
    }
    // Plane through three points, normal (p2 - p1) x (p3 - p1) normalised.
    CPlane& SetFromPoints(const CVector3f& p1, const CVector3f& p2, const CVector3f& p3);
    // Divides a, b, c and d by the normal's length; unchanged when it is 0.
    CPlane& Normalize();

    // Signed distance (exact for a unit normal).
    float Distance(const CVector3f& p) const { return a * p.x + b * p.y + c * p.z + d; }
    // kInFront above +0.005, kBehind below -0.005, else kOnPlane.
    int Classify(const CVector3f& p) const
    {
        const float distance = Distance(p);
        if (distance > kClassifyTolerance)
            return kInFront;
        if (distance < -kClassifyTolerance)
            return kBehind;
        return kOnPlane;
    }
    // Normal: normalised blend of the two normals; d: linear blend.
    CPlane& Interpolate(CPlane& out, const CPlane& other, float t) const;
    bool IsEqual(const CPlane& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
    // The point common to this plane and two others; false (output untouched)
    // when the determinant of the three normals is exactly 0.
    bool Intersect3(const CPlane& plane2, const CPlane& plane3, CVector3f& out) const;

    bool operator==(const CPlane& o) const { return IsEqual(o); }
    bool operator!=(const CPlane& o) const { return !IsEqual(o); }
};
