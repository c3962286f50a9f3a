#include "models3d/collada/ColladaPrimitive.h"

#include "models3d/cameras_lights/AxisListTransform.h"
#include "platform/archive/Archive.h"
#include "scene/primitive/PrimitiveTypes.h"

C3DColladaPrimitive::C3DColladaPrimitive()
{
    SetTypeId(orvia::ptype::ColladaObject);
}

C3DColladaPrimitive::C3DColladaPrimitive(std::unique_ptr<orvia::MeshModel> model, bool triangleStrip)
    : C3DObjectPrimitive(kModelPath)
{
    SetTypeId(orvia::ptype::ColladaObject);
    if (!model)
        return;
    model->path = kModelPath;
    AttachModel(std::move(model));
    if (!FinishLoad())
        return;
    SetTriangleStrip(triangleStrip);
    CreateVertexBuffer();
}

void C3DColladaPrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                                    bool rotation, bool translation)
{
    orvia::AxisListTransform::Apply(*this, m_rotations, state, frame, field, parent, scale, rotation, translation);
}

void C3DColladaPrimitive::Serialize(CArchive& ar)
{
    C3DObjectPrimitive::Serialize(ar);
    if (!GetModel())
        return;
    if (ar.IsStoring()) {
        ar << kSectionMarker;
    } else {
        int32_t marker = 0;
        ar >> marker; // its value says nothing more
    }
    m_rotations.Serialize(ar);
}
