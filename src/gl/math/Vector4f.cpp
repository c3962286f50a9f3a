#include "gl/math/Vector4f.h"

#include "gl/math/VectorRotation.h"

CVector4f& CVector4f::RotatedX(CVector4f& out, double angle) const
{
    return out = CVector4f(orvia::math::RotateAboutX(Xyz(), angle), w);
}

CVector4f& CVector4f::RotatedY(CVector4f& out, double angle) const
{
    return out = CVector4f(orvia::math::RotateAboutY(Xyz(), angle), w);
}

CVector4f& CVector4f::RotatedZ(CVector4f& out, double angle) const
{
    return out = CVector4f(orvia::math::RotateAboutZ(Xyz(), angle), w);
}

CVector4f& CVector4f::RotatedAbout(CVector4f& out, double angle, const CVector3f& axis) const
{
    CVector3f r;
    Xyz().RotatedAbout(r, angle, axis);
    return out = CVector4f(r, w);
}
