#include "gl/math/Vector3f.h"

#include "gl/math/Matrix4f.h"
#include "gl/math/VectorRotation.h"

CVector3f& CVector3f::RotatedX(CVector3f& out, double angle) const
{
    return out = orvia::math::RotateAboutX(*this, angle);
}

CVector3f& CVector3f::RotatedY(CVector3f& out, double angle) const
{
    return out = orvia::math::RotateAboutY(*this, angle);
}

CVector3f& CVector3f::RotatedZ(CVector3f& out, double angle) const
{
    return out = orvia::math::RotateAboutZ(*this, angle);
}

CVector3f& CVector3f::RotatedAbout(CVector3f& out, double angle, const CVector3f& axis) const
{
    if (angle == 0.0)
        return out = *this;
    float a[3], v[3], r[3];
    CMatrix4f rotation;
    rotation.SetRotation(angle, axis.CopyTo(a));
    rotation.RotateVector(r, CopyTo(v));
    return out = CVector3f(r);
}
