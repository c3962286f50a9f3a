#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/MatrixMirror.h"
#include "platform/archive/Archive.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace {

constexpr int32_t kSectionVersion = 1;

} // namespace

CColladaPerspectiveCameraPrimitive::CColladaPerspectiveCameraPrimitive(int32_t notYUp)
    : m_notYUp(notYUp)
{
    SetTypeId(orvia::ptype::ColladaCamera);
}

void CColladaPerspectiveCameraPrimitive::ApplyViewTransform(CAnimationState* state)
{
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    const CTransformation* active = node->GetActiveTransformation();
    if (active && active->GetImportedAnimation()) {
        ApplyExternalView(state);
        return;
    }
    if (!state) {
        return;
    }
    CGL* gl = GL(ContextTypeCurrent);
    orvia::MatrixMirror view(*gl);
    gl->MatrixMode(GL_MODELVIEW);
    view.LoadIdentity();
    ComposeView(view, ReadView(*state));
    KeepModelView(view);
}

void CColladaPerspectiveCameraPrimitive::ComposeView(orvia::MatrixMirror& view, const ViewInputs& readings) const
{
    ViewInputs in = readings;
    if (!in.quaternions) {
        in.rotating = true;
    }
    if (in.rotating) {
        if (in.quaternions) {
            RotateByQuaternion(view, in.quaternion);
        } else {
            if (!in.targeted) {
                m_rotations.ForEachAxisTurn([&view](float angle, float x, float y, float z) {
                    view.XYZRotate(angle * x, angle * y, angle * z);
                });
            }
            view.XYZRotate(in.rx, in.ry, in.rz);
        }
    }
    if (in.targeted) {
        view.LookAt(in.x, in.y, in.z, in.look[0], in.look[1], in.look[2], 0.0, 1.0, 0.0);
    }
    if (in.translating) {
        view.Translate(-in.x, -in.y, -in.z);
    }
}

void CColladaPerspectiveCameraPrimitive::Serialize(CArchive& ar)
{
    CCameraPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kSectionVersion << m_notYUp;
    } else {
        int32_t version = 0;
        ar >> version >> m_notYUp;
    }
    m_rotations.Serialize(ar);
}
