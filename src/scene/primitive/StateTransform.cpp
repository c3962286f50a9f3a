#include "scene/primitive/StateTransform.h"

#include "gl/CGL.h"
#include "gl/math/Quaternion.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"

#include <numbers>

namespace orvia {

namespace {

struct Triple
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool Is(float v) const { return x == v && y == v && z == v; }
};

Triple Read(const CAnimationState& state, int32_t firstId)
{
    return {static_cast<float>(state.GetAttribute(firstId, true)),
            static_cast<float>(state.GetAttribute(firstId + 1, true)),
            static_cast<float>(state.GetAttribute(firstId + 2, true))};
}

CQuaternion ReadQuaternion(const CAnimationState& state)
{
    return CQuaternion(static_cast<float>(state.GetAttribute(attr::QuaternionRotationX, true)),
                       static_cast<float>(state.GetAttribute(attr::QuaternionRotationY, true)),
                       static_cast<float>(state.GetAttribute(attr::QuaternionRotationZ, true)),
                       static_cast<float>(state.GetAttribute(attr::QuaternionRotationW, true)));
}

void RotateByQuaternion(CGL& gl, const CQuaternion& q)
{
    float axis[3] = {0.0f, 0.0f, 1.0f};
    float angle = 0.0f;
    q.GetAxisAngle(axis, angle);
    gl.Rotatef(static_cast<float>(angle * 180.0 / std::numbers::pi), axis[0], axis[1], axis[2]);
}

} // namespace

void StateTransform::Apply(CGL& gl, const CAnimationState& state, Parts parts, bool useQuaternions,
                           bool centreRelative)
{
    const Triple position = Read(state, attr::XPosition);
    Triple centre = Read(state, attr::XCenter);
    const Triple euler = Read(state, attr::XRotation);
    const Triple scale = Read(state, attr::XScale);

    const bool translate = parts.translation && !position.Is(0.0f);
    const bool quaternion = useQuaternions && parts.rotation;
    const CQuaternion q = quaternion ? ReadQuaternion(state) : CQuaternion();
    const bool rotate = quaternion ? !q.IsIdentity() : parts.rotation && !euler.Is(0.0f);
    const bool scaled = parts.scale && !scale.Is(1.0f);

    if (translate) {
        gl.Translatef(position.x, position.y, position.z);
    }
    if (!centreRelative) {
        centre = {centre.x - position.x, centre.y - position.y, centre.z - position.z};
    }
    const bool pivot = (rotate || scaled) && !centre.Is(0.0f);
    if (pivot) {
        gl.Translatef(centre.x, centre.y, centre.z);
    }
    if (rotate) {
        if (quaternion) {
            RotateByQuaternion(gl, q);
        } else {
            gl.XYZRotatef(euler.x, euler.y, euler.z);
        }
    }
    if (scaled) {
        gl.Scalef(scale.x, scale.y, scale.z);
    }
    if (pivot) {
        gl.Translatef(-centre.x, -centre.y, -centre.z);
    }
}

} // namespace orvia
