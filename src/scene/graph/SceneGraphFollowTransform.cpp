// Re-timing a scene to a new length (the automation's AnimationLength).

#include "scene/graph/SceneGraph.h"

// The scene lasts from frame 0 to its last end frame: a length of n frames
// ends it at n - 1, which the nodes of the transform (the active one, or
// the one named) are stretched or squeezed to reach (SetAnimationLength's
// flags). False for a length of 0 or less, or of one frame, which leaves
// nothing to stretch to.
bool CSceneGraph::FollowTransform(float newLength, uint32_t flags, const QString* transformName)
{
    if (!(newLength > 0.0f) || (!transformName && GetMaxEndFrame() + 1 < 1)) {
        return false;
    }
    return SetAnimationLength(newLength - 1.0f, 0, flags, false, transformName);
}
