// The canvas view's left button: the press selects what is under the mouse
// and arms the undo event of the drag that may follow, the moves drag the
// selected objects by the current tool, the release files the drag's undo
// event when the drag changed something. A press on empty canvas starts a
// marquee whose release selects what it encloses.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/SceneEntriesView.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMod2DWindowKF.h"
#include "document/undo/UndoModKF.h"
#include "document/undo/UndoModMotionPath.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "views/CanvasMouseModes.h"
#include "views/ports/ColorPicker.h"
#include "views/ports/HotSpotMarquee.h"
#include "views/ports/PluginMouseEvents.h"
#include "views/ports/PropertyBar.h"
#include "views/UndoTemplateFrame.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEntryFrame.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

// Hit tests: a node id, -1 nothing, -2 the selected text window took the
// click.
constexpr int32_t kHitNothing = -1;
constexpr int32_t kHitTextEditing = -2;

// The press's pick rectangle.
constexpr int32_t kPressPickSide = 8;
// The frame buffer's view angles looking down and from the left.
constexpr uint32_t kTopViewAngleIndex = 1;
constexpr uint32_t kLeftViewAngleIndex = 3;
// Tools (the main frame's transform tool).
constexpr int32_t kToolMove = 0;
constexpr int32_t kToolRotate = 1;
constexpr int32_t kToolScale = 2;
constexpr int32_t kToolCenter = 3;
// The edit code of what a click into a window's text changed (the engine
// records nothing for a caret it only moves).
constexpr int32_t kEditCaretPlaced = 0;

uint32_t FlagsOf(const QMouseEvent& event)
{
    uint32_t flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= CMfcglView::kMouseLeft;
    if (event.buttons() & Qt::RightButton)
        flags |= CMfcglView::kMouseRight;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= CMfcglView::kMouseShift;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= CMfcglView::kMouseControl;
    if (event.modifiers() & Qt::AltModifier)
        flags |= CMfcglView::kMouseAlt;
    return flags;
}

bool IsTextWindow(const CPrimitive* primitive)
{
    return primitive && const_cast<CPrimitive*>(primitive)->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
}

bool IsTemplate(const CPrimitive* primitive)
{
    return primitive && primitive->GetTypeId() == orvia::ptype::Template3D;
}

// The 3D template whose character the node is, or null.
const CPrimitive* TemplateOfCharacter(const CNode* node)
{
    const CNode* parent = node ? node->GetParent() : nullptr;
    return parent && parent != node && IsTemplate(parent->GetPrimitive()) ? parent->GetPrimitive() : nullptr;
}

// A template whose characters animate one by one (and show so in the
// timeline) lets them be picked and dragged one by one; otherwise the
// template stands for them.
bool SelectsCharactersOneByOne(const CPrimitive& owner)
{
    return owner.ShowsChildrenInTimeline();
}

// The attributes a tool's drag changes, announced at the release.
std::vector<int32_t> AttributesOfTool(int32_t tool, bool quaternions)
{
    using namespace orvia::attr;
    switch (tool) {
    case kToolMove:
        return {XPosition, YPosition, ZPosition};
    case kToolRotate:
        if (quaternions)
            return {XRotation, YRotation, ZRotation, QuaternionRotation, QuaternionRotationX, QuaternionRotationY,
                    QuaternionRotationZ, QuaternionRotationW, QuaternionSpins};
        return {XRotation, YRotation, ZRotation};
    case kToolScale:
        return {XScale, YScale, ZScale};
    case kToolCenter:
        return {XCenter, YCenter, ZCenter};
    default:
        return {};
    }
}

} // namespace

// ---- Qt's mouse events ----

void CMfcglView::mousePressEvent(QMouseEvent* event)
{
    m_state->NoteMouse(*event);
    if (event->button() == Qt::LeftButton) {
        const QPoint viewPoint = event->position().toPoint();
        // A press on a handle of the selection frame drags that handle.
        const int32_t handle = HitSelectionFrame(viewPoint);
        m_state->mouse.draggingFrameHandle = handle >= 0 && handle < 8;
        m_state->dragFrom = viewPoint;
        if (m_state->mouse.draggingFrameHandle)
            m_state->BeginHandleDrag(FlagsOf(*event), viewPoint);
        else
            OnLButtonDown(FlagsOf(*event), m_state->ViewToCanvas(event->position()).toPoint());
    } else if (event->button() == Qt::RightButton) {
        m_state->OnRButtonDown(FlagsOf(*event), m_state->ViewToCanvas(event->position()).toPoint(),
                      event->globalPosition().toPoint());
    } else if (event->button() == Qt::MiddleButton) {
        // The pan starts where the middle button went down, about the pivot
        // the press sets; the view angle under it becomes current.
        m_state->dragFrom = event->position().toPoint();
        CMfcglViewCommands::OnMiddleButtonDown(*this, m_state->ViewToCanvas(event->position()).toPoint());
    }
    CFBView::mousePressEvent(event);
}

void CMfcglView::mouseReleaseEvent(QMouseEvent* event)
{
    m_state->NoteMouse(*event);
    if (event->button() == Qt::LeftButton) {
        if (m_state->mouse.draggingFrameHandle)
            m_state->EndHandleDrag();
        else
            OnLButtonUp(FlagsOf(*event), m_state->ViewToCanvas(event->position()).toPoint());
        m_state->mouse.draggingFrameHandle = false;
    } else if (event->button() == Qt::MiddleButton) {
        unsetCursor();
    }
    CFBView::mouseReleaseEvent(event);
}

void CMfcglView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press first.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !m_state->mouse.draggingFrameHandle)
        m_state->OnLButtonDblClk(FlagsOf(*event), m_state->ViewToCanvas(event->position()).toPoint());
}

void CMfcglView::mouseMoveEvent(QMouseEvent* event)
{
    m_state->NoteMouse(*event);
    const QPoint at = event->position().toPoint();
    if (event->buttons() == Qt::NoButton) {
        const QPoint canvasPoint = m_state->ViewToCanvas(event->position()).toPoint();
        if (!m_state->OfferHoverToPlugins(FlagsOf(*event), canvasPoint))
            m_state->UpdateHover(FlagsOf(*event), canvasPoint, at);
    } else if ((event->buttons() & Qt::LeftButton) && m_state->mouse.draggingFrameHandle) {
        // A grabbed handle follows the pointer; with a manipulator axis
        // grabbed the frame scales by the step since the last point.
        const QPoint step = at - m_state->dragFrom;
        if (!step.isNull() && !m_state->FollowHandle(FlagsOf(*event), at))
            DragSelectionHandle(Data::DragKindOfHandle(m_state->handleMode), FlagsOf(*event), step.x(), step.y());
    } else if (event->buttons() & Qt::LeftButton) {
        OnMouseDrag(FlagsOf(*event), m_state->ViewToCanvas(event->position()).toPoint());
    } else if (event->buttons() & Qt::MiddleButton) {
        m_state->PanByMouse(m_state->dragFrom, at);
    }
    m_state->dragFrom = at;
    CFBView::mouseMoveEvent(event);
}

// ---- the middle button's pan ----

void CMfcglView::Data::PanByMouse(const QPoint& from, const QPoint& to)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer)
        return;
    owner.setCursor(Qt::ClosedHandCursor);
    // A tenth of a unit a pixel: the view follows the mouse across and up.
    constexpr float kPanPerPixel = 0.1f;
    orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const std::array<float, 2> pan = angle.GetPan();
    angle.SetPan(pan[0] - kPanPerPixel * static_cast<float>(from.x() - to.x()),
                 pan[1] + kPanPerPixel * static_cast<float>(from.y() - to.y()));
    InvalidateWhole();
}

// ---- the double click ----

void CMfcglView::Data::OnLButtonDblClk(uint32_t flags, const QPoint& point)
{
    // The edited text window's engine takes it (a word is selected).
    if (auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(true))) {
        if (!window->HasEmbeddedNodes())
            window->LegacyWindow().OnLButtonDblClk(flags, {point.x(), point.y()});
        return;
    }
    SelectAtPoint(flags, point);
    // The group that holds the clicked object.
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* selected = document && scene ? document->GetSelectedNode(scene) : nullptr;
    CNode* parent = selected ? selected->GetParent() : nullptr;
    if (parent && parent != selected)
        document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, parent);
}

void CMfcglView::Data::SelectAtPoint(uint32_t flags, const QPoint& point)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return;
    CNode* node = scene->GetNodeById(owner.PickObjectAt(point.x(), point.y(), flags));
    if (!node)
        return;
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Select %1\r\n")
                               .arg(orvia::VBScriptString(QString::fromStdString(node->GetName()))));
}

// ---- the press ----

bool CMfcglView::Data::OfferHoverToPlugins(uint32_t flags, const QPoint& point)
{
    auto* plugins = orvia::Service<orvia::views::IPluginMouseEvents>();
    if (!plugins || !owner.GetFrameBuffer())
        return false;
    return plugins->OnMouseMove(orvia::views::IPluginMouseEvents::kNoButton, flags, point.x(), point.y());
}

// The press: selects the object under the point (recording the macro
// line of the selection), arms the drag's undo event in pending slot 0
// and starts a marquee on empty canvas; a press in the selected text
// window places its caret.
void CMfcglView::OnLButtonDown(uint32_t flags, const QPoint& point)
{
    m_state->mouse.marquee = false;
    m_state->templateFrameDrag.reset();
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    CSceneGraph* scene = GetCurrentScene();
    if (!m_state->document || !buffer || !scene || m_state->IsFrameBufferBusy())
        return;
    setFocus();
    // The scene tree's caret follows the scene the buffer plays.
    if (orvia::IAllScenesView* tree = m_state->document->GetAllScenesView()) {
        if (orvia::CPlayItem* playing = buffer->GetCurrentItem(); playing && tree->GetSelectedScene() != playing)
            buffer->SelectInSceneTree(playing);
    }
    m_state->mouse.last = point;
    m_state->mouse.viewAnglePoint = point;
    m_state->mouse.newNode = nullptr;
    m_state->edited = false;
    m_state->ResetSnapRemainders();
    // A press on a split bar of the multi view drags the split.
    if (const int32_t split = CMfcglViewCommands::HitTestSplitter(*this, point.x(), point.y()); split >= 0) {
        m_state->mouse.mode = split;
        m_state->splitterHover = true;
        m_state->splitDrag = true;
        return;
    }
    // The plug-ins see the press first; a colour picker waiting for a colour
    // off the screen takes the point's.
    if (auto* plugins = orvia::Service<orvia::views::IPluginMouseEvents>();
        plugins && plugins->OnMouseDown(orvia::views::IPluginMouseEvents::kLeftButton, flags, point.x(), point.y()))
        return;
    if (m_state->PickScreenColor(point))
        return;
    // In the multi view the press belongs to the view under it.
    CMfcglViewCommands::SelectViewAtPoint(*this, point.x(), point.y());
    CNode* selected = m_state->document->GetSelectedNode(scene);
    if (m_state->transformTool == kToolCenter) {
        m_state->DragCenter(flags, 0, 0, selected);
        m_state->document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, orvia::attr::XCenter),
                                    selected);
        m_state->InvalidateWhole();
        return;
    }
    if (!EnsureContextCurrent())
        return;
    // A press on a handle of the selected text window's frame sizes the
    // window: the drag steps go to its frame, the undo event to its node.
    if (auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false))) {
        window->SetRowHandleMode(kNoManipulatorAxis);
        if (m_state->HandleAtPoint(point) >= 0 && window->GetOwnerNode()) {
            SetPendingUndo(0, std::make_unique<CUndoMod2DWindowKF>(window->GetOwnerNode(), GetCurrentFrame()));
            return;
        }
        window->SetRowHandleMode(kNoManipulatorAxis);
    }
    CollectHits(point.x(), point.y(), kPressPickSide, kPressPickSide);
    // Editing hot spots, every press draws the rectangle of one.
    if (const auto* hotSpots = orvia::Service<orvia::views::IHotSpotMarquee>();
        hotSpots && hotSpots->IsEditingHotSpots()) {
        m_state->mouse.marquee = true;
        m_state->mouse.marqueeStart = point;
        m_state->mouse.marqueeEnd = point;
        return;
    }
    // A press on the text frame or the frame tab of the 3D template under
    // edit: the template stays what is typed into, its selection set kept
    // while the press selects it again.
    C3DTemplate* framed = TemplateFramePieceHit() >= 0 ? GetActiveTemplate() : nullptr;
    if (framed)
        framed->SetKeepSelection(true);
    const struct FrameSelectionKept
    {
        C3DTemplate* active;
        ~FrameSelectionKept()
        {
            if (active)
                active->SetKeepSelection(false);
        }
    } frameSelectionKept{framed};
    // An edge or corner of that frame: the drag resizes the frame, the
    // release files the resize.
    if (const int32_t piece = framed ? TemplateFramePieceHit() : -1;
        piece >= static_cast<int32_t>(C3DTemplate::kFramePieceBottomLeft)
        && piece <= static_cast<int32_t>(C3DTemplate::kFramePieceLeft)
        && m_state->BeginTemplateFrameDrag(*framed, piece, point)) {
        SetPendingUndo(0, std::make_unique<CUndoTemplateFrame>(*framed));
        m_state->InvalidateWhole();
        return;
    }
    // Shift on a glyph of the 3D template under edit picks the glyph into
    // the template's selection (glyphs draw under names of their own while
    // they animate one by one; otherwise the template's name stands for
    // them and the press is the template's).
    if ((flags & kMouseShift) && PickTemplateGlyph()) {
        m_state->InvalidateWhole();
        return;
    }
    int32_t result = kHitNothing;
    if (selected && (flags & kMouseAlt)) {
        CPrimitive* primitive = selected->GetPrimitive();
        result = primitive && primitive->GetMotionPathEditing() ? m_state->HitTestObjects(point.x(), point.y(), flags)
                                                                : m_state->CycleHitTest(point.x(), point.y(), flags, true);
    } else {
        result = m_state->HitTestObjects(point.x(), point.y(), flags);
        if (result == kHitNothing)
            result = m_state->CycleHitTest(point.x(), point.y(), flags, false);
    }
    m_state->CheckHandleCursor(flags);
    if (result == kHitTextEditing) {
        // The selected text window took the click (its caret moved).
        SetCursorFromPoint(point);
        CloseTemplateBars();
        m_state->InvalidateWhole();
        return;
    }
    if (result == kHitNothing) {
        m_state->mouse.marquee = true;
        m_state->mouse.marqueeStart = point;
        m_state->mouse.marqueeEnd = point;
        result = kSceneNodeId;
    }
    CNode* node = scene->GetNodeById(result);
    // A character of a template that does not pick its characters one by
    // one stands for the template.
    if (const CPrimitive* owner = TemplateOfCharacter(node); owner && !SelectsCharactersOneByOne(*owner))
        node = node->GetParent();
    // A press on a template whose arming is on lets the drag move it.
    if (auto* pressed = node ? dynamic_cast<C3DTemplate*>(node->GetPrimitive()) : nullptr;
        pressed && pressed->IsDragArming())
        pressed->SetDragArmed(true);
    if (node) {
        CPrimitive* primitive = node->GetPrimitive();
        const bool severalSelected = scene->IsNodeInTimeline(node) && !node->GetParent() &&
                                     (m_state->document->GetNextTimelineNode(nullptr, scene) != node ||
                                      m_state->document->GetNextTimelineNode(node, scene) != nullptr);
        const bool newlyPicked =
            node != selected || (primitive && primitive->GetMotionPathEditing()) || severalSelected;
        if (!(flags & kMouseShift) && (newlyPicked || (flags & kMouseControl))) {
            m_state->document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
            orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.Select %1\r\n")
                                       .arg(orvia::VBScriptString(QString::fromStdString(node->GetName()))));
        }
        if (primitive && primitive->GetHandleMode() != kNoManipulatorAxis)
            m_state->mouse.newNode = node;
    }
    // Looking down, the press's y is the depth the cursor tools pick at;
    // from the left, its x (the top view's depth offset starts again).
    if (const uint32_t index = buffer->GetCurrentViewAngle(); index == kTopViewAngleIndex) {
        m_state->mouse.pickDepth = point.y();
    } else if (index == kLeftViewAngleIndex) {
        m_state->mouse.pickDepth = point.x();
        orvia::CViewAngle& top = buffer->GetViewAngle(static_cast<int32_t>(kTopViewAngleIndex));
        top.SetPlacementOffsets(0.0, top.GetPlacementOffsets()[1]);
    }
    // The 3D cursor at the press.
    SetCursorFromPoint(point);
    // The drag's undo event: armed for the drag target, filed by the release.
    SetPendingUndo(0, nullptr);
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    const bool undoable = primitive && primitive->GetTypeId() != orvia::ptype::GlobalLight &&
                          primitive->GetRenderPassMask() != orvia::ptype::kMaskCamera;
    const C3DMotionPath* editedPath = m_state->GetEditedPath(node);
    if (undoable && !m_state->mouse.marquee && editedPath && editedPath->GetSelectedKind() != C3DMotionPath::HandleKind::None &&
        editedPath->GetOwner()) {
        // A path's handle: its key points and handles as they were.
        SetPendingUndo(0, std::make_unique<CUndoModMotionPath>(editedPath->GetOwner()->GetOwnerNode()));
    } else if (undoable && !m_state->mouse.marquee) {
        CNode* target = m_state->GetDragTarget(node, flags);
        const int32_t frame = GetCurrentFrame();
        if (IsTextWindow(target->GetPrimitive()))
            SetPendingUndo(0, std::make_unique<CUndoMod2DWindowKF>(target, frame));
        else
            SetPendingUndo(0, std::make_unique<CUndoModKF>(target, frame));
        // The object dialogs follow the clicked object.
        m_state->AttachDialogsTo(primitive);
    }
    m_state->InvalidateWhole();
}

bool CMfcglView::Data::PickScreenColor(const QPoint& point)
{
    auto* picker = orvia::Service<orvia::views::IColorPicker>();
    if (!picker || !picker->IsPickingScreenColor() || IsFrameBufferBusy())
        return false;
    // The colour shown at the point: the canvas frame the view shows.
    const QImage frame = owner.GetLastFrame();
    if (frame.valid(point)) {
        const QRgb pixel = frame.pixel(point);
        const auto colorRef = static_cast<uint32_t>(qRed(pixel)) | (static_cast<uint32_t>(qGreen(pixel)) << 8) |
                              (static_cast<uint32_t>(qBlue(pixel)) << 16);
        picker->SetPickedColor(colorRef, static_cast<uint8_t>(qAlpha(pixel)));
    }
    return true;
}

// The glyph node of the 3D template under edit that the last pick
// hit nearest goes to the template's selection; false when no such
// glyph was hit or the template did not take it.
bool CMfcglView::PickTemplateGlyph()
{
    C3DTemplate* active = GetActiveTemplate();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    CSceneGraph* scene = GetCurrentScene();
    if (!active || !templates || !scene || !m_state->hitBuffer)
        return false;
    // The nearest glyph node of the template among the names under the press.
    CNode* glyph = nullptr;
    uint32_t nearest = 0;
    for (const auto& record : m_state->hitBuffer->Records()) {
        for (const uint32_t name : record.names) {
            if (name <= Data::kNameObjectBase || name >= kNameManipulatorFirst)
                continue;
            CNode* node = scene->GetNodeById(static_cast<int32_t>(name - Data::kNameObjectBase));
            CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
            CNode* parent = node ? node->GetParent() : nullptr;
            if (!primitive || primitive->GetTypeId() != orvia::ptype::Character3D || !parent || parent == node ||
                templates->TemplateOfNode(*parent) != active)
                continue;
            if (!glyph || record.minDepth < nearest) {
                glyph = node;
                nearest = record.minDepth;
            }
        }
    }
    return glyph && templates->PickTemplateGlyph(*active, *glyph);
}

// The piece of the text frame (400 to 407) or the frame tab (500) of
// the 3D template under edit that the last pick hit nearest, or -1.
int32_t CMfcglView::TemplateFramePieceHit() const
{
    C3DTemplate* active = GetActiveTemplate();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    CSceneGraph* scene = GetCurrentScene();
    if (!active || !templates || !scene || !m_state->hitBuffer)
        return -1;
    // A record whose names hold the template's object name followed by a
    // frame piece's or the tab's name; the nearest one wins.
    int32_t piece = -1;
    uint32_t nearest = 0;
    for (const auto& record : m_state->hitBuffer->Records()) {
        for (size_t i = 0; i + 1 < record.names.size(); ++i) {
            const uint32_t name = record.names[i];
            const uint32_t inner = record.names[i + 1];
            const bool framePiece = (inner >= C3DTemplate::kFramePieceBottomLeft && inner <= C3DTemplate::kFramePieceLeft)
                || inner == C3DTemplate::kFrameTabName;
            if (name <= Data::kNameObjectBase || name >= kNameManipulatorFirst || !framePiece)
                continue;
            CNode* node = scene->GetNodeById(static_cast<int32_t>(name - Data::kNameObjectBase));
            if (!node || templates->TemplateOfNode(*node) != active)
                continue;
            if (piece < 0 || record.minDepth < nearest) {
                piece = static_cast<int32_t>(inner);
                nearest = record.minDepth;
            }
        }
    }
    return piece;
}

int32_t CMfcglView::Data::HitTestObjects(int32_t x, int32_t y, uint32_t flags)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene)
        return kHitNothing;
    CNode* candidate = document->GetNextTimelineNode(nullptr, scene);
    if (!candidate)
        candidate = document->GetSelectedNode(scene);
    if (!candidate)
        return kHitNothing;
    auto* window = dynamic_cast<CWindow2D*>(candidate->GetPrimitive());
    if (window && TakesClicksAt(*candidate, x, y))
        return ClickTextWindow(candidate, window, x, y, flags);
    // A text window drawn flat over the scene is not drawn in the selection
    // pass: the one whose frame holds the point lies over every object there.
    if (CNode* over = TextWindowAtPoint(x, y))
        return ClickTextWindow(over, dynamic_cast<CWindow2D*>(over->GetPrimitive()), x, y, flags);
    if (const CPrimitive* owner = candidate->GetPrimitive(); IsTemplate(owner) && !SelectsCharactersOneByOne(*owner))
        return kHitNothing;
    int32_t handle = -1;
    const int32_t result = owner.ClassifyHits(candidate, flags, &handle);
    if (result < 0)
        return kHitNothing;
    if (result == candidate->GetId() && window && IsTextWindow(window))
        return ClickTextWindow(candidate, window, x, y, flags);
    // A press on a shown path's handle grabs it; elsewhere the path lets go.
    SelectPathHandle(handle, candidate);
    // A press on an auto-spacing group's guide grabs it.
    GrabSpacingGuide(handle, candidate);
    // The grabbed manipulator handle is every timeline node's axis mask.
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene))
        owner.ApplyHandleCode(handle, node);
    return result;
}

int32_t CMfcglView::Data::CycleHitTest(int32_t x, int32_t y, uint32_t flags, bool advance)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene || !hitBuffer)
        return kHitNothing;
    // Walking through the objects lets a path's grabbed handle go, and its
    // handles hide until a key point is grabbed again.
    if (CNode* start = document->GetNextTimelineNode(nullptr, scene)) {
        if (C3DMotionPath* path = start->GetPrimitive() ? start->GetPrimitive()->GetMotionPath(true) : nullptr)
            path->SetShowHandles(false);
        SelectPathHandle(-1, start);
    }
    // The objects under the point, in id order: the pick walks through them.
    std::set<int32_t> ids;
    for (const auto& record : hitBuffer->Records()) {
        for (const uint32_t name : record.names) {
            if (name > Data::kNameTextWindowBase && name < Data::kNameObjectBase)
                ids.insert(static_cast<int32_t>(name - Data::kNameTextWindowBase));
            else if (name > Data::kNameObjectBase && name < kNameManipulatorFirst)
                ids.insert(static_cast<int32_t>(name - Data::kNameObjectBase));
        }
    }
    // Text windows lie over the point by their frames, not by names.
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (TakesClicksAt(*node, x, y))
            ids.insert(node->GetId());
    }
    for (auto it = ids.begin(); it != ids.end();) {
        if (!scene->GetNodeById(*it))
            it = ids.erase(it);
        else
            ++it;
    }
    if (ids.empty())
        return kHitNothing;
    const CNode* selected = document->GetSelectedNode(scene);
    const int32_t current = selected ? selected->GetId() : -1;
    int32_t result = *ids.begin();
    if (advance) {
        const auto next = ids.upper_bound(current);
        if (next != ids.end())
            result = *next;
    }
    CNode* node = scene->GetNodeById(result);
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    if (window && IsTextWindow(window) && !advance)
        return ClickTextWindow(node, window, x, y, flags);
    return result;
}

bool CMfcglView::Data::TakesClicksAt(const CNode& node, int32_t x, int32_t y) const
{
    auto* window = dynamic_cast<CWindow2D*>(node.GetPrimitive());
    if (!window || !IsTextWindow(window) || CMfcglViewCommands::IsTextEditLocked(owner) || !window->IsVisible())
        return false;
    // Only while the window is on the canvas at the view's frame.
    const int32_t frame = owner.GetCurrentFrame();
    if (node.GetActiveTransformation() && (frame < node.GetStartFrame() || frame > node.GetEndFrame()))
        return false;
    return window->HitTestFrame({x, y});
}

CNode* CMfcglView::Data::TextWindowAtPoint(int32_t x, int32_t y) const
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene)
        return nullptr;
    // The last in node order is drawn last, over the others.
    CNode* over = nullptr;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        if (TakesClicksAt(*node, x, y))
            over = node;
    }
    return over;
}

int32_t CMfcglView::Data::ClickTextWindow(CNode* node, CWindow2D* window, int32_t x, int32_t y, uint32_t flags)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!scene || !node || !window)
        return kHitNothing;
    CNode* selected = document ? document->GetSelectedNode(scene) : nullptr;
    if (!selected) {
        if (auto* bars = orvia::Service<orvia::views::IPropertyBar>();
            bars && bars->IsBarShown(owner, orvia::views::EditingBar::TemplateBar))
            bars->HideBar(owner, orvia::views::EditingBar::TemplateBar);
    }
    int32_t result = node->GetId();
    if (transformTool != kToolMove)
        return result;
    const bool alreadySelected = selected && selected->GetPrimitive() == window;
    // The text lies in the box the window shows in on the canvas (its
    // stored text rectangle is in the window's own pixels).
    const orvia::engine2d::Rect32& text = window->GetCanvasRect();
    const bool inText = x >= text.left && x < text.right && y >= text.top && y < text.bottom;
    // The click that selects a window leaves it selected; the next one
    // into its text starts typing.
    if (!alreadySelected)
        window->SetEditState(CWindow2D::kEditStateSelected);
    if (inText) {
        if (alreadySelected && !CMfcglViewCommands::IsTextEditLocked(owner))
            window->SetEditState(CWindow2D::kEditStateTyping);
        if (window->IsTextEditable() && !CMfcglViewCommands::IsTextEditLocked(owner)) {
            CPelmar2dCGWnd& engine = window->LegacyWindow();
            const auto* entry = orvia::Service<orvia::views::ITextEntryFrame>();
            engine.SetInsOvr(!entry || entry->IsInsertMode());
            // The text engine places the caret; a click into the selected
            // window keeps the selection.
            engine.PelOnLButtonDown(flags, {x, y}, nullptr, !alreadySelected);
            owner.RecordTextUndo(window, kEditCaretPlaced);
        }
        if (alreadySelected)
            result = kHitTextEditing;
    }
    // In a window of template fields the template bar shows the field the
    // click went into; elsewhere it hides.
    textEntry.templateFieldShown = window->GetRegionCount() > 1 && owner.RefreshTemplateBar(window);
    if (auto* bars = orvia::Service<orvia::views::IPropertyBar>()) {
        const auto hidden = textEntry.templateFieldShown ? orvia::views::EditingBar::Object2DDialog
                                                      : orvia::views::EditingBar::TemplateBar;
        if (bars->IsBarShown(owner, hidden))
            bars->HideBar(owner, hidden);
    }
    return result;
}

CNode* CMfcglView::Data::GetDragTarget(CNode* node, uint32_t flags) const
{
    CNode* target = owner.GetTopLevelNode(node, flags);
    // A template whose characters are picked one by one lets them move alone.
    if (const CPrimitive* owner = target ? target->GetPrimitive() : nullptr;
        IsTemplate(owner) && target != node && SelectsCharactersOneByOne(*owner))
        return node;
    return target;
}

// ---- the drag ----

// A move with the left button held drags the selected objects by the
// tool (move, rotate, scale, centre); a rubber band follows the point.
void CMfcglView::OnMouseDrag(uint32_t flags, const QPoint& point)
{
    if (m_state->mouse.marquee) {
        m_state->mouse.marqueeEnd = point;
        m_state->InvalidateWhole();
        return;
    }
    if (m_state->splitDrag) {
        CMfcglViewCommands::DragSplitBars(*this, point.x(), point.y());
        LayoutViewAngles();
        m_state->mouse.last = point;
        return;
    }
    CSceneGraph* scene = GetCurrentScene();
    if (!m_state->document || !scene || m_state->IsFrameBufferBusy())
        return;
    if (auto* plugins = orvia::Service<orvia::views::IPluginMouseEvents>();
        plugins && plugins->OnMouseMove(orvia::views::IPluginMouseEvents::kLeftButton, flags, point.x(), point.y())) {
        m_state->mouse.last = point;
        return;
    }
    // A grabbed edge of a template's text frame follows the pointer.
    if (m_state->DragTemplateFrame(point)) {
        m_state->mouse.last = point;
        return;
    }
    // Pixel steps since the last point, up counted positive.
    const auto dx = static_cast<int32_t>(std::lround(point.x() - m_state->mouse.last.x()));
    const auto dy = static_cast<int32_t>(std::lround(m_state->mouse.last.y() - point.y()));
    m_state->mouse.last = point;
    if (dx == 0 && dy == 0)
        return;
    // A text window whose frame handle is grabbed sizes itself.
    if (auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false)); window && window->GetRowHandleMode() >= 0) {
        m_state->DragTextWindowFrame(flags, dx, dy);
        m_state->InvalidateWhole();
        return;
    }
    // A grabbed guide of an auto-spacing group sizes the group's area.
    if (m_state->IsSpacingGuideGrabbed()) {
        m_state->DragAutoSpacingRegion(flags, dx, dy);
        return;
    }
    // A resize by a handle that no frame or guide took changes nothing.
    if (orvia::views::IsResizeMode(m_state->mouse.mode))
        return;
    std::vector<CNode*> nodes;
    for (CNode* node = m_state->document->GetNextTimelineNode(nullptr, scene); node;
         node = m_state->document->GetNextTimelineNode(node, scene))
        nodes.push_back(node);
    m_state->mouse.multipleNodes = nodes.size() > 1;
    const int32_t frame = GetCurrentFrame();
    for (CNode* node : nodes) {
        switch (m_state->mouse.mode) {
        case kToolMove:
        case orvia::views::kModeMoveHandle:
            MoveNodeByDelta(flags, dx, dy, node);
            break;
        case kToolRotate:
            RotateNodeBy(flags, dx, dy, node);
            break;
        case kToolScale:
            // The free scale takes its vertical step downward.
            m_state->DragScale(flags, dx, -dy, node, frame);
            break;
        case kToolCenter:
            m_state->DragCenter(flags, dx, dy, node);
            break;
        default:
            break;
        }
    }
    m_state->InvalidateWhole();
}

// ---- the release ----

QRect CMfcglView::GetMarqueeRect() const
{
    return QRect(m_state->mouse.marqueeStart, m_state->mouse.marqueeEnd).normalized();
}

// A white band with a dotted black line over it, in view pixels.
void CMfcglView::Data::PaintMarquee(QPainter& painter)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!mouse.marquee || !buffer || canvasRect.isEmpty())
        return;
    const QSize canvas = CanvasSizeOf(*buffer);
    if (canvas.isEmpty())
        return;
    const QRect band = owner.GetMarqueeRect();
    const auto toView = [&](const QPoint& point) {
        return QPoint(canvasRect.left() + point.x() * canvasRect.width() / canvas.width(),
                      canvasRect.top() + point.y() * canvasRect.height() / canvas.height());
    };
    const QRect shown(toView(band.topLeft()), toView(band.bottomRight()));
    // A green outline, as the band has always shown on the canvas.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 255, 0), 1));
    painter.drawRect(shown);
}

bool CMfcglView::Data::DefineHotSpotFromMarquee()
{
    auto* hotSpots = orvia::Service<orvia::views::IHotSpotMarquee>();
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!hotSpots || !hotSpots->IsEditingHotSpots() || !buffer)
        return false;
    // The viewport the canvas is shown in: the current view angle's.
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    hotSpots->DefineHotSpot(mouse.marqueeStart, mouse.marqueeEnd, angle.Width(), angle.Height());
    return true;
}

// The release: a marquee selects what it encloses; otherwise the
// drag's undo event joins the history when the drag changed something.
void CMfcglView::OnLButtonUp(uint32_t flags, const QPoint& point)
{
    if (m_state->splitDrag) {
        m_state->splitDrag = false;
        m_state->InvalidateWhole();
        return;
    }
    if (m_state->mouse.marquee && m_state->DefineHotSpotFromMarquee()) {
        m_state->mouse.marquee = false;
        m_state->InvalidateWhole();
        return;
    }
    if (m_state->mouse.marquee) {
        const QRect band = GetMarqueeRect();
        if (EnsureContextCurrent()) {
            CollectHits(band.left() + band.width() / 2, band.top() + band.height() / 2, band.width(), band.height());
            m_state->SelectFromPickHits();
        }
        m_state->mouse.marquee = false;
        m_state->InvalidateWhole();
        return;
    }
    m_state->templateFrameDrag.reset();
    CSceneGraph* scene = GetCurrentScene();
    if (!m_state->document || !scene || m_state->IsFrameBufferBusy())
        return;
    CNode* selected = m_state->document->GetSelectedNode(scene);
    if (auto* plugins = orvia::Service<orvia::views::IPluginMouseEvents>();
        plugins && plugins->OnMouseUp(orvia::views::IPluginMouseEvents::kLeftButton, flags, point.x(), point.y()))
        return;
    m_state->mouse.releaseFlags = flags;
    // The keys the drag set, kept by the scene's own proxy while it went,
    // go to the macro being recorded now that the drag is over.
    if (orvia::IAutomationProxy* kept = scene->GetKeptProxy())
        kept->FlushKeyFrames();
    if (auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false))) {
        window->LegacyWindow().OnLButtonUp(flags, {point.x(), point.y()});
        window->SetRowHandleMode(kNoManipulatorAxis);
    }
    m_state->mouse.multipleNodes = false;
    m_state->ReleaseSpacingGuide();
    if (!selected)
        return;
    if (C3DTemplate* active = GetActiveTemplate())
        active->SetDragArmed(false);
    if (auto* pressed = dynamic_cast<C3DTemplate*>(selected->GetPrimitive()))
        pressed->SetDragArmed(false);
    for (const int32_t attribute : AttributesOfTool(m_state->transformTool, scene->UsesQuaternions()))
        m_state->document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, attribute), selected);
    // A drag that changed something is one step of the history; an armed
    // event without a change stays until the next press drops it.
    if (CUndoEvent* armed = GetPendingUndo(0); armed && armed->Finish())
        m_state->document->GetUndoList().Add(TakePendingUndo(0).release());
    for (CNode* node = m_state->document->GetNextTimelineNode(nullptr, scene); node;
         node = m_state->document->GetNextTimelineNode(node, scene)) {
        if (CPrimitive* primitive = node->GetPrimitive())
            primitive->SetHandleMode(kNoManipulatorAxis);
    }
    m_state->mouse.pickedAxis = -1;
    // Keys past the message's end lengthen it.
    if (m_state->edited)
        m_state->UpdateEndFrame();
    SetCursorFromPoint(point);
    // The pointer of what lies under the release point now.
    if (EnsureContextCurrent()) {
        CollectHits(point.x(), point.y(), kPressPickSide, kPressPickSide);
        if (!m_state->CheckHandleCursor(flags))
            m_state->ShowModeCursor();
    }
    m_state->InvalidateWhole();
}
