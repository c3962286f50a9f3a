#pragma once

// The records of a compiled path: a drawn segment (or depth profile) and
// one sampled position.

#include <array>
#include <cstdint>

namespace orvia::paths {

// Join of a compiled segment to the path before it.
enum CompiledJoin : int32_t
{
    kCompiledJoinNone = 0,
    kCompiledJoinStraight = 1,
    kCompiledJoinCurve = 2,
};

// A segment as the compiler uses it: the kind, the seven parameters (an
// arc's Start and End in radians) and the join.
struct PathSegment
{
    int32_t kind = 0;
    std::array<float, 7> params{};
    int32_t join = kCompiledJoinNone;
};

// One position on the path: place, travel direction (a point segment's own
// direction) and the angle a character is turned by, in degrees, and the
// rotation axis, always (0, 0, 1).
struct PathSample
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float direction = 0.0f;
    float rotation = 0.0f;
    float axisX = 0.0f;
    float axisY = 0.0f;
    float axisZ = 1.0f;
};

// The value of a segment's function at x with the coefficients a, b, c, d
// (its first four parameters): the kinds 0 to 3, a point's constant a, 0
// for any other kind.
double EvaluatePathFunction(int32_t kind, double x, double a, double b, double c, double d);

} // namespace orvia::paths
