#include "gl/GLMatrix.h"

GLMatrix::~GLMatrix() = default;

void GLMatrix::GetMatrix(float elements[16]) const
{
    double values[16];
    GetMatrix(values);
    for (int k = 0; k < 16; ++k)
        elements[k] = static_cast<float>(values[k]);
}

void GLMatrix::Origin(float* x, float* y, float* z) const
{
    float* out[3] = {x, y, z};
    for (uint32_t r = 0; r < 3; ++r)
        if (out[r])
            *out[r] = static_cast<float>(At(r, 3));
}

void GLMatrix::Transform(float* x, float* y, float* z) const
{
    float* point[3] = {x, y, z};
    double in[3];
    for (int i = 0; i < 3; ++i)
        in[i] = point[i] ? *point[i] : 0.0;
    for (uint32_t r = 0; r < 3; ++r)
        if (point[r])
            *point[r] = static_cast<float>(At(r, 0) * in[0] + At(r, 1) * in[1] + At(r, 2) * in[2] + At(r, 3));
}
