// The canvas document's key helpers for the attribute and keyframe commands:
// keys for every attribute at a frame, the grouping test of a node list,
// and rotation edits of a scene that keeps rotations as quaternions.

#include "document/TimelineDoc.h"

#include "document/CurrentTime.h"
#include "gl/math/Quaternion.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <cmath>

namespace {

namespace attr = orvia::attr;

constexpr int32_t kLastKeyedAttribute = 53;
constexpr double kRadiansToDegrees = 180.0 * 0.3183098861837907;
// The smallest turn between two quaternion keys: consecutive keys never
// hold the same rotation (a spin between equal keys has no axis).
constexpr double kSpinNudgeHalfAngle = 0.00043633231950044053;
constexpr double kAngleTolerance = 0.1;
constexpr double kValueTolerance = 1e-9;

struct RotationState
{
    CQuaternion rotation;
    double spins = 0.0;
    uint32_t flags = 0;
};

RotationState ReadRotation(CNode& node, int32_t frame)
{
    RotationState state;
    const CAnimationState* values = node.GetAnimationState(frame, 0);
    if (!values)
        return state;
    state.rotation.Set(static_cast<float>(values->GetAttribute(attr::QuaternionRotationX, false)),
                       static_cast<float>(values->GetAttribute(attr::QuaternionRotationY, false)),
                       static_cast<float>(values->GetAttribute(attr::QuaternionRotationZ, false)),
                       static_cast<float>(values->GetAttribute(attr::QuaternionRotationW, false)));
    state.spins = values->GetAttribute(attr::QuaternionSpins, false);
    state.flags = static_cast<uint32_t>(static_cast<int64_t>(values->GetAttribute(attr::QuaternionRotation, false)));
    return state;
}

// Sets the quaternion keys; true when one of them changes a value.
bool WriteRotation(CNode& node, int32_t frame, const CQuaternion& rotation, double spins, const RotationState& now)
{
    const std::array<std::pair<int32_t, double>, 5> keys = {{{attr::QuaternionRotationX, rotation.x},
                                                             {attr::QuaternionRotationY, rotation.y},
                                                             {attr::QuaternionRotationZ, rotation.z},
                                                             {attr::QuaternionRotationW, rotation.w},
                                                             {attr::QuaternionSpins, spins}}};
    const std::array<double, 5> before = {now.rotation.x, now.rotation.y, now.rotation.z, now.rotation.w, now.spins};
    bool changed = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        node.SetKeyFrame(keys[i].first, frame, keys[i].second, -1, 1, nullptr, false);
        changed = changed || std::fabs(keys[i].second - before[i]) > kValueTolerance;
    }
    return changed;
}

void MarkRotationKey(CNode& node, int32_t frame, uint32_t flags)
{
    node.SetKeyFrame(attr::QuaternionRotation, frame, static_cast<double>(flags | 1u), -1, 1, nullptr, false);
}

// The quaternion of the transformation's last rotation-flag key at or before the frame.
bool RotationKeyAtOrBefore(CNode& node, int32_t frame, CQuaternion& rotation)
{
    CTransformation* transformation = node.GetActiveTransformation();
    if (!transformation || !transformation->HasKeyTrack(attr::QuaternionRotation))
        return false;
    for (int32_t relative = frame - transformation->GetStart(); relative >= 0; --relative) {
        KeyFrame key;
        if (transformation->GetKeyData(attr::QuaternionRotation, relative, key)) {
            rotation = ReadRotation(node, transformation->GetStart() + relative).rotation;
            return true;
        }
    }
    return false;
}

} // namespace

// A rotation edit (attributes 3-5, 48, 53) of a scene that keeps
// rotations as quaternions, made as quaternion keys; false (the caller
// sets an ordinary key) in other scenes and for other attributes.
bool CTimelineDoc::SetQuaternionKey(CNode* node, int32_t attribute, int32_t frame, double value)
{
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene || !scene->UsesQuaternions())
        return false;
    const RotationState now = ReadRotation(*node, frame);
    CQuaternion rotation = now.rotation;
    double spins = now.spins;
    if (attribute == attr::QuaternionRotation) {
        if (!WriteRotation(*node, frame, rotation, spins, now))
            return true;
        MarkRotationKey(*node, frame, static_cast<uint32_t>(std::llabs(static_cast<long long>(value))) ^ now.flags);
        return true;
    }
    if (attribute == attr::XRotation || attribute == attr::YRotation || attribute == attr::ZRotation) {
        float ex = 0.0f, ey = 0.0f, ez = 0.0f;
        rotation.GetEulerAngles(ex, ey, ez);
        std::array<double, 3> angles = {ex * kRadiansToDegrees, ey * kRadiansToDegrees, ez * kRadiansToDegrees};
        const std::array<double, 3> current = angles;
        angles[static_cast<std::size_t>(attribute - attr::XRotation)] = value;
        bool moved = false;
        for (std::size_t i = 0; i < angles.size(); ++i)
            moved = moved || std::fabs(angles[i] - current[i]) > kAngleTolerance;
        if (!moved)
            return true;
        rotation.SetEulerAngles(angles[0], angles[1], angles[2]);
    } else if (attribute == attr::QuaternionSpins) {
        CQuaternion keyed;
        if (rotation.IsIdentity()) {
            rotation.SetEulerAngles(0.0, 0.05, 0.0);
        } else if (RotationKeyAtOrBefore(*node, frame, keyed) && std::fabs(std::fabs(keyed.Dot(rotation)) - 1.0) <= 1e-6) {
            const float axis[3] = {0.0f, 1.0f, 0.0f};
            const CQuaternion nudge(axis, static_cast<float>(2.0 * kSpinNudgeHalfAngle));
            rotation.Multiply(rotation, nudge);
        }
        spins = value;
    } else {
        return false;
    }
    if (WriteRotation(*node, frame, rotation, spins, now))
        MarkRotationKey(*node, frame, now.flags);
    return true;
}

// A key at the frame (-1: the canvas's current frame) for every
// attribute 0-53 the node can key and has no key there; how many.
int32_t CTimelineDoc::AddKeysAtFrame(CNode* node, int32_t frame)
{
    if (!node)
        return 0;
    if (frame == -1) {
        const CCurrentTime* time = orvia::Service<CCurrentTime>();
        frame = time ? time->GetCurrentFrame() : 0;
    }
    CTransformation* transformation = node->GetActiveTransformation();
    CPrimitive* primitive = node->GetPrimitive();
    const CAnimationState* state = node->GetAnimationState(frame, 0);
    if (!transformation || !primitive || !state)
        return 0;
    const int32_t relative = frame - transformation->GetStart();
    int32_t added = 0;
    for (int32_t id = 0; id <= kLastKeyedAttribute; ++id) {
        KeyFrame key;
        if (!primitive->IsAttributeAvailable(id, nullptr) || transformation->GetKeyData(id, relative, key))
            continue;
        double value = state->GetAttribute(id, false);
        double surface = 0.0;
        if (id == attr::RGBADiffuse && !transformation->HasKeyTrack(id)
            && primitive->GetSurfaceDouble(10, 0, 0, &surface))
            value = surface;
        if (node->SetKeyFrame(id, frame, value, -1, 1, transformation, false))
            ++added;
    }
    return added;
}

// The nodes can be grouped: no two parents differ, and a top-level node
// with children is not mixed with nodes that have a parent.
bool CTimelineDoc::HaveCommonParent(const std::vector<CNode*>& nodes)
{
    const CNode* parent = nullptr;
    bool parentSeen = false;
    bool topWithChildren = false;
    bool withParent = false;
    for (const CNode* node : nodes) {
        if (!node)
            continue;
        const CNode* own = node->GetParent();
        if (own) {
            if (parentSeen && parent && own != parent)
                return false;
            parent = own;
            parentSeen = true;
            withParent = true;
        } else if (node->GetNextChild(nullptr)) {
            topWithChildren = true;
        }
    }
    return !(topWithChildren && withParent);
}
