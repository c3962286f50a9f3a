#pragma once

// C3DColladaPrimitive (type 35): the mesh primitive the COLLADA import makes
// for a node that instantiates a geometry. Its model is built in memory
// (model path "ColladaObject"); it keeps the node's axis rotations in file
// order and turns the model by them between the pivot and the node's own
// Euler rotation (AxisListTransform).
//
// Stored form: the mesh's stored form, then, only when the primitive has
// model data, int32 marker (1) and the rotation list (RotationList).

#include "models3d/cameras_lights/RotationList.h"
#include "models3d/primitive/3DObjectPrimitive.h"

#include <memory>

class C3DColladaPrimitive : public C3DObjectPrimitive
{
public:
    static inline const QString kModelPath = QStringLiteral("ColladaObject");
    static constexpr int32_t kSectionMarker = 1;

    // The primitive the factory makes before it loads a stored one.
    C3DColladaPrimitive();
    // Takes the imported model, completes it and builds its vertex buffer;
    // IsLoaded() tells whether the model passed its checks.
    C3DColladaPrimitive(std::unique_ptr<orvia::MeshModel> model, bool triangleStrip);

    orvia::RotationList& Rotations() { return m_rotations; }
    const orvia::RotationList& Rotations() const { return m_rotations; }

    void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                   bool translation) override;
    void Serialize(CArchive& ar) override;

private:
    orvia::RotationList m_rotations;
};
