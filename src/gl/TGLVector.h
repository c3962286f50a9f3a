#pragma once

// TGLVector<T>: a four-component vector (x, y, z, w) of the rendering layer,
// kept as a one-row matrix. Instantiated for double in TGLVector.cpp.

#include "gl/StlMatrix.h"

template <typename T>
class TGLVector : public stl_matrix::math::matrix<T>
{
public:
    // (0, 0, 0, 0).
    TGLVector();
    TGLVector(T x, T y, T z, T w);
    // Copies the components; the copy is valid.
    TGLVector(const TGLVector& other);
    // Copies the components and the flag.
    TGLVector& operator=(const TGLVector& other);
    virtual ~TGLVector();

    // Components 0 to 3; any other index is an error that ends the process
    // ("GLVector::operator[]: Index out of range!").
    T& operator[](uint32_t index);
    const T& operator[](uint32_t index) const;

    // Divides all four components by their Euclidean length, unless that
    // length is exactly 0.
    void Normalize();
    // this x other on the first three components (right-handed); w is 0.
    TGLVector Cross(const TGLVector& other) const;

    void Valid(bool valid) { m_valid = valid; }
    bool Valid() const { return m_valid; }

private:
    using Base = stl_matrix::math::matrix<T>;

    bool m_valid = true;
};

extern template class TGLVector<double>;
