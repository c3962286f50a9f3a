// CCameraPrimitive: the camera view of a frame, the view of an imported
// camera and the editing dolly.

#include "models3d/cameras_lights/CameraPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/math/Quaternion.h"
#include "models3d/cameras_lights/ImportedCameraView.h"
#include "models3d/cameras_lights/MatrixMirror.h"
#include "models3d/primitive/FrameBufferField.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cmath>
#include <memory>

namespace attr = orvia::attr;

namespace {

constexpr double kRadiansToDegrees = 180.0 * 0.3183098861837907;
constexpr double kDegreesToRadians = 0.017453333333333335;

void Normalize3(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0 || length == 1.0) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        v[i] /= length;
    }
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The up vector of an imported camera's view: made square to the line of
// sight, then turned by the roll about it.
void ImportedUp(const double eye[3], const double interest[3], double roll, double up[3])
{
    double forward[3] = {interest[0] - eye[0], interest[1] - eye[1], interest[2] - eye[2]};
    Normalize3(forward);
    double side[3];
    Cross(forward, up, side);
    Normalize3(side);
    Cross(side, forward, up);
    Normalize3(up);
    const double a = roll * kDegreesToRadians;
    for (int i = 0; i < 3; ++i) {
        up[i] = up[i] * std::cos(a) + side[i] * std::sin(a);
    }
}

} // namespace

void CCameraPrimitive::RotateByQuaternion(orvia::MatrixMirror& view, const float quaternion[4])
{
    const CQuaternion q(quaternion[0], quaternion[1], quaternion[2], quaternion[3]);
    float axis[3] = {0.0f, 0.0f, 1.0f};
    float angle = 0.0f;
    q.GetAxisAngle(axis, angle);
    view.Rotate(angle * kRadiansToDegrees, axis[0], axis[1], axis[2]);
}

CCameraPrimitive::ViewInputs CCameraPrimitive::ReadView(const CAnimationState& state) const
{
    ViewInputs in;
    in.rx = state.GetAttribute(attr::XRotation, true);
    in.ry = state.GetAttribute(attr::YRotation, true);
    in.rz = state.GetAttribute(attr::ZRotation, true);
    in.x = state.GetAttribute(attr::XPosition, true);
    in.y = state.GetAttribute(attr::YPosition, true);
    in.z = state.GetAttribute(attr::ZPosition, true);
    const int32_t quaternionIds[4] = {attr::QuaternionRotationX, attr::QuaternionRotationY,
                                      attr::QuaternionRotationZ, attr::QuaternionRotationW};
    for (int i = 0; i < 4; ++i) {
        in.quaternion[i] = static_cast<float>(state.GetAttribute(quaternionIds[i], true));
    }
    const CSceneGraph* scene = GetSceneGraph();
    in.quaternions = scene && scene->UsesQuaternions();
    const CQuaternion quaternion(in.quaternion[0], in.quaternion[1], in.quaternion[2], in.quaternion[3]);
    in.rotating = in.quaternions ? !quaternion.IsIdentity() : (in.rx != 0.0 || in.ry != 0.0 || in.rz != 0.0);
    in.ze = IsEyeOffset() && InCameraViewAngle() ? in.z + kEyeDistance : in.z;
    in.translating = in.x != 0.0 || in.y != 0.0 || in.ze != 0.0;
    if (const CAnimationState* target = TargetState(state)) {
        in.targeted = true;
        in.look[0] = target->GetAttribute(attr::XPosition, true);
        in.look[1] = target->GetAttribute(attr::YPosition, true);
        in.look[2] = target->GetAttribute(attr::ZPosition, true);
        in.rx = 0.0;
        in.ry = 0.0;
    }
    return in;
}

void CCameraPrimitive::ApplyViewTransform(CAnimationState* state)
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
    const ViewInputs in = ReadView(*state);
    const CSceneGraph* scene = GetSceneGraph();
    const bool objectTextures = scene && scene->IsGeneratingObjectTextures();
    if ((in.rotating || in.translating) && !objectTextures) {
        gl->MatrixMode(GL_MODELVIEW);
        view.LoadIdentity();
        ComposeView(view, in);
        if (GetTypeId() == orvia::ptype::PerspectiveCamera) {
            ApplyEditingDolly(view, in);
        }
    }
    KeepModelView(view);
}

void CCameraPrimitive::ComposeView(orvia::MatrixMirror& view, const ViewInputs& in) const
{
    if (!in.rotating && !in.translating) {
        return;
    }
    if (in.rotating) {
        if (in.quaternions) {
            RotateByQuaternion(view, in.quaternion);
        } else {
            view.XYZRotate(in.rx, in.ry, in.rz);
        }
    }
    if (in.translating) {
        view.Translate(-in.x, -in.y, -in.ze);
    }
    view.LookAt(0.0, 0.0, 0.0, in.look[0], in.look[1], in.look[2], 0.0, 1.0, 0.0);
}

void CCameraPrimitive::ApplyEditingDolly(orvia::MatrixMirror& matrix, const ViewInputs& in)
{
    const orvia::ISceneOutput* output = GetFrameBuffer();
    const orvia::IOutputCameraView* view = GetOutputCameraView();
    const CSceneGraph* scene = GetSceneGraph();
    double distance = 0.0;
    if (!output || !view || output->IsPlaying() || (scene && scene->IsRunning())
        || !view->GetEditingViewDistance(&distance)) {
        return;
    }
    double direction[3] = {in.look[0] - in.x, in.look[1] - in.y, in.look[2] - in.z};
    Normalize3(direction);
    matrix.Translate(distance * direction[0], distance * direction[1], distance * direction[2]);
}

void CCameraPrimitive::ApplyExternalView(CAnimationState* state)
{
    CNode* node = GetOwnerNode();
    const CSceneGraph* scene = GetSceneGraph();
    const CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (!state || !active || (scene && scene->IsGeneratingObjectTextures())) {
        return;
    }
    const std::shared_ptr<IImportedAnimation> binding = active->GetImportedAnimation();
    const auto* imported = dynamic_cast<const orvia::IImportedCameraView*>(binding.get());
    double eye[3];
    double interest[3];
    double up[3];
    double roll = 0.0;
    // Imported cameras move field by field, in the order the output shows them.
    const int32_t field = orvia::GetFrameBufferField(GetFrameBuffer());
    if (!imported || !imported->GetCameraView(state->GetFrame(), field, eye, interest, up, &roll)) {
        return;
    }
    ImportedUp(eye, interest, roll, up);
    CGL* gl = GL(ContextTypeCurrent);
    orvia::MatrixMirror view(*gl);
    gl->MatrixMode(GL_MODELVIEW);
    view.LoadIdentity();
    view.LookAt(eye[0], eye[1], eye[2], interest[0], interest[1], interest[2], up[0], up[1], up[2]);
    KeepModelView(view);
}

void CCameraPrimitive::ApplyTranslationView(int32_t frame)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame == -1 ? GetCurrentFrame() : frame, 0) : nullptr;
    if (!state) {
        return;
    }
    gl->Translatef(static_cast<float>(-state->GetAttribute(attr::XPosition, true)),
                   static_cast<float>(-state->GetAttribute(attr::YPosition, true)),
                   static_cast<float>(-state->GetAttribute(attr::ZPosition, true)));
    gl->LookAt(0.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
}

bool CCameraPrimitive::GetViewAt(int32_t frame, double projection[16], double view[16]) const
{
    CAnimationState* state = StateAt(frame);
    if (!state || !projection || !view) {
        return false;
    }
    ProjectionFor(*state, projection);
    orvia::MatrixMirror matrix;
    const CNode* node = GetOwnerNode();
    const CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    const std::shared_ptr<IImportedAnimation> binding = active ? active->GetImportedAnimation() : nullptr;
    if (binding) {
        // Bound to an imported camera: its eye, interest and up there.
        const auto* imported = dynamic_cast<const orvia::IImportedCameraView*>(binding.get());
        double eye[3];
        double interest[3];
        double up[3];
        double roll = 0.0;
        if (imported && imported->GetCameraView(frame, 0, eye, interest, up, &roll)) {
            ImportedUp(eye, interest, roll, up);
            matrix.LookAt(eye[0], eye[1], eye[2], interest[0], interest[1], interest[2], up[0], up[1], up[2]);
        }
        matrix.Get(view);
        return true;
    }
    ViewInputs in = ReadView(*state);
    // The camera's own view keeps its eye offset whichever view the output shows.
    in.ze = IsEyeOffset() ? in.z + kEyeDistance : in.z;
    in.translating = in.x != 0.0 || in.y != 0.0 || in.ze != 0.0;
    ComposeView(matrix, in);
    matrix.Get(view);
    return true;
}
