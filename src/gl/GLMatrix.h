#pragma once

// GLMatrix: the double 4x4 matrix of the rendering layer (TGLMatrix<double>)
// with the float read-outs and point mapping that the renderer's matrix
// mirror answers queries with.

#include "gl/TGLMatrix.h"

class GLMatrix : public TGLMatrix<double>
{
public:
    GLMatrix() = default;
    GLMatrix(const GLMatrix& other) = default;
    GLMatrix& operator=(const GLMatrix& other) = default;
    ~GLMatrix() override;

    using TGLMatrix<double>::GetMatrix;
    // The 16 elements column by column, as floats.
    void GetMatrix(float elements[16]) const;

    // Writes the translation (elements (0, 3), (1, 3), (2, 3)) to each pointer
    // that is not null.
    void Origin(float* x, float* y, float* z) const;
    // Replaces each given coordinate of the point (x, y, z) by that coordinate
    // of M * (x, y, z, 1), without dividing by the fourth one. A null pointer
    // reads as 0 and is not written.
    void Transform(float* x, float* y, float* z) const;
};
