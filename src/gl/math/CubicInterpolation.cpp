#include "gl/math/CubicInterpolation.h"

float CubicWeight(float x, float a)
{
    if (x < 0.0f)
        return 0.0f;
    if (x < 1.0f)
        return (a + 2.0f) * x * x * x - (a + 3.0f) * x * x + 1.0f;
    if (x <= 2.0f)
        return a * x * x * x - 5.0f * a * x * x + 8.0f * a * x - 4.0f * a;
    return 0.0f;
}

float CubicInterpolate(float t, float pm1, float p0, float p1, float p2)
{
    constexpr float a = -0.75f;
    return CubicWeight(t + 1.0f, a) * pm1 + CubicWeight(t, a) * p0 + CubicWeight(1.0f - t, a) * p1
           + CubicWeight(2.0f - t, a) * p2;
}

float CubicInterpolateArray(float t, const float p[4])
{
    return CubicInterpolate(t, p[0], p[1], p[2], p[3]);
}

float CubicInterpolateSharp(float t, const float p[4])
{
    const float u = t + 1.0f;
    const float s = 1.0f - t;
    const float v = 2.0f - t;
    const float w0 = 5.0f * u * u - u * u * u - 8.0f * u + 4.0f;
    const float w1 = t * t * t - 2.0f * t * t + 1.0f;
    const float w2 = 1.0f + s * s * s - 2.0f * s * s;
    const float w3 = 5.0f * v * v - v * v * v - 8.0f * v + 4.0f;
    return w0 * p[0] + w1 * p[1] + w2 * p[2] + w3 * p[3];
}
