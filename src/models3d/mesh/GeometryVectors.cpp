#include "models3d/mesh/GeometryVectors.h"

#include <limits>

namespace orvia {

float* Vec3Add(const float a[3], const float b[3], float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(static_cast<double>(a[k]) + static_cast<double>(b[k]));
    return out;
}

float* Vec3Scale(const float a[3], float s, float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(static_cast<double>(a[k]) * static_cast<double>(s));
    return out;
}

float* Vec4Subtract(const float a[4], const float b[4], float out[4])
{
    for (int k = 0; k < 4; ++k)
        out[k] = a[k] - b[k];
    return out;
}

float* DivideVector4(const float v[4], float out[4], float s)
{
    for (int k = 0; k < 4; ++k)
        out[k] = s == 0.0f ? 0.0f : v[k] / s;
    return out;
}

float* ResetBounds3D(float bounds[6])
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        bounds[axis * 2] = kLargest;
        bounds[axis * 2 + 1] = -kLargest;
    }
    return bounds;
}

} // namespace orvia
