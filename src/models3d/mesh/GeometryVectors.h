#pragma once

// Small vector and bounds routines beside the model code: three-float and
// four-float vectors (x, y, z[, w]) and six-float bounds (minimum x, maximum
// x, minimum y, maximum y, minimum z, maximum z). Each returns its output.

namespace orvia {

// out = a + b and out = a x s, each component formed in double precision.
float* Vec3Add(const float a[3], const float b[3], float out[3]);
float* Vec3Scale(const float a[3], float s, float out[3]);
// out = a - b.
float* Vec4Subtract(const float a[4], const float b[4], float out[4]);
// out = v / s; (0, 0, 0, 0) for s = 0.
float* DivideVector4(const float v[4], float out[4], float s);
// Empty bounds: every minimum the largest float, every maximum its negative,
// so that the first point added becomes both.
float* ResetBounds3D(float bounds[6]);

} // namespace orvia
