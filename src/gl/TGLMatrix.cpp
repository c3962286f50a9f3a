#include "gl/TGLMatrix.h"

#include <cmath>

template <typename T>
TGLMatrix<T>::TGLMatrix() : Base(4, 4)
{
    Base::Unit(4);
}

template <typename T>
TGLMatrix<T>::TGLMatrix(const TGLMatrix& other) : Base(other), m_valid(true)
{
}

template <typename T>
TGLMatrix<T>& TGLMatrix<T>::operator=(const TGLMatrix& other)
{
    if (this != &other) {
        Base::operator=(other);
        m_valid = other.m_valid;
    }
    return *this;
}

template <typename T>
TGLMatrix<T>::~TGLMatrix() = default;

template <typename T>
void TGLMatrix<T>::LoadIdentity()
{
    Base::Unit(4);
}

template <typename T>
void TGLMatrix<T>::LoadMatrix(const T elements[16])
{
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            this->At(r, c) = elements[c * 4 + r];
}

template <typename T>
void TGLMatrix<T>::GetMatrix(T elements[16]) const
{
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            elements[c * 4 + r] = this->At(r, c);
}

template <typename T>
void TGLMatrix<T>::MultMatrix(const T elements[16])
{
    T rowMajor[16];
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            rowMajor[r * 4 + c] = elements[c * 4 + r];
    MultiplyRight(rowMajor);
}

template <typename T>
void TGLMatrix<T>::MultiplyRight(const T a[16])
{
    for (uint32_t r = 0; r < 4; ++r) {
        T row[4];
        for (uint32_t c = 0; c < 4; ++c)
            row[c] = this->At(r, c);
        for (uint32_t c = 0; c < 4; ++c)
            this->At(r, c) = row[0] * a[c] + row[1] * a[4 + c] + row[2] * a[8 + c] + row[3] * a[12 + c];
    }
}

template <typename T>
void TGLMatrix<T>::Translate(T x, T y, T z)
{
    for (uint32_t r = 0; r < 4; ++r)
        this->At(r, 3) += this->At(r, 0) * x + this->At(r, 1) * y + this->At(r, 2) * z;
}

template <typename T>
void TGLMatrix<T>::Scale(T x, T y, T z)
{
    for (uint32_t r = 0; r < 4; ++r) {
        this->At(r, 0) *= x;
        this->At(r, 1) *= y;
        this->At(r, 2) *= z;
    }
}

template <typename T>
void TGLMatrix<T>::RotateX(T angle)
{
    const T a = angle * kDegreesToRadians;
    const T s = std::sin(a);
    const T k = std::cos(a);
    for (uint32_t r = 0; r < 4; ++r) {
        const T m1 = this->At(r, 1);
        const T m2 = this->At(r, 2);
        this->At(r, 1) = k * m1 + s * m2;
        this->At(r, 2) = k * m2 - s * m1;
    }
}

template <typename T>
void TGLMatrix<T>::RotateY(T angle)
{
    const T a = angle * kDegreesToRadians;
    const T s = std::sin(a);
    const T k = std::cos(a);
    for (uint32_t r = 0; r < 4; ++r) {
        const T m0 = this->At(r, 0);
        const T m2 = this->At(r, 2);
        this->At(r, 0) = k * m0 - s * m2;
        this->At(r, 2) = s * m0 + k * m2;
    }
}

template <typename T>
void TGLMatrix<T>::RotateZ(T angle)
{
    const T a = angle * kDegreesToRadians;
    const T s = std::sin(a);
    const T k = std::cos(a);
    for (uint32_t r = 0; r < 4; ++r) {
        const T m0 = this->At(r, 0);
        const T m1 = this->At(r, 1);
        this->At(r, 0) = k * m0 + s * m1;
        this->At(r, 1) = k * m1 - s * m0;
    }
}

template <typename T>
void TGLMatrix<T>::Rotate(T angle, T x, T y, T z)
{
    if (x == T(1) && y == T(0) && z == T(0))
        return RotateX(angle);
    if (x == T(0) && y == T(1) && z == T(0))
        return RotateY(angle);
    if (x == T(0) && y == T(0) && z == T(1))
        return RotateZ(angle);

    const T length = std::sqrt(x * x + y * y + z * z);
    if (!(length > T(0)) || !std::isfinite(length))
        return; // no axis to turn about
    x /= length;
    y /= length;
    z /= length;
    const T a = angle * kDegreesToRadians;
    const T s = std::sin(a);
    const T k = std::cos(a);
    const T t = T(1) - k;
    const T rotation[16] = {
        t * x * x + k,     t * x * y - z * s, t * x * z + y * s, T(0),
        t * y * x + z * s, t * y * y + k,     t * y * z - x * s, T(0),
        t * z * x - y * s, t * z * y + x * s, t * z * z + k,     T(0),
        T(0),              T(0),              T(0),              T(1),
    };
    MultiplyRight(rotation);
}

template <typename T>
void TGLMatrix<T>::Frustum(T l, T r, T b, T t, T n, T f)
{
    if (l == r || b == t || n == f || !(n > T(0)) || !(f > T(0)))
        return; // the driver refuses these with GL_INVALID_VALUE
    const T frustum[16] = {
        T(2) * n / (r - l), T(0),               (r + l) / (r - l), T(0),
        T(0),               T(2) * n / (t - b), (t + b) / (t - b), T(0),
        T(0),               T(0),               (f + n) / (n - f), T(2) * f * n / (n - f),
        T(0),               T(0),               T(-1),             T(0),
    };
    MultiplyRight(frustum);
}

template <typename T>
void TGLMatrix<T>::Ortho(T l, T r, T b, T t, T n, T f)
{
    if (l == r || b == t || n == f)
        return; // the driver refuses these with GL_INVALID_VALUE
    const T ortho[16] = {
        T(2) / (r - l), T(0),           T(0),            -(r + l) / (r - l),
        T(0),           T(2) / (t - b), T(0),            -(t + b) / (t - b),
        T(0),           T(0),           T(-2) / (f - n), -(f + n) / (f - n),
        T(0),           T(0),           T(0),            T(1),
    };
    MultiplyRight(ortho);
}

template <typename T>
void TGLMatrix<T>::Perspective(T fovy, T aspect, T n, T f)
{
    const T halfAngle = fovy * kDegreesToRadians / T(2);
    const T tangent = std::tan(halfAngle);
    if (n == f || aspect == T(0) || std::sin(halfAngle) == T(0) || tangent == T(0))
        return; // GLU leaves the matrix alone for these
    const T g = T(1) / tangent;
    const T perspective[16] = {
        g / aspect, T(0), T(0),              T(0),
        T(0),       g,    T(0),              T(0),
        T(0),       T(0), (n + f) / (n - f), T(2) * f * n / (n - f),
        T(0),       T(0), T(-1),             T(0),
    };
    MultiplyRight(perspective);
}

namespace {

template <typename T>
void Normalize3(T v[3])
{
    const T length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != T(0)) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

template <typename T>
void Cross3(const T a[3], const T b[3], T out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

// As GLU computes it: the side vector is normalised, so an up vector that is
// not perpendicular to the line of sight does not scale the picture.
template <typename T>
void TGLMatrix<T>::LookAt(T eyeX, T eyeY, T eyeZ, T centreX, T centreY, T centreZ, T upX, T upY,
                          T upZ)
{
    T forward[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    T up[3] = {upX, upY, upZ};
    Normalize3(forward);
    Normalize3(up);
    T side[3];
    Cross3(forward, up, side);
    Normalize3(side);
    T trueUp[3];
    Cross3(side, forward, trueUp);
    const T view[16] = {
        side[0],     side[1],     side[2],     T(0),
        trueUp[0],   trueUp[1],   trueUp[2],   T(0),
        -forward[0], -forward[1], -forward[2], T(0),
        T(0),        T(0),        T(0),        T(1),
    };
    MultiplyRight(view);
    Translate(-eyeX, -eyeY, -eyeZ);
}

template class TGLMatrix<double>;
