// The canvas view's selection frame: one screen-aligned frame around the
// scene's selected objects with eight handles, measured in the current view
// angle's matrices and drawn in the editing overlay.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kHandleSize = 6;
// The mouse flag of a drag with Ctrl held.
constexpr uint32_t kFlagControl = 0x8;
// Scale gained per pixel of a proportional drag.
constexpr double kScalePerPixel = 0.007;
constexpr int32_t kNoHandle = 9;
constexpr int32_t kInsideFrame = 8;

// The frame stored for a view angle: left, bottom, width, height in whole
// pixels (y upward).
QRect WholePixels(const QRectF& frame)
{
    const int left = static_cast<int>(std::floor(frame.left()));
    const int bottom = static_cast<int>(std::floor(frame.top()));
    const int right = static_cast<int>(std::ceil(frame.right()));
    const int top = static_cast<int>(std::ceil(frame.bottom()));
    return QRect(left, bottom, right - left, top - bottom);
}

} // namespace

bool CMfcglView::Data::ObjectScreenRect(CNode* node, const orvia::CViewAngle& angle, int32_t frame, QRectF* rect)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    CGL* gl = GL(ContextTypeCurrent);
    if (!primitive || !gl)
        return false;
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    // The object's model-view matrix as the canvas draws it: the view
    // angle's view (the camera's, read back by the last drawing), then the
    // node's transform (with its parents').
    double modelView[16];
    gl->MatrixMode(GL_MODELVIEW);
    gl->PushMatrix();
    gl->LoadMatrixd(angle.GetModelView().data());
    primitive->Transform(state, frame, 0, true, true, true, true);
    gl->GetDoublev(GL_MODELVIEW_MATRIX, modelView);
    gl->PopMatrix();
    int32_t viewport[4];
    angle.GetViewport(viewport);
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    if (!primitive->GetScreenRect(&left, &right, &bottom, &top, viewport, modelView, angle.GetProjection().data()))
        return false;
    // A text window drawn on an output of another size than the canvas it
    // was laid out on scales its box with the output: the frame goes round
    // the box it was drawn in (its scissor box), from its own corner.
    if (const auto* window = dynamic_cast<const CWindow2D*>(primitive); window && window->IsLaidOut()) {
        const std::array<int32_t, 4>& drawn = window->GetScissor();
        if (drawn[2] > 0 && drawn[3] > 0) {
            left = std::min(left, right);
            bottom = std::min(bottom, top);
            right = left + drawn[2];
            top = bottom + drawn[3];
        }
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return false;
    *rect = QRectF(QPointF(std::min(left, right), std::min(bottom, top)),
                   QPointF(std::max(left, right), std::max(bottom, top)));
    return true;
}

bool CMfcglView::Data::AddSelectedChildren(CNode* parent, const orvia::CViewAngle& angle, int32_t frame, QRectF* bounds)
{
    bool found = false;
    for (CNode* child = parent->GetNextChild(nullptr); child; child = parent->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || !primitive->IsSelected())
            return false;
        QRectF rect;
        if (!ObjectScreenRect(child, angle, frame, &rect))
            return found;
        *bounds = bounds->isNull() ? rect : bounds->united(rect);
        found = true;
    }
    return found;
}

bool CMfcglView::Data::ComputeSelectionFrame()
{
    selectionFrameShown = false;
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !buffer || !scene || !owner.EnsureContextCurrent())
        return false;
    const int32_t index = std::clamp(static_cast<int32_t>(buffer->GetCurrentViewAngle()), 0, 3);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(index);
    const int32_t frame = buffer->GetCurrentFrame();
    QRectF bounds;
    bool found = false;
    for (CNode* node = document->GetNextTimelineNode(nullptr); node;
         node = document->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (node->GetChildCount() > 0) {
            found = AddSelectedChildren(node, angle, frame, &bounds);
            continue;
        }
        if (!primitive || !primitive->IsSelected()) {
            found = false;
            break;
        }
        if (CNode* parent = node->GetParent()) {
            found = AddSelectedChildren(parent, angle, frame, &bounds);
            continue;
        }
        QRectF rect;
        found = ObjectScreenRect(node, angle, frame, &rect);
        if (found)
            bounds = bounds.isNull() ? rect : bounds.united(rect);
    }
    selectionFrames[static_cast<size_t>(index)] = bounds.isNull() ? QRect() : WholePixels(bounds);
    selectionFrameShown = found && !bounds.isNull();
    return selectionFrameShown;
}

// The frame of a view angle (0 to 3) in canvas pixels with y upward:
// left, bottom, width, height (empty before a frame was computed).
QRect CMfcglView::GetSelectionFrame(int32_t angle) const
{
    if (angle < 0 || angle > 3)
        return {};
    return m_state->selectionFrames[static_cast<size_t>(angle)];
}

// The frame of the current view angle in view pixels (y downward);
// empty while no frame is shown.
QRect CMfcglView::SelectionFrameInView() const
{
    const orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!m_state->selectionFrameShown || !buffer || m_state->canvasRect.isEmpty())
        return {};
    const int32_t index = std::clamp(static_cast<int32_t>(buffer->GetCurrentViewAngle()), 0, 3);
    const QRect frame = m_state->selectionFrames[static_cast<size_t>(index)];
    const int canvasWidth = m_state->lastFrame.isNull() ? GetViewSize().width() : m_state->lastFrame.width();
    const int canvasHeight = m_state->lastFrame.isNull() ? GetViewSize().height() : m_state->lastFrame.height();
    if (canvasWidth <= 0 || canvasHeight <= 0)
        return {};
    // Canvas pixels (y upward) to the canvas rectangle of the view (y downward).
    const double sx = static_cast<double>(m_state->canvasRect.width()) / canvasWidth;
    const double sy = static_cast<double>(m_state->canvasRect.height()) / canvasHeight;
    const int left = m_state->canvasRect.left() + static_cast<int>(std::lround(frame.left() * sx));
    const int right = m_state->canvasRect.left() + static_cast<int>(std::lround((frame.left() + frame.width()) * sx));
    const int top = m_state->canvasRect.top() + static_cast<int>(std::lround((canvasHeight - frame.top() - frame.height()) * sy));
    const int bottom = m_state->canvasRect.top() + static_cast<int>(std::lround((canvasHeight - frame.top()) * sy));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The eight 6 x 6 handles of the shown frame in view pixels, clockwise
// from the top-left corner: 0 top-left, 1 top, 2 top-right, 3 right,
// 4 bottom-right, 5 bottom, 6 bottom-left, 7 left. None while no frame
// is shown.
std::vector<QRect> CMfcglView::SelectionHandleRects() const
{
    const QRect frame = SelectionFrameInView();
    if (frame.isNull())
        return {};
    const int midX = (frame.left() + frame.right()) / 2;
    const int midY = (frame.top() + frame.bottom()) / 2;
    const QPoint centres[8] = {frame.topLeft(),     QPoint(midX, frame.top()),    frame.topRight(),
                               QPoint(frame.right(), midY), frame.bottomRight(), QPoint(midX, frame.bottom()),
                               frame.bottomLeft(),  QPoint(frame.left(), midY)};
    std::vector<QRect> handles;
    handles.reserve(8);
    for (const QPoint& centre : centres)
        handles.emplace_back(centre.x() - kHandleSize / 2, centre.y() - kHandleSize / 2, kHandleSize, kHandleSize);
    return handles;
}

int32_t CMfcglView::Data::SelectionHandleAt(const QPoint& point) const
{
    const std::vector<QRect> handles = owner.SelectionHandleRects();
    for (size_t i = 0; i < handles.size(); ++i) {
        if (handles[i].contains(point))
            return static_cast<int32_t>(i);
    }
    if (!handles.empty() && owner.SelectionFrameInView().contains(point))
        return kInsideFrame;
    return -1;
}

// Hit test of the shown frame at a view point: a handle (0 to 7), 8
// inside the frame, or -1 outside (the handle mode then becomes 9).
int32_t CMfcglView::HitSelectionFrame(const QPoint& point)
{
    const int32_t handle = m_state->SelectionHandleAt(point);
    m_state->handleMode = handle < 0 ? kNoHandle : handle;
    return handle;
}

// Over a handle the pointer shows the direction the handle sizes in.
void CMfcglView::Data::ShowHandleCursor(const QPoint& point)
{
    static constexpr Qt::CursorShape kShapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                   Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int32_t handle = SelectionHandleAt(point);
    if (handle >= 0 && handle < 8)
        owner.setCursor(kShapes[handle]);
    else
        owner.unsetCursor();
}

// The frame in opaque white with a dotted black line over it, then the
// eight handles as filled blue squares.
void CMfcglView::Data::PaintSelectionFrame(QPainter& painter)
{
    const QRect frame = owner.SelectionFrameInView();
    if (frame.isNull())
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
    for (const QRect& handle : owner.SelectionHandleRects())
        painter.fillRect(handle, Qt::blue);
}

// ---- handle drags ----

// The drag kind of a handle: corners scale in proportion, edges by the
// manipulators' scale drag (vertical for the top and bottom edges).
int32_t CMfcglView::Data::DragKindOfHandle(int32_t handle)
{
    switch (handle) {
    case 0:
    case 2:
    case 4:
    case 6:
        return kDragScaleProportional;
    case 1:
    case 5:
        return kDragScaleVertical;
    case 3:
    case 7:
        return kDragScaleBoth;
    default:
        return 0;
    }
}

// A grabbed handle dragged by its kind (deltas in view pixels, y downward):
// 4 scales both axes in proportion (a side edge), 5 the same mirrored,
// 7 only against the vertical delta (top and bottom edges), each
// through the free scale written to the object's outermost group (the
// object itself with Shift); 6 scales every selected object in
// proportion to the horizontal delta (a corner). Keys of the changed
// scale attributes are set at the current frame; an object locked
// against edits is not changed and the status line says why. Nothing
// while no frame is shown (the handle mode then becomes 9).
void CMfcglView::DragSelectionHandle(int32_t kind, uint32_t flags, int32_t dx, int32_t dy)
{
    if (!m_state->selectionFrameShown) {
        m_state->handleMode = kNoHandle;
        return;
    }
    if (!m_state->document)
        return;
    const int32_t frame = GetCurrentFrame();
    const auto eachSelected = [this](const std::function<void(CNode*)>& step) {
        for (CNode* node = m_state->document->GetNextTimelineNode(nullptr); node;
             node = m_state->document->GetNextTimelineNode(node))
            step(node);
    };
    switch (kind) {
    case kDragScaleMirrored:
        // The left edge mirrors the vertical delta, the others the horizontal one.
        if (m_state->handleMode == 7)
            dy = -dy;
        else
            dx = -dx;
        [[fallthrough]];
    case kDragScaleBoth:
        if (kind == kDragScaleBoth && m_state->handleMode == 7) {
            dx = -dx;
            dy = -dy;
        }
        // Both axes in proportion, whatever the object's own setting.
        eachSelected([&](CNode* node) {
            CPrimitive* primitive = node->GetPrimitive();
            const bool proportional = primitive && primitive->GetBoolProperty30();
            if (primitive)
                primitive->SetBoolProperty(30, 0, true);
            m_state->DragScale(flags, dx, dy, node, frame);
            if (primitive)
                primitive->SetBoolProperty(30, 0, proportional);
        });
        break;
    case kDragScaleVertical:
        dx = 0;
        if (m_state->handleMode == 5)
            dy = -dy;
        eachSelected([&](CNode* node) { m_state->DragScale(flags, dx, dy, node, frame); });
        break;
    case kDragScaleProportional:
        // The left-hand corners grow the other way.
        if (m_state->handleMode == 0 || m_state->handleMode == 6)
            dx = -dx;
        if (dx != 0) {
            eachSelected([&](CNode* node) {
                if (node->GetPrimitive())
                    m_state->ScaleInProportion(node, flags, dx, frame);
            });
        }
        break;
    default:
        break;
    }
}

bool CMfcglView::Data::RefuseLockedScale(CPrimitive* primitive)
{
    if (!primitive->IsPositionLocked())
        return false;
    if (orvia::IMessageFrame* frameWindow = orvia::Service<orvia::IMessageFrame>())
        frameWindow->ShowStatusText(QStringLiteral("Scaling is locked for this object.  Enable via right click menu."));
    return true;
}

// The scale keys of a drag: the node's own when it is the target, else the
// target's value moved by the node's change. Only changed axes are written.
void CMfcglView::Data::WriteScales(CNode* node, CNode* target, int32_t frame, const double before[3], const double after[3])
{
    static constexpr int32_t kAxes[3] = {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale};
    CAnimationState* targetState = target == node ? nullptr : target->GetAnimationState(frame, 0, false);
    if (target != node && !targetState)
        return;
    for (int axis = 0; axis < 3; ++axis) {
        if (after[axis] == before[axis])
            continue;
        // A picked axis limits the scale to it.
        if (mouse.pickedAxis > 0 && mouse.pickedAxis - 1 != axis)
            continue;
        const double value = target == node ? after[axis]
                                            : targetState->GetAttribute(kAxes[axis], true) + after[axis] - before[axis];
        // The document keys the attribute (or, with global keyframes on,
        // moves all its keys by the change) and tells the other views.
        if (document)
            document->SetAttributeKey(target, kAxes[axis], frame, value, &owner);
        else
            target->SetKeyFrame(kAxes[axis], frame, value, -1, 1, nullptr, false);
    }
    edited = true;
    InvalidateWhole();
}

// The free scale of a handle drag, written to the node's outermost group
// (the node itself with Shift held): 0.007 a pixel; X by the horizontal and
// Y against the vertical delta, Z alone with Ctrl; in proportion the larger
// delta leads and the other axes gain the same amount.
void CMfcglView::Data::DragScale(uint32_t flags, int32_t dx, int32_t dy, CNode* node, int32_t frame)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if ((dx == 0 && dy == 0) || !primitive || RefuseLockedScale(primitive))
        return;
    // The manipulator counts its vertical step upward.
    if (ManipulatorScale(flags, dx, -dy, node, primitive))
        return;
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    if (!state)
        return;
    CNode* target = GetDragTarget(node, flags);
    const double before[3] = {state->GetAttribute(orvia::attr::XScale, true),
                              state->GetAttribute(orvia::attr::YScale, true),
                              state->GetAttribute(orvia::attr::ZScale, true)};
    double after[3] = {before[0], before[1], before[2]};
    const double kx = dx * kScalePerPixel;
    const double ky = dy * kScalePerPixel;
    if (!primitive->GetBoolProperty30()) {
        if (flags & kFlagControl) {
            after[2] = before[2] + ky;
        } else {
            after[0] = before[0] + kx;
            after[1] = before[1] - ky;
        }
    } else if (std::abs(dx) > std::abs(dy)) {
        after[0] = before[0] + kx;
        const double d = before[0] != 0.0 ? after[0] * before[1] / before[0] - before[1] : 0.0;
        after[1] = before[1] + d;
        after[2] = before[2] + d;
    } else {
        after[1] = before[1] - ky;
        const double d = before[1] != 0.0 ? after[1] * before[0] / before[1] - before[0] : 0.0;
        after[0] = before[0] + d;
        after[2] = before[2] + d;
    }
    WriteScales(node, target, frame, before, after);
}

// X grows by 0.007 a pixel (not with Ctrl held); with proportional scaling
// (the object's property 30) Y and Z grow by the amount that keeps X : Y.
void CMfcglView::Data::ScaleInProportion(CNode* node, uint32_t flags, int32_t dx, int32_t frame)
{
    CPrimitive* primitive = node->GetPrimitive();
    if (RefuseLockedScale(primitive))
        return;
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    if (!state)
        return;
    const double x = state->GetAttribute(orvia::attr::XScale, true);
    const double y = state->GetAttribute(orvia::attr::YScale, true);
    const double z = state->GetAttribute(orvia::attr::ZScale, true);
    const double d = dx * kScalePerPixel;
    double after[3] = {x + d, y, z};
    if (primitive->GetBoolProperty30()) {
        // The same amount is added to Z as to Y.
        const double e = (y != 0.0 && x != 0.0) ? (x + d) / (x / y) - y : 0.0;
        after[1] = y + e;
        after[2] = z + e;
    } else if (flags & kFlagControl) {
        after[0] = x;
    }
    const double before[3] = {x, y, z};
    WriteScales(node, node, frame, before, after);
}
