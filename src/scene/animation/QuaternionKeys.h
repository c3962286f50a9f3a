#pragma once

// CQuaternionKeys: evaluation of rotation keys kept as quaternions
// (QuaternionRotationX..W, 49-52) with their extra turns (QuaternionSpins,
// 53), used instead of the per-component curves when the scene keeps
// rotations as quaternions.
//
// The keys are the frames at which any component track has a key; the
// rotation at a key is the four components there, normalised. Between two
// keys the earlier key's interpolation kind (taken from the first of the W,
// X, Y, Z tracks that has a key there) gives the fraction of the way, and
// QuaternionSpins at the later key gives the whole extra turns of the
// segment: a spline key goes through the squad curve with inner controls from
// the neighbouring keys, every other kind through spherical interpolation
// (on the shorter arc when the segment has no extra turns, on the stored
// arc when it has). Before the first key and after the last the rotation
// holds.

#include <cstdint>

class CKeyTrack;
class CQuaternion;

class CQuaternionKeys
{
public:
    struct Tracks
    {
        const CKeyTrack* x = nullptr;
        const CKeyTrack* y = nullptr;
        const CKeyTrack* z = nullptr;
        const CKeyTrack* w = nullptr;
        const CKeyTrack* spins = nullptr;
    };

    // The rotation at `time` (key units of the tracks; all tracks of one
    // transformation share their units). False, with `out` unchanged, when
    // no component track has a key.
    static bool Evaluate(const Tracks& tracks, double time, CQuaternion& out);
};
