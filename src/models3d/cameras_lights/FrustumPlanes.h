#pragma once

// FrustumPlanes: the six clip planes of a view volume and the test of a box
// against them, in plain arithmetic (no GL).
//
// Matrices are 16 floats in OpenGL column order: element (row i, column j)
// at index 4j + i. A plane (a, b, c, d) has a point p in front of it when
// a·x + b·y + c·z + d > 0.

#include <array>

namespace orvia {

class FrustumPlanes
{
public:
    // Box classification results.
    enum Classification : int { kInside = 0, kOutside = 1, kCrossing = 2 };

    using Planes = std::array<float, 24>;

    // The planes of M = projection × modelView, in the order left, right,
    // top, bottom, far, near (rows R0..R3 of M: R3 + R0, R3 − R0, R3 − R1,
    // R3 + R1, R3 − R2, R3 + R2), each normalised.
    static Planes Extract(const float projection[16], const float modelView[16]);
    // Divides (a, b, c, d) by the length of (a, b, c) unless that length is
    // exactly 0 or exactly 1.
    static void Normalize(float plane[4]);
    // A point's side of a plane: a·x + b·y + c·z + d.
    static float Distance(const float plane[4], const float point[3]);

    // The eight corners of the box (min x, max x, min y, max y, min z, max z)
    // placed by `model` (column order, w = 1) against the planes.
    // `countEvery`: 0 only when every corner is in front of every plane, 2
    // when some plane has only part of the corners in front; otherwise 0 as
    // soon as every plane has at least one corner in front. Either way a
    // plane with no corner in front gives 1 at once.
    static int ClassifyBox(const Planes& planes, const float box[6], const float model[16], bool countEvery);
};

} // namespace orvia
