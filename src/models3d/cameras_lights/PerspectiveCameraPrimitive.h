#pragma once

// CPerspectiveCameraPrimitive (type 6): a camera with a perspective
// projection of the animated field of view (Focus), its aspect and its near
// and far planes, and the stereo projections of the left and right eyes in
// an off-screen pass: the scene's eye word picks a plain perspective (0x4),
// the right eye (0x10) or the left eye (0x20), each an asymmetric frustum
// converging at the stored convergence distance, shifted by half the eye
// separation.

#include "models3d/cameras_lights/CameraPrimitive.h"

class CPerspectiveCameraPrimitive : public CCameraPrimitive
{
public:
    CPerspectiveCameraPrimitive();

    using CCameraPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void ApplyProjection() override;
    // The perspective of the Focus at the node's start frame (the stored
    // field of view without a node or a state there).
    bool GetProjectionMatrix(double matrix[16]) const override;

protected:
    // The perspective of the state's Focus.
    void ProjectionFor(const CAnimationState& state, double matrix[16]) const override;

private:
    void LoadStereo(orvia::MatrixMirror& projection, double fieldOfView, uint32_t eyes);
};
