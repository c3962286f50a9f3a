#include "models3d/cameras_lights/CameraTarget.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/QuadricShapes.h"
#include "platform/archive/Archive.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <chrono>
#include <cmath>
#include <random>

namespace attr = orvia::attr;

namespace {

// Named for the file: inside the class a plain kRecordVersion would be the
// base primitive's own.
constexpr int32_t kCameraTargetRecordVersion = 1;

// The eye of a view matrix (column order): −Rᵀ·t.
void EyeOf(const double view[16], double eye[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        eye[axis] = -(view[4 * axis] * view[12] + view[4 * axis + 1] * view[13] + view[4 * axis + 2] * view[14]);
    }
}

} // namespace

CCameraTarget::CCameraTarget(CPrimitive* camera)
    : CPrimitive(false)
    , m_camera(camera)
{
    SetTypeId(orvia::ptype::CameraTarget);
    SetCopyable(false);
    ChooseColor();
}

CCameraTarget::~CCameraTarget()
{
    if (auto* role = dynamic_cast<orvia::ICameraRole*>(m_camera)) {
        role->LinkTarget(nullptr);
    }
}

void CCameraTarget::ChooseColor()
{
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    std::minstd_rand random(static_cast<uint32_t>(ticks));
    do {
        for (float& channel : m_color) {
            channel = static_cast<float>(random() % 255) / 255.0f;
        }
    } while (m_color[0] == 0.0f && m_color[1] == 0.0f && m_color[2] == 0.0f);
}

void CCameraTarget::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kCameraTargetRecordVersion;
    } else {
        int32_t version = 0;
        ar >> version;
    }
}

bool CCameraTarget::SetupTextureState(bool)
{
    return true;
}

bool CCameraTarget::DrawOutline(const HandleRequest*, CGL*)
{
    return false;
}

bool CCameraTarget::DrawContent(CAnimationState* state, const int32_t* frame, int32_t field)
{
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::ISceneOutput* output = GetFrameBuffer();
    double view[16];
    if (gl == GL(ContextTypePBuf) || !state || !output || output->IsOutputRunning() ||
        !output->GetViewAngleMatrix(view)) {
        return false;
    }
    Transform(state, frame ? *frame : 0, field, true, true, true, true);
    double eye[3];
    EyeOf(view, eye);
    const double d[3] = {std::fabs(state->GetAttribute(attr::XPosition, true) - eye[0]),
                         std::fabs(state->GetAttribute(attr::YPosition, true) - eye[1]),
                         std::fabs(state->GetAttribute(attr::ZPosition, true) - eye[2])};
    const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    gl->Color3f(m_color[0], m_color[1], m_color[2]);
    orvia::QuadricShapes::FilledSphere(*gl, static_cast<float>(distance * 0.01), 8, 8);
    return true;
}
