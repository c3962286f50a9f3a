#pragma once

// How a key track moves from one key to the next. The earlier key's
// interpolation kind shapes the whole segment:
//
//   0 linear       constant speed
//   1 spline       cubic Bezier through the keys; the earlier key's out-handle
//                  and the later key's in-handle shape it, and a missing
//                  handle takes the smooth (Catmull-Rom) tangent from the
//                  neighbouring keys
//   2 jump         holds the earlier value until the later key's frame
//   3 ease in      starts from rest, speeds up over the ease time, then runs
//                  at constant speed
//   4 ease out     constant speed, then slows to rest over the ease time
//   5 ease in/out  both; when the two eases do not fit they share the segment
//   6 ease out/in  slows to rest at the segment's middle (value halfway) over
//                  the ease time, then speeds up again from there
//  -1 the process-wide default kind (CKeyTrack::GetDefaultInterpolation)
//
// Ease ramps are cubic (velocity rises linearly from 0 and joins the constant
// part without a jump); the ease time is the key's, in key units, limited to
// the segment; 0 eases over the whole segment. Any other kind is read as
// linear. The curves are documented in docs/formats/animation.md.

#include "scene/animation/KeyFrame.h"

#include <cstdint>

namespace orvia::interp {

enum Kind : int32_t {
    Default = -1,
    Linear = 0,
    Spline = 1,
    Jump = 2,
    EaseIn = 3,
    EaseOut = 4,
    EaseInOut = 5,
    EaseOutIn = 6,
};

// -1 .. 6.
bool IsKnownKind(int32_t kind);

// Fraction 0..1 of the way from the earlier to the later value at `s` units
// into a segment `length` units long (length > 0), for every kind but the
// spline (which needs the values; it reads as linear here). Exactly 0 at
// s <= 0 and exactly 1 at s >= length, except for jump, which gives 0
// until s reaches length.
double SegmentFraction(int32_t kind, double s, double length, int32_t easeTime);

// The trapezoidal speed profile behind the ease kinds: ease-in ramp of
// `easeIn` units, constant speed, ease-out ramp of `easeOut` units
// (easeIn + easeOut <= length). Ramps are cubic Bezier curves read as y(x).
double EaseFraction(double s, double length, double easeIn, double easeOut);

// v0 + (v1 - v0) * w computed so that it stays finite for finite values and
// w in [0, 1], with exactly v0 at w = 0 and v1 at w = 1.
double Blend(double v0, double v1, double w);
// Blends two packed colours byte by byte (each of the four 8-bit channels
// moves on its own, rounded); values outside 0 .. 0xFFFFFFFF are clamped.
double BlendPackedColour(double c0, double c1, double w);

// One segment of a track, with what its shape needs around it.
struct Segment
{
    double f0 = 0.0;   // earlier key (frame, value)
    double v0 = 0.0;
    double f1 = 1.0;   // later key, f1 > f0
    double v1 = 0.0;
    int32_t kind = Linear;   // resolved: never -1
    int32_t easeTime = 0;
    const KeyPoint* outHandle = nullptr;   // the earlier key's, when it has one
    const KeyPoint* inHandle = nullptr;    // the later key's, when it has one
    bool hasPrev = false;   // the key before the earlier one
    double fp = 0.0;
    double vp = 0.0;
    bool hasNext = false;   // the key after the later one
    double fn = 0.0;
    double vn = 0.0;
    bool packedColour = false;   // the values are packed colours
};

// The value at frame t (f0 <= t <= f1) of the segment. Never NaN for finite
// key values: a curve that overflows falls back to the linear blend.
double Evaluate(const Segment& segment, double t);

} // namespace orvia::interp

// True exactly for the ease kinds 3 to 6, which carry an ease time.
bool IsTangentInterpolation(int32_t kind);
