// Rotation by pixels: a drag step with the Rotate tool or an arrow key turns
// the node (its drag target) one degree a pixel, by the current view angle's
// kind; a grabbed manipulator handle keeps the turn to its axes; quaternion
// scenes turn their orientation instead of the three angles.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <array>
#include <bitset>
#include <cmath>
#include <vector>

namespace {

struct Quaternion
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

// Hamilton product, w last.
Quaternion Multiply(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion AxisTurn(size_t axis, double degrees)
{
    const double half = degrees * M_PI / 180.0 * 0.5;
    Quaternion q;
    q.w = std::cos(half);
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(half);
    return q;
}

constexpr int32_t kLocalSpace = 1;
constexpr int32_t kViewSpace = 0;

// The manipulator's axis bits (X, Y, Z) and the picked axis numbers (1 X,
// 2 Y, 3 Z).
constexpr uint32_t kAxisBits[3] = {1, 2, 4};
constexpr uint32_t kAllAxes = 7;
constexpr int32_t kPickedZ = 3;

constexpr int32_t kEulerAxes[3] = {orvia::attr::XRotation, orvia::attr::YRotation, orvia::attr::ZRotation};

using Turn = std::array<double, 3>; // degrees per axis (X, Y, Z)

// One degree a pixel, by the view angle's kind: the front, user and camera
// views turn X with the vertical step and Y with the horizontal one.
Turn ViewTurn(int32_t kind, int32_t dx, int32_t dy)
{
    if (kind == orvia::CViewAngle::kTop)
        return {-static_cast<double>(dy), 0.0, -static_cast<double>(dx)};
    if (kind == orvia::CViewAngle::kLeft)
        return {0.0, static_cast<double>(dx), -static_cast<double>(dy)};
    return {-static_cast<double>(dy), static_cast<double>(dx), 0.0};
}

} // namespace

// Rotates the node (its drag target) by pixels, one degree a pixel, by
// the current view angle's kind; quaternion scenes turn their
// orientation instead. A grabbed manipulator handle keeps the turn to
// its axes; a picked axis holds it to that axis.
void CMfcglView::RotateNodeBy(uint32_t flags, int32_t dx, int32_t dy, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if ((dx == 0 && dy == 0) || !primitive)
        return;
    if (primitive->IsPositionLocked()) {
        if (orvia::IMessageFrame* frameWindow = orvia::Service<orvia::IMessageFrame>())
            frameWindow->ShowStatusText(
                QStringLiteral("Rotation is locked for this object.  Enable via right click menu."));
        return;
    }
    if (m_state->RotateNodeOnAxes(flags, dx, dy, node, primitive))
        return;
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !node->GetAnimationState(GetCurrentFrame(), 0, false))
        return;
    // Ctrl, or an object held to Z, turns Z alone by the vertical step.
    const int32_t locked = m_state->mouse.pickedAxis;
    Turn turn{0.0, 0.0, 0.0};
    if ((flags & kMouseControl) || locked == kPickedZ)
        turn[2] = dy;
    else
        turn = ViewTurn(buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetKind(), dx, dy);
    // An object held to one axis turns on that axis only.
    const uint32_t allowed = locked > 0 && locked <= 3 ? kAxisBits[locked - 1] : kAllAxes;
    m_state->WriteRotation(flags, node, turn, allowed, false);
}

bool CMfcglView::Data::RotateNodeOnAxes(uint32_t flags, int32_t dx, int32_t dy, CNode* node, CPrimitive* primitive)
{
    if (!primitive && node)
        primitive = node->GetPrimitive();
    if (!primitive || primitive->GetHandleMode() == kNoManipulatorAxis)
        return false;
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer || !node->GetAnimationState(owner.GetCurrentFrame(), 0, false))
        return false;
    const auto mask = static_cast<uint32_t>(primitive->GetHandleMode()) & kAllAxes;
    Turn turn = ViewTurn(buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetKind(), dx, dy);
    // The Z handle turns Z with the vertical step; the XZ plane handle turns
    // Z with the horizontal step and X with the vertical one.
    if (mask & kAxisBits[2])
        turn[2] = dy;
    if ((mask & kAxisBits[0]) && (mask & kAxisBits[2])) {
        turn[2] = dx;
        turn[0] = dy;
    }
    // A plane handle keeps its two turns apart in a quaternion scene.
    WriteRotation(flags, node, turn, mask, std::bitset<3>(mask).count() == 2);
    return true;
}

void CMfcglView::Data::WriteRotation(uint32_t flags, CNode* node, const std::array<double, 3>& turn, uint32_t allowed,
                               bool separateTurns)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    const int32_t frame = owner.GetCurrentFrame();
    CNode* target = GetDragTarget(node, flags);
    CAnimationState* state = target ? target->GetAnimationState(frame, 0, false) : nullptr;
    if (!scene || !state)
        return;
    const bool global = document && document->IsGlobalKeyframes();
    const auto write = [&](int32_t attribute, double value) {
        if (global)
            target->OffsetAttributeKeys(attribute, frame, value, false, false);
        else
            target->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, true);
    };
    if (!scene->UsesQuaternions()) {
        Turn before{};
        for (size_t axis = 0; axis < 3; ++axis)
            before[axis] = state->GetAttribute(kEulerAxes[axis], true);
        for (size_t axis = 0; axis < 3; ++axis) {
            if ((allowed & kAxisBits[axis]) && turn[axis] != 0.0)
                write(kEulerAxes[axis], before[axis] + turn[axis]);
        }
        edited = true;
        return;
    }
    using namespace orvia::attr;
    // The turns applied one after the other: one product of the allowed
    // axes' turns, or each allowed turn alone.
    std::vector<Quaternion> increments;
    Quaternion product;
    for (size_t axis = 0; axis < 3; ++axis) {
        if (!(allowed & kAxisBits[axis]))
            continue;
        if (separateTurns)
            increments.push_back(AxisTurn(axis, turn[axis]));
        else
            product = Multiply(product, AxisTurn(axis, turn[axis]));
    }
    if (!separateTurns)
        increments.push_back(product);
    Quaternion next{state->GetAttribute(QuaternionRotationX, true), state->GetAttribute(QuaternionRotationY, true),
                    state->GetAttribute(QuaternionRotationZ, true), state->GetAttribute(QuaternionRotationW, true)};
    for (const Quaternion& increment : increments) {
        if (coordinateSpace == kLocalSpace)
            next = Multiply(next, increment);
        else if (coordinateSpace == kViewSpace)
            next = Multiply(increment, next);
    }
    if (const double length = std::sqrt(next.x * next.x + next.y * next.y + next.z * next.z + next.w * next.w);
        length > 0.0)
        next = {next.x / length, next.y / length, next.z / length, next.w / length};
    const double spins = state->GetAttribute(QuaternionSpins, true);
    const auto rotationWord = static_cast<int32_t>(state->GetAttribute(QuaternionRotation, true));
    write(QuaternionRotationX, next.x);
    write(QuaternionRotationY, next.y);
    write(QuaternionRotationZ, next.z);
    write(QuaternionRotationW, next.w);
    write(QuaternionSpins, spins);
    write(QuaternionRotation, static_cast<double>(rotationWord | 1));
    edited = true;
}
