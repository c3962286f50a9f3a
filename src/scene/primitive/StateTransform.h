#pragma once

// StateTransform: the part of a primitive's transform that one animation
// state contributes, issued as GL calls through a CGL:
//
//     M = T(p) * T(c) * R * S * T(-c)
//
// p the position (0-2), c the centre (9-11), R the rotation (Euler angles
// 3-5 in degrees, X then Y then Z; or the quaternion 49-52 when the scene
// keeps quaternions), S the scale (6-8). Each factor is issued only when it
// changes something: no translation for p = 0, no rotation for zero angles
// or an identity quaternion, no scale for (1, 1, 1), and the pivot T(c) /
// T(-c) only around a rotation or scale with c != 0. When the centre is not
// given relative to the position, it holds absolute coordinates and p is
// taken off it first.

class CAnimationState;
class CGL;

namespace orvia {

class StateTransform
{
public:
    struct Parts
    {
        bool scale = true;
        bool rotation = true;
        bool translation = true;
    };

    // Issues the calls for the state with the parts allowed.
    static void Apply(CGL& gl, const CAnimationState& state, Parts parts, bool useQuaternions, bool centreRelative);
};

} // namespace orvia
