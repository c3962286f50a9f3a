#pragma once

// CColladaSpotLightPrimitive (type 38): a spot light made by the COLLADA
// import, its direction turned by the axis rotations of its file node
// before its animated rotation.
//
// Stored form: the light record, then int32 version (1) and the rotation
// list (RotationList).

#include "models3d/cameras_lights/RotationList.h"
#include "models3d/cameras_lights/SpotLightPrimitive.h"

class CColladaSpotLightPrimitive : public CSpotLightPrimitive
{
public:
    explicit CColladaSpotLightPrimitive(int32_t number = -1, CNode* node = nullptr);
    explicit CColladaSpotLightPrimitive(const CLightPrimitive& from);

    orvia::RotationList& Rotations() { return m_rotations; }
    const orvia::RotationList& Rotations() const { return m_rotations; }

    using CSpotLightPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void Serialize(CArchive& ar) override;
    // The imported model transform: the axis rotations before the Euler ones.
    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;

private:
    orvia::RotationList m_rotations;
};
