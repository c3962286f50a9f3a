#pragma once

// CColladaDirectionalLightPrimitive (type 37): a directional light made by
// the COLLADA import. It is set up in GL like a spot light (a position with
// w = 1, the exponent and cut-off of its Shine and Focus keys), its
// direction and symbol turned by the axis rotations of its file node before
// its animated rotation.
//
// Stored form: the light record, then int32 version (1) and the rotation
// list (RotationList).

#include "models3d/cameras_lights/DirectionalLightPrimitive.h"
#include "models3d/cameras_lights/RotationList.h"

class CColladaDirectionalLightPrimitive : public CDirectionalLightPrimitive
{
public:
    explicit CColladaDirectionalLightPrimitive(int32_t number = -1, CNode* node = nullptr);
    explicit CColladaDirectionalLightPrimitive(const CLightPrimitive& from);

    orvia::RotationList& Rotations() { return m_rotations; }
    const orvia::RotationList& Rotations() const { return m_rotations; }

    using CDirectionalLightPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void Serialize(CArchive& ar) override;
    // The imported model transform: the axis rotations before the Euler ones.
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;

protected:
    void TurnSymbol() override;

private:
    orvia::RotationList m_rotations;
};
