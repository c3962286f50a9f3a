#pragma once

// ICameraRole: everything the scene and the primitives drawn in it ask of a
// camera primitive (render-pass mask 4) beyond the primitive base. The 3D
// models subsystem implements it on its cameras; the scene finds it with a
// dynamic_cast on the scene's camera. Every operation has the answer of a
// camera that lacks the ability, so a camera implements only what it has:
//
// - its target: a perspective camera may aim at a camera-target primitive
//   (type 29) named in its settings;
// - its animation state: the enable pass hands it the reference node's
//   state for the frame being enabled;
// - its aspect, which the message loader rescales between canvas standards;
// - its view matrix, which editor drawing looks through;
// - its eye offset and projection, through which 2D images place
//   themselves on the screen;
// - its projection and view at a frame, through which text effects find
//   the world point it shows at a screen point.
//
// ICameraTargetRole is the other end of the target link: the target
// primitive learns which camera aims at it.

#include <QString>

#include <cstdint>

class CAnimationState;
class CGL;
class CPrimitive;

namespace orvia {

class ICameraRole
{
public:
    virtual ~ICameraRole() = default;

    // ---- target ----
    // 1: the camera looks at the target named by GetTargetName; 0 (a camera
    // without a target) otherwise.
    virtual int32_t GetTargetMode() const { return 0; }
    // The target's node name; empty for a camera that names no target.
    virtual QString GetTargetName() const { return {}; }
    // Links the camera and the target primitive to each other; null unlinks.
    virtual void LinkTarget(CPrimitive* target) { (void)target; }

    // ---- animation state ----
    // Takes the reference node's state for the frame being enabled; a
    // camera that keeps no state of its own ignores it.
    virtual void TakeState(CAnimationState& state) { (void)state; }

    // ---- aspect ----
    // The aspect the camera draws with (a stored value below 0 is derived
    // from the canvas standard by the camera).
    virtual float GetAspect() const { return 0.0f; }
    virtual void SetAspect(float aspect) { (void)aspect; }
    // The version of the camera's own record that was read last; cameras
    // stored before version 6 (and cameras without an aspect) keep their
    // aspect on load.
    virtual int32_t GetRecordVersion() const { return 0; }

    // ---- view ----
    // The camera's view matrix (16 doubles, column-major); false when it has
    // none (editor drawing then takes the output's view angle).
    virtual bool GetViewMatrix(double matrix[16]) const
    {
        (void)matrix;
        return false;
    }

    // ---- eye offset and projection ----
    // Multiplies the current modelview matrix of `gl` by the eye offset
    // (nothing for a camera without one).
    virtual void ApplyEyeOffset(CGL* gl) { (void)gl; }
    // The eye-offset matrix (column-major); the identity without one.
    virtual void GetEyeOffsetMatrix(double matrix[16]) const
    {
        for (int i = 0; i < 16; ++i)
            matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
    // The camera's projection matrix (column-major); false when the camera
    // keeps none, and the projection current in GL stands for it.
    virtual bool GetProjectionMatrix(double matrix[16]) const
    {
        (void)matrix;
        return false;
    }

    // ---- the camera's own view at a frame ----
    // The projection and the view (16 doubles each, column-major) the camera
    // draws its own view with at `frame`: its node's state there (held at
    // the node's first or last state outside its frames) gives the field of
    // view, the rotation, the position and the target it aims at, with the
    // eye offset as the camera keeps it. Computed, GL untouched; false for a
    // camera without a node or a state (and for one that cannot say).
    virtual bool GetViewAt(int32_t frame, double projection[16], double view[16]) const
    {
        (void)frame;
        (void)projection;
        (void)view;
        return false;
    }

    // ---- stored flag ----
    // The eye-offset flag of the camera's record (on for a camera that
    // stores none).
    virtual bool GetEyeOffsetFlag() const { return true; }
};

// A camera target (type 29) as the scene links it to the camera that aims at
// it. The 3D models subsystem implements it on its camera target.
class ICameraTargetRole
{
public:
    virtual ~ICameraTargetRole() = default;
    // The camera that aims at this target (null: none).
    virtual void SetCamera(CPrimitive* camera) = 0;
};

} // namespace orvia
