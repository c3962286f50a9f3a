#pragma once

// CColladaPerspectiveCameraPrimitive (type 36): a perspective camera made
// by the COLLADA import. It keeps the axis rotations of its file node and
// turns its view by them before its animated rotation (Euler mode, no
// target); aimed at a target it looks from its position at the target.
//
// Stored form: the camera record, then int32 version (1), int32 `NotYUp`
// and the rotation list (RotationList).

#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/RotationList.h"

class CColladaPerspectiveCameraPrimitive : public CPerspectiveCameraPrimitive
{
public:
    explicit CColladaPerspectiveCameraPrimitive(int32_t notYUp = 0);

    int32_t GetNotYUp() const { return m_notYUp; }
    orvia::RotationList& Rotations() { return m_rotations; }
    const orvia::RotationList& Rotations() const { return m_rotations; }

    void ApplyViewTransform(CAnimationState* state) override;
    void Serialize(CArchive& ar) override;

protected:
    // The file's axis turns (Euler mode, no target) and the animated turn,
    // the look at a target, then the step to its position; always composed.
    void ComposeView(orvia::MatrixMirror& view, const ViewInputs& in) const override;

private:
    int32_t m_notYUp = 0;
    orvia::RotationList m_rotations;
};
