#pragma once

// CQuaternion: rotation quaternion (x, y, z, w), (x, y, z) the vector part and
// w the scalar part; identity (0, 0, 0, 1). Products are Hamilton products:
// q1 * q2 applies q2 first. Axis-angle operations use radians; the Euler
// setter takes degrees and the Euler getter returns radians. The Euler order
// is X first, then Y, then Z (q = qZ * qY * qX), as CMatrix4f's.
// The interpolations (slerp with spins, squad) are in QuaternionFunctions.h.

class CMatrix4f;

class CQuaternion
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Identity.
    CQuaternion() = default;
    CQuaternion(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
    // Rotation by `angle` radians about `axis`.
    CQuaternion(const float axis[3], float angle) { SetAxisAngle(axis, angle); }
    // Euler angles in degrees.
    CQuaternion(double eulerX, double eulerY, double eulerZ)
    {
        SetEulerAngles(eulerX, eulerY, eulerZ);
    }

    // ---- construction and access ----
    CQuaternion& SetIdentity() { return Set(0.0f, 0.0f, 0.0f, 1.0f); }
    CQuaternion& Set(float xv, float yv, float zv, float wv)
    {
        x = xv;
        y = yv;
        z = zv;
        w = wv;
        return *this;
    }
    CQuaternion& Set(const CQuaternion& other) { return *this = other; }
    void Get(float& xv, float& yv, float& zv, float& wv) const
    {
        xv = x;
        yv = y;
        zv = z;
        wv = w;
    }
    // Identity for an axis shorter than FLT_EPSILON; the axis is normalised.
    CQuaternion& SetAxisAngle(const float axis[3], float angle);
    // Angle 0 about (0, 0, 1) for a quaternion without rotation.
    void GetAxisAngle(float axis[3], float& angle) const;
    // Degrees; each angle reduced to [0, 360).
    CQuaternion& SetEulerAngles(double ex, double ey, double ez);
    // Radians.
    void GetEulerAngles(float& ex, float& ey, float& ez) const;
    // Rotations about one axis by an angle in degrees.
    CQuaternion& SetRotationX(double angle);
    CQuaternion& SetRotationY(double angle);
    CQuaternion& SetRotationZ(double angle);
    // Writes the rotation into the upper-left 3x3; the other elements stay.
    CMatrix4f& ToMatrix(CMatrix4f& out) const;
    // Within FLT_EPSILON of identity (w strictly within 1 -+ 1e-7).
    bool IsIdentity() const;
    bool IsEqual(const CQuaternion& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    bool IsNotEqual(const CQuaternion& o) const { return !IsEqual(o); }

    // ---- arithmetic ----
    // out = this * other (Hamilton product); out may be an operand.
    CQuaternion& Multiply(CQuaternion& out, const CQuaternion& other) const;
    CQuaternion& Add(CQuaternion& out, const CQuaternion& other) const
    {
        return out.Set(x + other.x, y + other.y, z + other.z, w + other.w);
    }
    CQuaternion& Subtract(CQuaternion& out, const CQuaternion& other) const
    {
        return out.Set(x - other.x, y - other.y, z - other.z, w - other.w);
    }
    CQuaternion& Scaled(CQuaternion& out, const double& s) const;
    // Division by s; an unchanged copy when s is exactly 0.
    CQuaternion& Divided(CQuaternion& out, const double& s) const;
    CQuaternion& Negated(CQuaternion& out) const { return out.Set(-x, -y, -z, -w); }
    CQuaternion& Conjugate() { return Conjugated(*this); }
    CQuaternion& Conjugated(CQuaternion& out) const { return out.Set(-x, -y, -z, w); }
    // Conjugate / norm squared; the zero quaternion gives zero.
    CQuaternion& Inverse(CQuaternion& out) const;
    float Dot(const CQuaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    float NormSquared() const { return Dot(*this); }
    // Divides by the length, then clamps each component to [-1, 1]; the zero
    // quaternion becomes identity.
    CQuaternion& Normalize();

    // General logarithm and exponential.
    CQuaternion& Log(CQuaternion& out) const;
    CQuaternion& Exp(CQuaternion& out) const;
    CQuaternion& LogInPlace() { return Log(*this); }
    CQuaternion& ExpInPlace() { return Exp(*this); }

    // Classic slerp of two quaternions given as four floats each (x, y, z, w)
    // into this one; the result is not normalised.
    CQuaternion& Slerp(const float q1[4], const float q2[4], float t);

    CQuaternion& operator*=(const CQuaternion& other) { return Multiply(*this, other); }
    CQuaternion operator*(const CQuaternion& other) const
    {
        CQuaternion r;
        return Multiply(r, other);
    }
    CQuaternion operator+(const CQuaternion& other) const
    {
        CQuaternion r;
        return Add(r, other);
    }
    CQuaternion operator-(const CQuaternion& other) const
    {
        CQuaternion r;
        return Subtract(r, other);
    }
    CQuaternion operator*(double s) const
    {
        CQuaternion r;
        return Scaled(r, s);
    }
    CQuaternion operator-() const { return CQuaternion(-x, -y, -z, -w); }
    bool operator==(const CQuaternion& o) const { return IsEqual(o); }
    bool operator!=(const CQuaternion& o) const { return !IsEqual(o); }
};

// Free forms.
inline CQuaternion Conjugate(const CQuaternion& q)
{
    return CQuaternion(-q.x, -q.y, -q.z, q.w);
}
CQuaternion Inverse(const CQuaternion& q);
inline float Dot(const CQuaternion& a, const CQuaternion& b)
{
    return a.Dot(b);
}
