// The text frame of the 3D template under edit resized on the canvas: a
// press on one of its edges or corners grabs that piece, the drag moves the
// piece's edges with the pointer (each step measured from the frame at the
// press, so the edge never drifts from the pointer), and the release files
// the resize as one step of the canvas's history.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"

bool CMfcglView::Data::BeginTemplateFrameDrag(C3DTemplate& active, int32_t handle, const QPoint& at)
{
    templateFrameDrag.reset();
    CNode* node = active.GetOwnerNode();
    if (!node)
        return false;
    // The canvas pixels of a world unit at the frame's plane, then of one
    // unit of the template's own space (its node's scale).
    double scaleX = 1.0;
    double scaleY = 1.0;
    if (CAnimationState* state = node->GetAnimationState(owner.GetCurrentFrame(), 0, false)) {
        scaleX = state->GetAttribute(orvia::attr::XScale, true);
        scaleY = state->GetAttribute(orvia::attr::YScale, true);
    }
    auto drag = std::make_unique<TemplateFrameDrag>();
    drag->handle = handle;
    drag->from = at;
    drag->box = active.GetFrameBox();
    drag->pixelsPerUnitX = active.GetScreenScale(false, false) * scaleX;
    drag->pixelsPerUnitY = active.GetScreenScale(true, false) * scaleY;
    if (drag->pixelsPerUnitX == 0.0 || drag->pixelsPerUnitY == 0.0)
        return false;
    templateFrameDrag = std::move(drag);
    return true;
}

bool CMfcglView::Data::DragTemplateFrame(const QPoint& at)
{
    const TemplateFrameDrag* drag = templateFrameDrag.get();
    if (!drag)
        return false;
    C3DTemplate* active = owner.GetActiveTemplate();
    if (!active) {
        templateFrameDrag.reset();
        return false;
    }
    // Canvas rows count downward, the template's y upward.
    const double dx = (at.x() - drag->from.x()) / drag->pixelsPerUnitX;
    const double dy = (drag->from.y() - at.y()) / drag->pixelsPerUnitY;
    active->DragFrameHandle(drag->handle, drag->box, dx, dy);
    edited = true;
    InvalidateWhole();
    return true;
}
