#pragma once

// AxisListTransform: the model transform of a primitive imported from a
// COLLADA file. Like the primitive transform it applies the parent first,
// then the position, the pivot, the rotation and the scale of the node's
// state; its rotation is always Euler, preceded by the axis rotations of the
// file node (RotationList), and it has no quaternion or imported-animation
// path. The imported lights use it as their transform.

#include <cstdint>

class CAnimationState;
class CPrimitive;

namespace orvia {

class RotationList;

class AxisListTransform
{
public:
    // Multiplies the current GL model-view matrix of the calling thread by
    // the placement of `primitive`'s node for the state; the four flags are
    // combined with the primitive's own enables. Keeps the resulting matrix
    // in the primitive when it keeps matrices.
    static void Apply(CPrimitive& primitive, const RotationList& rotations, CAnimationState* state, int32_t frame,
                      int32_t field, bool follow, bool scale, bool rotate, bool translate);
};

} // namespace orvia
