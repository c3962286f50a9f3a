#pragma once

// ICameraTargetRole: a camera target (type 29) as the scene links it to the
// perspective camera that aims at it. The 3D models subsystem implements it
// on its camera target; the camera's side is ICameraTargetSceneRole.

class CPrimitive;

namespace orvia {

class ICameraTargetRole
{
public:
    virtual ~ICameraTargetRole() = default;
    // The camera that aims at this target (null: none).
    virtual void SetCamera(CPrimitive* camera) = 0;
};

} // namespace orvia
