// The canvas view's hover: with no button held, the handle of the edited
// object under the pointer chooses what the next drag does (the mouse mode)
// and the pointer shows it; off every handle the chosen tool decides. A
// press or release over a manipulator or motion-path handle shows the arrow.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"
#include "views/CanvasMouseModes.h"

#include <algorithm>

namespace {

// The hover's pick rectangle.
constexpr int32_t kHoverPickSide = 8;
// A text window's handles past the eight of its frame (its move bar and
// the squares inside its corners) all move it.
constexpr int32_t kTextMoveHandle = 8;
// An auto-spacing group's guides.
constexpr int32_t kFirstGuideId = 400;
constexpr int32_t kLastGuideId = 407;

} // namespace

void CMfcglView::Data::UpdateHover(uint32_t flags, const QPoint& point, const QPoint& viewPoint)
{
    mouse.multipleNodes = false;
    const int32_t handle = HoverHandleAt(flags, point);
    mouse.mode = orvia::views::MouseModeOfHandle(handle, transformTool);
    // Off the edited object's handles, a border shared by two views of the
    // multi view is a split bar: the drag moves it.
    const int32_t split = handle < 0 ? CMfcglViewCommands::HitTestSplitter(owner, point.x(), point.y()) : -1;
    splitterHover = split >= 0;
    if (splitterHover) {
        mouse.mode = split;
        ShowModeCursor();
        return;
    }
    // Off the edited object's handles, the manipulator's axis under the
    // pointer lights up.
    if (handle < 0 && UpdateHoverHandle(flags, point))
        InvalidateWhole();
    // The selection frame's handles show the way they size the selection.
    const int32_t frameHandle = SelectionHandleAt(viewPoint);
    if (frameHandle >= 0 && frameHandle < 8)
        ShowHandleCursor(viewPoint);
    else if (handle >= 0 || !TextWindowClaimsCursor(point))
        ShowModeCursor();
}

int32_t CMfcglView::Data::HoverHandleAt(uint32_t flags, const QPoint& point)
{
    if (auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false)); window && window->GetOwnerNode()) {
        // The window remembers the handle under the pointer, none elsewhere
        // (a turned window's frame does not size).
        window->SetRowHandleMode(kNoManipulatorAxis);
        if (HandleAtPoint(point) >= 0)
            return static_cast<int32_t>(Data::kNameTextHandleFirst) + std::min(window->GetRowHandleMode(), kTextMoveHandle);
        window->SetRowHandleMode(kNoManipulatorAxis);
        return -1;
    }
    CAutoSpacingPrimitive* group = GetSelectedSpacingGroup();
    CNode* groupNode = group ? group->GetOwnerNode() : nullptr;
    if (!groupNode || !owner.EnsureContextCurrent() ||
        owner.CollectHits(point.x(), point.y(), kHoverPickSide, kHoverPickSide) <= 0)
        return -1;
    int32_t handle = -1;
    PeekHits(groupNode, flags, &handle);
    return handle >= kFirstGuideId && handle <= kLastGuideId ? handle : -1;
}

void CMfcglView::Data::ShowModeCursor()
{
    OnCursorShapeChanged(static_cast<int32_t>(mouse.mode));
    // The arrow is the view's own pointer: none set.
    if (orvia::views::CursorOfMouseMode(mouse.mode) == Qt::ArrowCursor)
        owner.unsetCursor();
    else
        owner.setCursor(orvia::views::CursorForMouseMode(mouse.mode));
}

bool CMfcglView::Data::CheckHandleCursor(uint32_t flags)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return false;
    CNode* node = document->GetNextTimelineNode(nullptr, scene);
    if (!node)
        node = document->GetSelectedNode(scene);
    node = node ? owner.GetTopLevelNode(node, flags) : nullptr;
    if (!node)
        return false;
    // A handle counts even where the arm reaches past the object's body.
    int32_t handle = -1;
    PeekHits(node, flags, &handle);
    if (handle < static_cast<int32_t>(kNameManipulatorFirst))
        return false;
    owner.unsetCursor();
    return true;
}

bool CMfcglView::Data::UpdateHoverHandle(uint32_t flags, const QPoint& point)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* selected = document && scene ? document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = selected ? selected->GetPrimitive() : nullptr;
    if (!primitive)
        return false;
    int32_t axes = kNoManipulatorAxis;
    // The handles are the selected object's (a text window has none).
    if (!owner.GetActiveTextWindow(false) && !mouse.marquee && owner.EnsureContextCurrent() &&
        owner.CollectHits(point.x(), point.y(), kHoverPickSide, kHoverPickSide) > 0) {
        int32_t handle = -1;
        PeekHits(owner.GetTopLevelNode(selected, flags), flags, &handle);
        axes = owner.HandleModeOfCode(handle);
    }
    if (primitive->GetHighlightedAxes() == axes)
        return false;
    primitive->SetHighlightedAxes(axes);
    return true;
}
