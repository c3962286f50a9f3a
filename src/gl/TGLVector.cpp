#include "gl/TGLVector.h"

#include <cmath>

template <typename T>
TGLVector<T>::TGLVector() : Base(1, 4)
{
}

template <typename T>
TGLVector<T>::TGLVector(T x, T y, T z, T w) : Base(1, 4)
{
    this->At(0, 0) = x;
    this->At(0, 1) = y;
    this->At(0, 2) = z;
    this->At(0, 3) = w;
}

template <typename T>
TGLVector<T>::TGLVector(const TGLVector& other) : Base(other), m_valid(true)
{
}

template <typename T>
TGLVector<T>& TGLVector<T>::operator=(const TGLVector& other)
{
    if (this != &other) {
        Base::operator=(other);
        m_valid = other.m_valid;
    }
    return *this;
}

template <typename T>
TGLVector<T>::~TGLVector() = default;

template <typename T>
T& TGLVector<T>::operator[](uint32_t index)
{
    if (index > 3)
        stl_matrix::math::MatrixError("GLVector::operator[]: Index out of range!");
    return this->At(0, index);
}

template <typename T>
const T& TGLVector<T>::operator[](uint32_t index) const
{
    if (index > 3)
        stl_matrix::math::MatrixError("GLVector::operator[]: Index out of range!");
    return this->At(0, index);
}

template <typename T>
void TGLVector<T>::Normalize()
{
    const T length = this->Norm();
    if (length != T(0))
        *this /= length;
}

template <typename T>
TGLVector<T> TGLVector<T>::Cross(const TGLVector& b) const
{
    const TGLVector& a = *this;
    return TGLVector(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], T(0));
}

template class TGLVector<double>;
