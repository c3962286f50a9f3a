#pragma once

// Logarithm, exponential and the interpolations of rotation quaternions that
// the animation model evaluates rotation keys with: normalised linear blend,
// spherical interpolation with extra full spins (on the given arc or the
// shorter one), and the squad spline with its inner control points. Every
// function writes into its first argument, which may also be an input.

#include "gl/math/Quaternion.h"

// Logarithm of a unit quaternion: (theta * axis, 0).
CQuaternion& QuaternionLog(CQuaternion& out, const CQuaternion& q);
// Exponential of a pure quaternion (w is ignored).
CQuaternion& QuaternionExp(CQuaternion& out, const CQuaternion& v);
// Exp(t * Log(q)).
CQuaternion& QuaternionPow(CQuaternion& out, const CQuaternion& q, float t);
// (1 - t) * q1 + t * q2, normalised.
CQuaternion& QuaternionNlerp(CQuaternion& out, const CQuaternion& q1, const CQuaternion& q2,
                             float t);

// Spherical interpolation whose phase runs over theta + spins * pi: `spins`
// extra full turns between q1 and q2. Equal or opposite quaternions fall back
// to the normalised linear blend (q2 negated when opposite), without spins.
CQuaternion& QuaternionSlerpSpin(CQuaternion& out, const CQuaternion& q1, const CQuaternion& q2,
                                 float t, int spins);
// The same on the shorter arc: q2 is negated first when q1 . q2 < 0.
CQuaternion& QuaternionSlerpSpinShortest(CQuaternion& out, const CQuaternion& q1,
                                         const CQuaternion& q2, float t, int spins);

// Inner squad control point at q between its neighbours a and b.
CQuaternion& QuaternionSquadControl(CQuaternion& out, const CQuaternion& q, const CQuaternion& a,
                                    const CQuaternion& b);
// Control points of the segment from key A to key B, given the keys before A
// and after B (A or B themselves where there is none). The second control is
// built around the key after B with B and A as neighbours: stored animations
// play with exactly this curve.
void QuaternionSquadControls(CQuaternion& outA, CQuaternion& outB, const CQuaternion& qA,
                             const CQuaternion& qB, const CQuaternion& qBefore,
                             const CQuaternion& qAfter);
// Squad from qA to qB with controls a and b; qA at t = 0, qB (or -qB when the
// shorter arc flipped it) at t = 1.
CQuaternion& QuaternionSquadSpinShortest(CQuaternion& out, const CQuaternion& qA,
                                         const CQuaternion& a, const CQuaternion& b,
                                         const CQuaternion& qB, float t, int spins);
// Squad on the given arcs (note the argument order: both keys, then controls).
CQuaternion& QuaternionSquadSpin(CQuaternion& out, const CQuaternion& qA, const CQuaternion& qB,
                                 const CQuaternion& a, const CQuaternion& b, float t, int spins);
// Incoming and outgoing tangents at key q1 between q0 and q2.
void QuaternionTangents(CQuaternion& outIn, CQuaternion& outOut, const CQuaternion& q0,
                        const CQuaternion& q1, const CQuaternion& q2);
// Exp(t * s * Log(q2 * q1^-1)) * q1.
CQuaternion& QuaternionSlerpScaled(CQuaternion& out, const CQuaternion& q1, const CQuaternion& q2,
                                   float t, float s);

// Older interpolations with wider thresholds (0.05), results normalised.
// Nearly equal quaternions get linear weights whose fraction runs spins + 1
// times from q1 to q2 (each run ends on q2, so t = 1 gives q2). Nearly
// opposite ones turn from q1 to -q1 through (-x, y, -z, w) of q1, or, on the
// shorter-arc form, through the perpendicular (-y, x, -w, z) of q1.
CQuaternion& QuaternionSlerpSpinClassic(CQuaternion& out, const CQuaternion& q1,
                                        const CQuaternion& q2, float t, int spins);
CQuaternion& QuaternionSlerpSpinClassicShortest(CQuaternion& out, const CQuaternion& q1,
                                                const CQuaternion& q2, float t, int spins);
