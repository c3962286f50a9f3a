#pragma once

// The cubic convolution kernel and the four-point interpolations built on it,
// used by the value-noise lattice (NoiseLattice.h).

// The kernel: (a + 2)x^3 - (a + 3)x^2 + 1 on [0, 1), a x^3 - 5a x^2 + 8a x - 4a
// on [1, 2], 0 elsewhere (also for x < 0).
float CubicWeight(float x, float a);

// The samples p-1, p0, p1, p2 at offsets -1, 0, 1, 2 weighted at fraction t
// in [0, 1) with the kernel of a = -0.75.
float CubicInterpolate(float t, float pm1, float p0, float p1, float p2);
float CubicInterpolateArray(float t, const float p[4]);
// The same with the kernel of a = -1, its weights written out.
float CubicInterpolateSharp(float t, const float p[4]);
