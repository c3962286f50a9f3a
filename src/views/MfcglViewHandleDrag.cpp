// A handle of the selection frame dragged with the mouse: the edge or the
// corner under the pointer follows it and the opposite edge stays where it
// was. Each step starts again from the objects as they were at the press
// (their scale, then their position moved back by what the scale shifted
// the fixed edge), so the frame never drifts from the pointer. The whole
// drag is one step of the canvas's history.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMod2DWindowKF.h"
#include "document/undo/UndoModKF.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <set>

namespace {

// Handles clockwise from the top-left corner.
constexpr int32_t kHandleTopLeft = 0;
constexpr int32_t kHandleTop = 1;
constexpr int32_t kHandleTopRight = 2;
constexpr int32_t kHandleRight = 3;
constexpr int32_t kHandleBottomRight = 4;
constexpr int32_t kHandleBottom = 5;
constexpr int32_t kHandleBottomLeft = 6;
constexpr int32_t kHandleLeft = 7;
// What the frame's hit test answers inside the frame, off the handles.
constexpr int32_t kHandleDragInsideFrame = 8;
// A frame is never scaled below this share of its size at the press.
constexpr double kHandleDragSmallestFactor = 0.01;

bool HandleMovesLeftEdge(int32_t handle)
{
    return handle == kHandleTopLeft || handle == kHandleLeft || handle == kHandleBottomLeft;
}

bool HandleMovesRightEdge(int32_t handle)
{
    return handle == kHandleTopRight || handle == kHandleRight || handle == kHandleBottomRight;
}

bool HandleMovesTopEdge(int32_t handle)
{
    return handle == kHandleTopLeft || handle == kHandleTop || handle == kHandleTopRight;
}

bool HandleMovesBottomEdge(int32_t handle)
{
    return handle == kHandleBottomLeft || handle == kHandleBottom || handle == kHandleBottomRight;
}

bool IsCornerHandle(int32_t handle)
{
    return handle == kHandleTopLeft || handle == kHandleTopRight || handle == kHandleBottomRight ||
           handle == kHandleBottomLeft;
}

std::array<double, 3> HandleDragAttributes(CAnimationState& state, int32_t x, int32_t y, int32_t z)
{
    return {state.GetAttribute(x, true), state.GetAttribute(y, true), state.GetAttribute(z, true)};
}

} // namespace

void CMfcglView::Data::BeginHandleDrag(uint32_t flags, const QPoint& at)
{
    handleDrag.reset();
    if (!document || !selectionFrameShown || handleMode < 0 || handleMode >= kHandleDragInsideFrame)
        return;
    auto drag = std::make_unique<HandleDrag>();
    drag->handle = handleMode;
    drag->from = at;
    drag->frame = owner.SelectionFrameInView();
    const int32_t frame = owner.GetCurrentFrame();
    std::set<CNode*> seen;
    for (CNode* node = document->GetNextTimelineNode(nullptr); node; node = document->GetNextTimelineNode(node)) {
        CNode* target = node->GetPrimitive() ? GetDragTarget(node, flags) : nullptr;
        CAnimationState* state = target ? target->GetAnimationState(frame, 0, false) : nullptr;
        if (!state || !seen.insert(target).second)
            continue;
        HandleDragTarget start;
        start.target = target;
        start.scale = HandleDragAttributes(*state, orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale);
        start.position = HandleDragAttributes(*state, orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition);
        drag->targets.push_back(start);
        CPrimitive* primitive = target->GetPrimitive();
        if (primitive && primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow)
            drag->undo.push_back(std::make_unique<CUndoMod2DWindowKF>(target, frame));
        else
            drag->undo.push_back(std::make_unique<CUndoModKF>(target, frame));
    }
    handleDrag = std::move(drag);
}

void CMfcglView::Data::WriteDragAttribute(CNode* target, int32_t attribute, int32_t frame, double value)
{
    if (document && document->IsGlobalKeyframes())
        target->OffsetAttributeKeys(attribute, frame, value, false, false);
    else
        target->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, false);
}

bool CMfcglView::Data::FollowHandle(uint32_t flags, const QPoint& at)
{
    (void)flags;
    HandleDrag* drag = handleDrag.get();
    if (!drag || drag->frame.width() <= 0 || drag->frame.height() <= 0)
        return false;
    for (const HandleDragTarget& start : drag->targets) {
        const CPrimitive* primitive = start.target->GetPrimitive();
        if (primitive && primitive->GetHandleMode() != CMfcglView::kNoManipulatorAxis)
            return false;
    }
    const int32_t handle = drag->handle;
    const QPoint by = at - drag->from;
    const double width = drag->frame.width();
    const double height = drag->frame.height();
    double fx = 1.0;
    double fy = 1.0;
    if (HandleMovesRightEdge(handle))
        fx = (width + by.x()) / width;
    else if (HandleMovesLeftEdge(handle))
        fx = (width - by.x()) / width;
    if (HandleMovesBottomEdge(handle))
        fy = (height + by.y()) / height;
    else if (HandleMovesTopEdge(handle))
        fy = (height - by.y()) / height;
    fx = std::max(fx, kHandleDragSmallestFactor);
    fy = std::max(fy, kHandleDragSmallestFactor);
    const int32_t frame = owner.GetCurrentFrame();
    // The scale first, each target from where it stood at the press.
    for (const HandleDragTarget& start : drag->targets) {
        CPrimitive* primitive = start.target->GetPrimitive();
        if (!primitive || RefuseLockedScale(primitive))
            continue;
        double sx = fx;
        double sy = fy;
        double sz = 1.0;
        // A corner of an object that scales in proportion keeps its shape:
        // the horizontal step leads.
        if (IsCornerHandle(handle) && primitive->GetBoolProperty30())
            sy = sz = sx;
        const std::array<double, 3> scale = {start.scale[0] * sx, start.scale[1] * sy, start.scale[2] * sz};
        static constexpr int32_t kScaleAxes[3] = {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale};
        static constexpr int32_t kPositionAxes[3] = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                     orvia::attr::ZPosition};
        CAnimationState* state = start.target->GetAnimationState(frame, 0, false);
        if (!state)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            if (state->GetAttribute(kScaleAxes[axis], true) != scale[static_cast<size_t>(axis)])
                WriteDragAttribute(start.target, kScaleAxes[axis], frame, scale[static_cast<size_t>(axis)]);
            if (state->GetAttribute(kPositionAxes[axis], true) != start.position[static_cast<size_t>(axis)])
                WriteDragAttribute(start.target, kPositionAxes[axis], frame, start.position[static_cast<size_t>(axis)]);
        }
    }
    // Then the edge opposite the handle goes back where it was, measured on
    // the canvas drawn at the new scale (a text window's frame is the box it
    // was drawn in).
    owner.RenderView(false);
    if (!ComputeSelectionFrame())
        return true;
    const QRect scaled = owner.SelectionFrameInView();
    int shiftX = 0;
    int shiftY = 0;
    if (HandleMovesRightEdge(handle))
        shiftX = drag->frame.left() - scaled.left();
    else if (HandleMovesLeftEdge(handle))
        shiftX = drag->frame.right() - scaled.right();
    if (HandleMovesBottomEdge(handle))
        shiftY = drag->frame.top() - scaled.top();
    else if (HandleMovesTopEdge(handle))
        shiftY = drag->frame.bottom() - scaled.bottom();
    const QSize canvas = lastFrame.isNull() ? owner.GetViewSize() : lastFrame.size();
    if ((shiftX != 0 || shiftY != 0) && canvasRect.width() > 0 && canvasRect.height() > 0) {
        // View pixels to canvas pixels, counted upward.
        const double canvasX = static_cast<double>(shiftX) * canvas.width() / canvasRect.width();
        const double canvasY = -static_cast<double>(shiftY) * canvas.height() / canvasRect.height();
        const bool keyStepWas = keyStep;
        keyStep = true; // a whole step: the grid snap is not asked
        for (const HandleDragTarget& start : drag->targets) {
            CAnimationState* state = start.target->GetAnimationState(frame, 0, false);
            std::array<double, 3> moved{};
            if (!state || !ScreenDeltaToScene(canvasX, canvasY, start.target, state, &moved))
                continue;
            if (shiftX != 0)
                WriteDragAttribute(start.target, orvia::attr::XPosition, frame, moved[0]);
            if (shiftY != 0)
                WriteDragAttribute(start.target, orvia::attr::YPosition, frame, moved[1]);
        }
        keyStep = keyStepWas;
    }
    edited = true;
    InvalidateWhole();
    return true;
}

void CMfcglView::Data::EndHandleDrag()
{
    std::unique_ptr<HandleDrag> drag = std::move(handleDrag);
    if (!drag || !document)
        return;
    std::vector<std::unique_ptr<CUndoEvent>> changed;
    for (std::unique_ptr<CUndoEvent>& event : drag->undo) {
        if (event->Finish())
            changed.push_back(std::move(event));
    }
    if (changed.empty())
        return;
    if (changed.size() == 1) {
        document->GetUndoList().Add(changed.front().release());
        return;
    }
    // Several objects sized together come back together.
    auto compound = std::make_unique<CUndoList>();
    for (std::unique_ptr<CUndoEvent>& event : changed)
        compound->Add(event.release());
    compound->UpdateName();
    document->GetUndoList().Add(compound.release());
}
