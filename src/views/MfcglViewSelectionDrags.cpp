// Drags of the canvas view besides the move: the centre of rotation, a
// text window's frame by its handles, an auto-spacing group's area by its
// guides, and the marquee's hits turned into the selection.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <array>

namespace {

constexpr std::array<int32_t, 3> kCentreAxes = {orvia::attr::XCenter, orvia::attr::YCenter, orvia::attr::ZCenter};
constexpr std::array<int32_t, 3> kCentredPositionAxes = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                  orvia::attr::ZPosition};

} // namespace

void CMfcglView::Data::DragCenter(uint32_t flags, int32_t dx, int32_t dy, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return;
    if (primitive->IsPositionLocked()) {
        if (orvia::IMessageFrame* frameWindow = orvia::Service<orvia::IMessageFrame>())
            frameWindow->ShowStatusText(
                QStringLiteral("Centering is locked for this object.  Enable via right click menu."));
        return;
    }
    if (ManipulatorMoveCenter(flags, dx, dy, node, primitive))
        return;
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if ((dx == 0 && dy == 0) || !buffer || !owner.EnsureContextCurrent())
        return;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const int32_t frame = owner.GetCurrentFrame();
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    if (!gl || !state)
        return;
    std::array<double, 3> position{};
    std::array<double, 3> oldWorld{};
    for (size_t axis = 0; axis < 3; ++axis) {
        position[axis] = state->GetAttribute(kCentredPositionAxes[axis], true);
        oldWorld[axis] = position[axis] + state->GetAttribute(kCentreAxes[axis], true);
    }
    // The centre's window point moved by the step, at its own depth.
    double window[3] = {0.0, 0.0, 0.0};
    if (!angle.Project(*gl, oldWorld.data(), window))
        return;
    window[0] += dx;
    window[1] += dy;
    std::array<double, 3> newWorld{};
    if (!angle.Unproject(*gl, window, newWorld.data()))
        return;
    if (angle.GetKind() == orvia::CViewAngle::kTop)
        newWorld[1] = oldWorld[1];
    else if (angle.GetKind() == orvia::CViewAngle::kLeft)
        newWorld[0] = oldWorld[0];
    CNode* target = GetDragTarget(node, flags);
    const bool global = document && document->IsGlobalKeyframes();
    const auto write = [&](int32_t attribute, double value) {
        if (global)
            target->OffsetAttributeKeys(attribute, frame, value, false, false);
        else
            target->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
    };
    if (target == node) {
        for (size_t axis = 0; axis < 3; ++axis) {
            if (newWorld[axis] != oldWorld[axis])
                write(kCentreAxes[axis], newWorld[axis] - position[axis]);
        }
    } else {
        if (!target->GetAnimationState(frame, 0, false))
            return;
        for (size_t axis = 0; axis < 3; ++axis)
            write(kCentreAxes[axis], newWorld[axis]);
    }
    edited = true;
}

void CMfcglView::Data::DragTextWindowFrame(uint32_t flags, int32_t dx, int32_t dy)
{
    (void)flags;
    if ((dx == 0 && dy == 0) || CMfcglViewCommands::IsTextEditLocked(owner))
        return;
    auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
    CNode* node = window ? window->GetOwnerNode() : nullptr;
    const int32_t frame = owner.GetCurrentFrame();
    if (!window || window->IsPositionLocked() || !node || !node->GetAnimationState(frame, 0, false))
        return;
    if (window->ResizeByHandle(dx, dy, frame))
        edited = true;
}

int32_t CMfcglView::Data::SelectFromPickHits()
{
    if (!hitBuffer)
        return -1;
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return 0;
    // Each hit joins the selection instead of replacing it.
    const bool toggle = document->GetSelectionToggle();
    document->SetSelectionToggle(true);
    document->ClearTimelineSelection(scene);
    int32_t counted = 0;
    for (const auto& record : hitBuffer->Records()) {
        for (const uint32_t name : record.names) {
            if (name < Data::kNameObjectBase || name >= kNameManipulatorFirst)
                continue;
            CNode* node = scene->GetNodeById(static_cast<int32_t>(name - Data::kNameObjectBase));
            // A character of a 3D template: the template joins the selection.
            if (CNode* parent = node ? node->GetParent() : nullptr;
                parent && parent != node && parent->GetPrimitive() &&
                parent->GetPrimitive()->GetTypeId() == orvia::ptype::Template3D)
                node = parent;
            if (!node || scene->IsNodeInTimeline(node))
                continue;
            document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
            ++counted;
        }
    }
    if (counted == 0) {
        if (CNode* sceneNode = scene->GetNodeById(kSceneNodeId))
            scene->AddTimelineNode(sceneNode);
    }
    document->SetSelectionToggle(toggle);
    return counted;
}

namespace {

// The guides an auto-spacing group's area is dragged by (the group's drag
// handle codes; 408 none).
constexpr int32_t kFirstGuideHandle = 400;
constexpr int32_t kLastGuideHandle = 407;
constexpr int32_t kNoGuideHandle = 408;

} // namespace

CAutoSpacingPrimitive* CMfcglView::Data::GetSelectedSpacingGroup() const
{
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* node = document && scene ? document->GetSelectedNode(scene) : nullptr;
    return node ? dynamic_cast<CAutoSpacingPrimitive*>(node->GetPrimitive()) : nullptr;
}

void CMfcglView::Data::GrabSpacingGuide(int32_t code, CNode* node)
{
    auto* group = node ? dynamic_cast<CAutoSpacingPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!group)
        return;
    const bool guide = code >= kFirstGuideHandle && code <= kLastGuideHandle;
    group->SetDragHandle(guide ? code : kNoGuideHandle);
}

bool CMfcglView::Data::IsSpacingGuideGrabbed() const
{
    const CAutoSpacingPrimitive* group = GetSelectedSpacingGroup();
    return group && group->GetDragHandle() != kNoGuideHandle;
}

void CMfcglView::Data::ReleaseSpacingGuide()
{
    if (CAutoSpacingPrimitive* group = GetSelectedSpacingGroup())
        group->SetDragHandle(kNoGuideHandle);
}

void CMfcglView::Data::DragAutoSpacingRegion(uint32_t flags, int32_t dx, int32_t dy)
{
    (void)flags;
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    CAutoSpacingPrimitive* group = GetSelectedSpacingGroup();
    if (!buffer || buffer->GetFourViewMode() || !group || group->IsPositionLocked())
        return;
    // The steps are canvas pixels already (the view maps its points onto
    // the canvas before the tools see them), as the area is kept.
    if (!owner.EnsureContextCurrent())
        return;
    group->DragRegionHandle(dx, dy);
    document->UpdateAllViews(nullptr, orvia::hint::kTransformChanged, group->GetOwnerNode());
    owner.DrawNow();
}
