// The canvas view's right button, wheel and system keys. A right click
// offers the plug-ins the press first; then a manipulator handle under the
// mouse opens the Transform menu, a motion path under edit the menu of its
// selected point, and otherwise the selected object's menu by its kind
// (text windows, groups, images and 3D objects, clips, plug-in objects),
// with the custom-property namespaces of its class. The chosen item runs
// as the view's command (a namespace's entry runs that namespace's editor).
// The wheel moves the eye towards the scene, or with Shift zooms the view.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/menus/CanvasMenus.h"
#include "views/ports/CanvasFrame.h"
#include "views/ports/ObjectPropertyMenu.h"
#include "views/ports/PluginMouseEvents.h"
#include "views/ports/PropertyBar.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>

#include <algorithm>

namespace {

using namespace orvia::cmd;
namespace menus = orvia::views::menus;

// The side of the square the right click picks manipulator handles in.
constexpr int32_t kContextPickSide = 8;
// A manipulator's handles: the names after kNameManipulatorFirst from 2 to
// 28, every seventh (the arms' roots) excepted.
constexpr uint32_t kManipulatorHandleFirst = 2;
constexpr uint32_t kManipulatorHandleLast = 28;
constexpr uint32_t kManipulatorHandleGroup = 7;
// One wheel notch, its eye step (the notch over 30 scene units at zoom 1)
// and its zoom step; the zoom stays within 0.1 to 1.0.
constexpr int32_t kWheelNotch = 120;
constexpr double kWheelEyeStep = 1.0 / 30.0;
constexpr double kWheelZoomStep = 0.1;
constexpr double kWheelZoomMin = 0.1;
constexpr double kWheelZoomMax = 1.0;
// Text windows of these kinds show effect progress (roll, crawl, type-on)
// and animate their elements; kind 7 is the spline window.
constexpr int32_t kSplineWindowKind = 7;
constexpr int32_t kSqueezeKind = 3;
// The element kinds at a text window's caret: an embedded image, a template.
constexpr int32_t kElementImage = 1;
constexpr int32_t kElementTemplate = 8;
// The custom-property kinds of the text window's caret element.
constexpr int32_t kPropertyKindImage = 4;
constexpr int32_t kPropertyKindTemplate = 30;
// The row limits of the template bar's Insert and Delete Row.
constexpr int32_t kTemplateRowLimit = 999;
// The virtual keys of the system keys.
constexpr uint32_t kSysKeyB = 'B';
constexpr uint32_t kSysKeyL = 'L';
constexpr uint32_t kSysKeyF10 = 0x79;

bool IsManipulatorHandle(int32_t handle)
{
    if (handle < static_cast<int32_t>(CMfcglView::kNameManipulatorFirst))
        return false;
    const uint32_t offset = static_cast<uint32_t>(handle) - CMfcglView::kNameManipulatorFirst;
    return offset >= kManipulatorHandleFirst && offset <= kManipulatorHandleLast &&
           offset % kManipulatorHandleGroup != 1;
}

// Sets the check mark of the item and lets it show one.
void ContextMenuTick(QMenu& menu, uint32_t id, bool ticked)
{
    menus::Check(menu, id, ticked);
}

bool HasEffectProgress(int32_t kind)
{
    return kind == 1 || kind == 2 || kind == 6;
}

bool AnimatesElements(int32_t kind)
{
    return kind == 0 || HasEffectProgress(kind);
}

// Rows may be edited in windows of kinds other than 3, 4, 5 and 7.
bool CanEditRows(int32_t kind)
{
    return kind != kSqueezeKind && kind != 4 && kind != 5 && kind != kSplineWindowKind;
}

CPrimitive* ContextParentPrimitive(const CPrimitive& primitive)
{
    const CNode* node = primitive.GetOwnerNode();
    const CNode* parent = node ? node->GetParent() : nullptr;
    return parent ? parent->GetPrimitive() : nullptr;
}

} // namespace

// ---- the right button ----

void CMfcglView::Data::OnRButtonDown(uint32_t flags, const QPoint& point, const QPoint& screenPoint)
{
    // The menu's commands act at the point the button went down.
    mouse.contextPoint = point;
    if (const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>(); frame && frame->IsPlayoutMode())
        return;
    if (IsFrameBufferBusy())
        return;
    if (auto* plugins = orvia::Service<orvia::views::IPluginMouseEvents>();
        plugins && plugins->OnMouseDown(orvia::views::IPluginMouseEvents::kRightButton, flags, point.x(), point.y()))
        return;
    QMenu bar(&owner);
    if (QMenu* popup = owner.BuildContextMenu(point, bar))
        RunContextMenu(*popup, screenPoint);
}

// The menu a right click at the canvas point would show (its popup, built
// into `menu`), or null; the manipulator menu for a manipulator handle.
QMenu* CMfcglView::BuildContextMenu(const QPoint& point, QMenu& menu)
{
    CSceneGraph* scene = GetCurrentScene();
    CNode* node = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    // A manipulator handle under the mouse, whatever is selected.
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (buffer && scene && EnsureContextCurrent()) {
        const QPoint at = CMfcglViewCommands::MapPointToViewAngle(*this, point.x(), point.y(),
                                                                  static_cast<int32_t>(buffer->GetCurrentViewAngle()));
        int32_t handle = -1;
        if (CollectHits(at.x(), at.y(), kContextPickSide, kContextPickSide) > 0) {
            for (CNode* top = scene->GetNextTimelineNode(nullptr); top; top = scene->GetNextTimelineNode(top)) {
                if (m_state->PeekHits(top, 0, &handle) >= 0 || IsManipulatorHandle(handle))
                    break;
            }
        }
        ReleaseContext(false);
        if (IsManipulatorHandle(handle))
            return m_state->BuildManipulatorMenu(menu);
    }
    if (!primitive)
        return nullptr;
    const CPrimitive* parent = ContextParentPrimitive(*primitive);
    if (primitive->GetMotionPathEditing() || (parent && parent->GetMotionPathEditing()))
        return m_state->BuildMotionPathMenu(*primitive, menu);
    return m_state->BuildKindMenu(*primitive, menu);
}

// Transform with "Coord Space" and "Manipulator" below its tools.
QMenu* CMfcglView::Data::BuildManipulatorMenu(QMenu& menu)
{
    if (!menus::LoadMenu(menus::kTransformMenu, menu))
        return nullptr;
    QMenu* popup = menus::FirstSubmenu(menu);
    if (!popup)
        return nullptr;
    QMenu coordinates;
    QMenu drawModes;
    if (menus::LoadMenu(menus::kCoordinateMenu, coordinates)) {
        if (QMenu* space = menus::FirstSubmenu(coordinates)) {
            QMenu* added = popup->addMenu(QStringLiteral("Coord Space"));
            added->addActions(space->actions());
            for (QAction* action : space->actions())
                action->setParent(added);
        }
    }
    if (menus::LoadMenu(menus::kDrawModeMenu, drawModes)) {
        if (QMenu* modes = menus::FirstSubmenu(drawModes)) {
            QMenu* added = popup->addMenu(QStringLiteral("Manipulator"));
            added->addActions(modes->actions());
            for (QAction* action : modes->actions())
                action->setParent(added);
        }
    }
    return popup;
}

// The menu of the path's selected point: what applies to a key point, a
// tangent handle or a secondary (acceleration) handle.
QMenu* CMfcglView::Data::BuildMotionPathMenu(CPrimitive& primitive, QMenu& menu)
{
    if (!menus::LoadMenu(menus::kMotionPathPointMenu, menu))
        return nullptr;
    QMenu* popup = menus::FirstSubmenu(menu);
    if (!popup)
        return nullptr;
    menus::Remove(*popup, ID_PATH_RESET_ACCELERATION);
    const C3DMotionPath* path = primitive.GetMotionPath(true);
    using Kind = C3DMotionPath::HandleKind;
    const Kind kind = path ? path->GetSelectedKind() : Kind::None;
    const int32_t segmentIndex = path ? path->GetSelectedSegment() : -1;
    const C3DMotionPath::Segment* segment =
        path && segmentIndex >= 0 && segmentIndex < path->GetSegmentCount() ? &path->GetSegments()[segmentIndex] : nullptr;
    if (kind == Kind::None || kind == Kind::SecondaryTangent) {
        if (segment) {
            static constexpr uint32_t kInterpolationItems[] = {ID_PATH_POINT_LINEAR, ID_PATH_POINT_SPLINE,
                                                               ID_PATH_POINT_JUMP};
            if (segment->kind >= 0 && segment->kind < 3)
                ContextMenuTick(*popup, kInterpolationItems[segment->kind], true);
            if (segment->kind == C3DMotionPath::kJump)
                menus::Remove(*popup, ID_PATH_INSERT_KEYFRAME);
        }
        menus::Remove(*popup, ID_PATH_DELETE_POINT);
        menus::Remove(*popup, ID_PATH_BREAK_TANGENT);
        // Nothing or an acceleration handle: no state to copy or paste.
        for (uint32_t id = ID_PATH_COPY_X; id <= ID_PATH_PASTE_Z; ++id)
            menus::Remove(*popup, id);
        menus::Remove(*popup, ID_PATH_COPY_ALL);
        menus::Remove(*popup, ID_PATH_PASTE_ALL);
        if (kind == Kind::SecondaryTangent) {
            menus::Remove(*popup, ID_PATH_INSERT_KEYFRAME);
            menus::InsertItem(*popup, 0, ID_PATH_RESET_ACCELERATION, QStringLiteral("&Reset Acceleration"));
        }
    } else {
        // A key point keeps Delete; a tangent handle has no point to delete.
        if (kind != Kind::KeyPoint)
            menus::Remove(*popup, ID_PATH_DELETE_POINT);
        if (QMenu* interpolation = menus::FindSubmenu(*popup, QStringLiteral("&Interpolation Mode")))
            menus::RemoveAt(*popup, menus::PositionOf(*popup, interpolation->menuAction()));
        menus::Remove(*popup, ID_PATH_INSERT_KEYFRAME);
        if (segment && kind == Kind::Tangent) {
            const bool startSide = path->GetSelectedSide() == 0;
            ContextMenuTick(*popup, ID_PATH_BREAK_TANGENT, startSide ? segment->dashStart : segment->dashEnd);
        } else {
            menus::Remove(*popup, ID_PATH_BREAK_TANGENT);
        }
    }
    return popup;
}

// The menu of the object's kind, with the custom-property entries of its class.
QMenu* CMfcglView::Data::BuildKindMenu(CPrimitive& primitive, QMenu& menu)
{
    const int32_t type = primitive.GetTypeId();
    int32_t propertyKind = type;
    QMenu* popup = nullptr;
    const auto genericMenu = [&]() -> QMenu* {
        if (!menus::LoadMenu(menus::kGenericObjectMenu, menu))
            return nullptr;
        QMenu* generic = menus::FirstSubmenu(menu);
        if (generic)
            FillObjectNameItems(*generic, &primitive);
        return generic;
    };
    if (primitive.GetRenderPassMask() == orvia::ptype::kMaskTextWindow) {
        auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false));
        if (!window)
            window = dynamic_cast<CWindow2D*>(&primitive);
        // The text window's menu adds its own custom-property entries.
        return owner.BuildTextWindowMenu(window, menu);
    }
    switch (type) {
    case orvia::ptype::Group:
        popup = genericMenu();
        if (popup)
            menus::AppendItem(*popup, ID_UNGROUP, QStringLiteral("&Ungroup"));
        break;
    case orvia::ptype::Character3D:
    case orvia::ptype::WavefrontObject:
    case orvia::ptype::StudioObject:
    case orvia::ptype::Image2D:
    case orvia::ptype::OrthographicCamera:
    case orvia::ptype::PerspectiveCamera:
    case orvia::ptype::PositionalLight:
    case orvia::ptype::AnimatedElement:
    case orvia::ptype::Flipbook:
    case orvia::ptype::Template3D:
    case orvia::ptype::Media:
    case orvia::ptype::CameraTarget:
    case orvia::ptype::PluginObject:
    case orvia::ptype::ColladaObject:
    case orvia::ptype::PictureObject:
        popup = owner.BuildObjectMenu(primitive, menu);
        break;
    case orvia::ptype::Clip: {
        if (!menus::LoadMenu(menus::kClipMenu, menu) || !(popup = menus::FirstSubmenu(menu)))
            break;
        FillObjectNameItems(*popup, &primitive);
        if (const auto* clip = dynamic_cast<const CClipPrimitive*>(&primitive)) {
            ContextMenuTick(*popup, ID_ALWAYS_LOAD_CLIP, clip->GetAlwaysLoadClip());
            ContextMenuTick(*popup, ID_DISPLAY_FIRST_FRAME_ON_LOAD, clip->GetDisplayFirstFrameOnLoad());
            ContextMenuTick(*popup, ID_DISPLAY_BLACK_ON_LOAD, clip->GetDisplayBlackOnLoad());
            const bool video = clip->GetClip().TestFlags(CClipData::kVideo);
            for (uint32_t id : {ID_ALWAYS_LOAD_CLIP, ID_DISPLAY_FIRST_FRAME_ON_LOAD, ID_DISPLAY_BLACK_ON_LOAD})
                menus::Enable(*popup, id, video);
        }
        break;
    }
    case orvia::ptype::PluginSpecificObject:
        if (menus::LoadMenu(menus::kPluginObjectMenu, menu) && (popup = menus::FirstSubmenu(menu)))
            FillObjectNameItems(*popup, &primitive);
        break;
    case orvia::ptype::Events:
        popup = genericMenu();
        if (popup)
            menus::AppendItem(*popup, ID_LOOP_PAUSE_PROPERTY_PAGE, QStringLiteral("Edit Loop/Pause"));
        break;
    case orvia::ptype::DataObject:
        popup = genericMenu();
        if (popup)
            menus::AppendItem(*popup, ID_DATA_OBJECT_PROPERTIES, QStringLiteral("Data Object Properties"));
        break;
    default:
        // Auto-spacing groups and the other kinds: the generic object menu.
        popup = genericMenu();
        break;
    }
    if (popup) {
        if (const auto* properties = orvia::Service<orvia::views::IObjectPropertyMenu>())
            properties->BuildContextMenu(*popup, propertyKind, true);
    }
    return popup;
}

// The name item shows "<name>" (<kind>); the information item the object's
// description, and goes without one.
void CMfcglView::Data::FillObjectNameItems(QMenu& menu, CPrimitive* primitive)
{
    const CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
    if (QAction* name = menus::FindItem(menu, ID_OBJECT_NAME)) {
        if (!primitive && !node) {
            menus::Remove(menu, ID_OBJECT_NAME);
        } else {
            QString text = QStringLiteral("\"%1\"").arg(node ? QString::fromStdString(node->GetName()) : QString());
            if (primitive)
                text += QStringLiteral(" (%1)").arg(primitive->GetTypeName());
            name->setText(text);
        }
    }
    const QString information = primitive ? primitive->GetOwnerDescription() : QString();
    if (QAction* item = menus::FindItem(menu, ID_OBJECT_INFORMATION)) {
        if (information.isEmpty())
            menus::Remove(menu, ID_OBJECT_INFORMATION);
        else
            item->setText(information);
    }
}

// Shows the menu; the chosen item is a custom-property entry (its editor
// runs) or a command: the view's and its document's, else the frame's.
void CMfcglView::Data::RunContextMenu(QMenu& popup, const QPoint& screenPoint)
{
    // The view's update handlers bring the items up to date as a menu bar would.
    for (QAction* action : popup.actions()) {
        bool isNumber = false;
        const uint32_t id = action->data().toUInt(&isNumber);
        orvia::cmd::CommandState state{action->isEnabled(), action->isChecked()};
        if (!isNumber || action->menu() || !owner.OnUpdateCommand(id, state))
            continue;
        action->setEnabled(state.enabled);
        action->setCheckable(action->isCheckable() || state.checked);
        action->setChecked(state.checked);
    }
    const QAction* chosen = popup.exec(screenPoint);
    if (!chosen)
        return;
    bool isCommand = false;
    const uint32_t command = chosen->data().toUInt(&isCommand);
    if (!isCommand)
        return;
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* node = document && scene ? document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (auto* properties = orvia::Service<orvia::views::IObjectPropertyMenu>(); properties && primitive &&
        properties->RunEditorCommand(*primitive, static_cast<int32_t>(command), primitive->GetTypeId(), &owner))
        return;
    // The window commands (Properties) are the frame's to open.
    if (!CMfcglView::HandlesCommand(command) && canvasFrame && canvasFrame->OnFrameCommand(command))
        return;
    owner.OnCommand(command);
}

// ---- the text window's menu ----

// The text window's menu (menu 229): its first popup, or null.
QMenu* CMfcglView::BuildTextWindowMenu(CWindow2D* window, QMenu& menu)
{
    if (!window || !menus::LoadMenu(menus::kTextWindowMenu, menu))
        return nullptr;
    QMenu* popup = menus::FirstSubmenu(menu);
    if (!popup)
        return nullptr;
    m_state->FillObjectNameItems(*popup, window);
    const int32_t kind = window->GetKind();
    const bool normalSpace = window->GetApplyNodeScale();
    ContextMenuTick(*popup, ID_NORMAL_SPACE, normalSpace);
    ContextMenuTick(*popup, ID_MODIFIED_SPACE, !normalSpace);
    ContextMenuTick(*popup, ID_USE_SCENE_CAMERA, window->GetUseSceneCamera());
    // The frames are the view's overlay switch, greyed while it is off.
    ContextMenuTick(*popup, ID_TEXT_WINDOW_FRAMES, GetShowTextFrames());
    menus::Enable(*popup, ID_TEXT_WINDOW_FRAMES, GetShowTextFrames());
    ContextMenuTick(*popup, ID_POSITION_LOCK, window->IsPositionLocked());
    menus::Enable(*popup, ID_MODIFY_SPLINE, kind == kSplineWindowKind && !IsFrameBufferPlaying());
    const uint32_t layers = window->GetRenderLayerBits();
    for (uint32_t id = ID_MASK_LAYER_FIRST; id < ID_MASK_LAYER_LAST; ++id)
        ContextMenuTick(*popup, id, layers == (1u << (id - ID_MASK_LAYER_FIRST + 1)));
    ContextMenuTick(*popup, ID_MASK_INSIDE, window->IsMaskInverted());
    if (AnimatesElements(kind)) {
        ContextMenuTick(*popup, ID_ANIMATE_ELEMENTS, window->UsesAdvancedEffects());
        ContextMenuTick(*popup, ID_ADVANCED_TEXT_EFFECTS, window->GetAdvancedTextFX());
    } else {
        menus::Enable(*popup, ID_ANIMATE_ELEMENTS, false);
        menus::Enable(*popup, ID_ADVANCED_TEXT_EFFECTS, false);
    }
    menus::Enable(*popup, ID_DELETE_PAUSE, false);
    menus::Enable(*popup, ID_PAUSE_PROPERTIES, false);
    menus::Enable(*popup, ID_SHOW_EFFECT_PROGRESS, HasEffectProgress(kind));
    ContextMenuTick(*popup, ID_SHOW_EFFECT_PROGRESS, HasEffectProgress(kind) && window->GetShowEffectProgress());

    // The element at the caret by its kind (not its type, which names a
    // template 30 and an image by its object's type).
    const CMyElementObj* current = window->LegacyWindow().DLObject().CurrentElement();
    const int32_t element = current ? current->Kind() : -1;
    if (element == kElementTemplate) {
        const orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
        ContextMenuTick(*popup, ID_TEMPLATE_PROPERTIES, bars && bars->AreTemplatePropertiesShown());
        // The rows of the template the caret is in, as its bar lists them.
        const auto* placed = dynamic_cast<const CLegacy2DElement*>(current);
        const int32_t rows = placed && placed->RowBased() ? placed->RowBased()->RowCount() : 0;
        menus::Enable(*popup, ID_INSERT_ROW, rows < kTemplateRowLimit);
        menus::Enable(*popup, ID_DELETE_ROW, rows > 1);
    } else {
        menus::Enable(*popup, ID_TEMPLATE_PROPERTIES, false);
        const bool rowsEditable = CanEditRows(kind);
        for (uint32_t id : {ID_SQUEEZE_EXPAND, ID_INSERT_ROW, ID_DELETE_ROW})
            menus::Enable(*popup, id, rowsEditable);
    }
    if (const auto* properties = orvia::Service<orvia::views::IObjectPropertyMenu>()) {
        const int32_t propertyKind = element == kElementImage      ? kPropertyKindImage
                                     : element == kElementTemplate ? kPropertyKindTemplate
                                                                   : window->GetTypeId();
        properties->BuildContextMenu(*popup, propertyKind, true);
    }
    return popup;
}

// ---- the wheel ----

void CMfcglView::wheelEvent(QWheelEvent* event)
{
    uint32_t flags = event->modifiers() & Qt::ShiftModifier ? kMouseShift : 0u;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= kMouseControl;
    CMfcglViewCommands::OnMouseWheel(*this, flags, event->angleDelta().y());
    event->accept();
}

// Without Shift the eye moves along the view by the notch (scaled by the
// zoom); a scene that animates fields keeps it. With Shift the zoom moves
// by a tenth a whole notch.
void CMfcglViewCommands::OnMouseWheel(CMfcglView& view, uint32_t flags, int32_t delta)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || view.m_state->IsFrameBufferBusy())
        return;
    orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    if (flags & CMfcglView::kMouseShift) {
        const double zoom = angle.GetZoom() + static_cast<double>(delta / kWheelNotch) * kWheelZoomStep;
        angle.SetZoom(std::clamp(zoom, kWheelZoomMin, kWheelZoomMax));
        return;
    }
    const CSceneGraph* scene = buffer->GetScene();
    if (!scene || scene->UsesFieldRendering())
        return;
    const double step = static_cast<double>(delta) * kWheelEyeStep * angle.GetZoom();
    angle.SetDistance(static_cast<float>(angle.GetDistance() - step));
    if (view.EnsureContextCurrent()) {
        view.m_state->SyncCursor(true);
        view.ReleaseContext(false);
    }
    view.m_state->InvalidateWhole();
}

// ---- the system keys ----

bool CMfcglViewCommands::OnSysKeyDown(CMfcglView& view, uint32_t key, uint32_t flags)
{
    const bool alt = flags & CMfcglView::kMouseAlt;
    const bool shift = flags & CMfcglView::kMouseShift;
    if (alt && key == kSysKeyB) {
        view.OnCommand(ID_ALIGN_BOTTOM);
        return true;
    }
    if (alt && key == kSysKeyL) {
        view.OnCommand(ID_ALIGN_LEFT);
        return true;
    }
    if (shift && !alt && key == kSysKeyF10) {
        // The keyboard's menu opens where the mouse last was over a text window.
        const orvia::engine2d::Point32 at = view.m_state->lastMouse;
        view.m_state->OnRButtonDown(CMfcglView::kMouseRight, QPoint(at.x, at.y), view.mapToGlobal(QPoint(at.x, at.y)));
        return true;
    }
    return false;
}
