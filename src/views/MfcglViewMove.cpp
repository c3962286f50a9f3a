// Moving objects in the canvas view by pixel steps: every positional move
// (a drag step, an arrow key, a page shift, a grid snap) goes through
// MoveNodeByDelta, which honours the position lock, the grabbed
// manipulator handle, the drag target of groups, the picked axis and the
// global keyframes mode. Also the manipulator's move and the page shifts.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/MessageFrame.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "gl/Rounding.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "views/ports/Templates3D.h"

#include <array>
#include <cmath>

namespace {

constexpr uint32_t kAxisX = 1;
constexpr uint32_t kAxisY = 2;
constexpr uint32_t kAxisZ = 4;
constexpr int32_t kObjectAxes = 1;
constexpr int32_t kDecimals = 4;

void ShowLockText(const char* what)
{
    if (orvia::IMessageFrame* frameWindow = orvia::Service<orvia::IMessageFrame>())
        frameWindow->ShowStatusText(QStringLiteral("%1 is locked for this object.  Enable via right click menu.")
                                        .arg(QLatin1String(what)));
}

constexpr std::array<int32_t, 3> kMovedPositionAxes = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                  orvia::attr::ZPosition};

} // namespace

// Every positional move of an object: a drag step, an arrow key, a
// page shift, a grid snap. A locked object shows the lock text and
// keeps its keys.
void CMfcglView::MoveNodeByDelta(uint32_t flags, double dx, double dy, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if ((dx == 0.0 && dy == 0.0) || !primitive)
        return;
    if (primitive->IsPositionLocked()) {
        ShowLockText("Position");
        return;
    }
    if (m_state->ManipulatorMove(flags, dx, dy, node, primitive))
        return;
    // While its motion path is edited, a drag moves the path's grabbed handle.
    if (m_state->DragPathHandle(flags, dx, dy, node))
        return;
    // A 3D template moves under the left button only while a press armed it.
    if (const auto* dragged = dynamic_cast<const C3DTemplate*>(primitive);
        dragged && (flags & kMouseLeft) && !dragged->IsDragArmed())
        return;
    const int32_t frame = GetCurrentFrame();
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!state || !buffer)
        return;
    const std::array<double, 3> old = {state->GetAttribute(orvia::attr::XPosition, true),
                                       state->GetAttribute(orvia::attr::YPosition, true),
                                       state->GetAttribute(orvia::attr::ZPosition, true)};
    std::array<double, 3> moved = old;
    double z0 = old[2];
    if (!(flags & kMouseControl)) {
        if (!m_state->ScreenDeltaToScene(dx, dy, node, state, &moved))
            return;
        for (double& value : moved)
            value = RoundToDecimals(value, kDecimals);
    } else {
        // A depth move: the vertical step along z.
        if (node->GetChildCount() > 0)
            z0 = old[2] - Data::kGroupDepthOffset;
        double sx = 0.0;
        double sy = 0.0;
        m_state->GetPixelSize(-1.0, &sx, &sy);
        if (sy == 0.0)
            return;
        moved[2] = dy / sy + old[2];
        const int32_t kind = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetKind();
        // Looking down or from the side, the depth is the scene's y or x.
        if (kind == orvia::CViewAngle::kTop) {
            moved[1] = old[1] + (moved[2] - z0);
            moved[2] = z0;
        } else if (kind == orvia::CViewAngle::kLeft) {
            moved[0] = old[0] + (z0 - moved[2]);
            moved[2] = z0;
        }
    }
    CNode* target = m_state->GetDragTarget(node, flags);
    CAnimationState* targetState = target == node ? state : target->GetAnimationState(frame, 0, false);
    if (!targetState)
        return;
    const std::array<double, 3> targetOld = {targetState->GetAttribute(orvia::attr::XPosition, true),
                                             targetState->GetAttribute(orvia::attr::YPosition, true),
                                             targetState->GetAttribute(orvia::attr::ZPosition, true)};
    const std::array<double, 3> reference = {old[0], old[1], z0};
    const bool global = m_state->document && m_state->document->IsGlobalKeyframes();
    for (size_t axis = 0; axis < 3; ++axis) {
        // The new value is rounded to 4 places: an axis the step did not
        // move must not change by the rounding of its old value.
        if (RoundToDecimals(moved[axis], kDecimals) == RoundToDecimals(reference[axis], kDecimals))
            continue;
        // A picked axis limits the move to it.
        if (m_state->mouse.pickedAxis > 0 && static_cast<size_t>(m_state->mouse.pickedAxis - 1) != axis)
            continue;
        const double value = target == node ? moved[axis] : targetOld[axis] + (moved[axis] - reference[axis]);
        if (global)
            target->OffsetAttributeKeys(kMovedPositionAxes[axis], frame, value, false, false);
        else
            target->SetKeyFrame(kMovedPositionAxes[axis], frame, value, -1, 1, nullptr, true);
    }
    // A shown path goes through the moved keys.
    if (C3DMotionPath* path = primitive->GetMotionPath(true))
        m_state->RebuildPath(*path);
    m_state->edited = true;
}

bool CMfcglView::Data::ManipulatorMove(uint32_t flags, double dx, double dy, CNode* node, CPrimitive* primitive)
{
    if (!node)
        return false;
    if (!primitive)
        primitive = node->GetPrimitive();
    if (!primitive || !(flags & (kMouseLeft | kMouseRight)) || primitive->GetHandleMode() == kNoManipulatorAxis)
        return false;
    const auto mask = static_cast<uint32_t>(primitive->GetHandleMode());
    const int32_t frame = owner.GetCurrentFrame();
    CAnimationState* state = node->GetAnimationState(frame, 0, false);
    if (!state)
        return false;
    const std::array<double, 3> old = {state->GetAttribute(orvia::attr::XPosition, true),
                                       state->GetAttribute(orvia::attr::YPosition, true),
                                       state->GetAttribute(orvia::attr::ZPosition, true)};
    std::array<double, 3> moved = old;
    if (!ScreenDeltaToScene(dx, dy, node, state, &moved))
        return false;
    for (double& value : moved)
        value = RoundToDecimals(value, kDecimals);
    if (mask & kAxisZ) {
        double sx = 0.0;
        double sy = 0.0;
        GetPixelSize(-1.0, &sx, &sy);
        // The YZ plane handle takes z from the horizontal step.
        if ((mask & kAxisY) && sx != 0.0)
            moved[2] = dx / sx + old[2];
        else if (sy != 0.0)
            moved[2] = dy / sy + old[2];
    }
    std::array<bool, 3> changed{};
    if (coordinateSpace != kObjectAxes) {
        changed = {(mask & kAxisX) && moved[0] != old[0], (mask & kAxisY) && moved[1] != old[1],
                   (mask & kAxisZ) && moved[2] != old[2]};
    } else {
        const std::array<double, 3> offset = ObjectAxisOffset(*primitive, mask, dx, dy);
        for (size_t i = 0; i < 3; ++i) {
            moved[i] = static_cast<float>(old[i]) + static_cast<float>(offset[i]);
            changed[i] = moved[i] != old[i];
        }
    }
    CNode* target = GetDragTarget(node, flags);
    CAnimationState* targetState = target == node ? state : target->GetAnimationState(frame, 0, false);
    if (!targetState)
        return false;
    const bool global = document && document->IsGlobalKeyframes();
    for (size_t axis = 0; axis < 3; ++axis) {
        if (!changed[axis])
            continue;
        const double value =
            target == node ? moved[axis]
                           : targetState->GetAttribute(kMovedPositionAxes[axis], true) + (moved[axis] - old[axis]);
        if (global)
            target->OffsetAttributeKeys(kMovedPositionAxes[axis], frame, value, false, false);
        else
            target->SetKeyFrame(kMovedPositionAxes[axis], frame, value, -1, 1, nullptr, false);
    }
    if (C3DMotionPath* path = primitive->GetMotionPath(true))
        RebuildPath(*path);
    edited = true;
    return true;
}

// A node just placed moves onto the alignment grid when snapping is on.
void CMfcglView::SnapNodeToGrid(CNode* node)
{
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    if (!node || !preferences)
        return;
    const bool snapX = preferences->IsOn(orvia::PrefInt::AlignmentGridSnapToX);
    const bool snapY = preferences->IsOn(orvia::PrefInt::AlignmentGridSnapToY);
    if (!snapX && !snapY)
        return;
    const double stepX = snapX ? preferences->Get(orvia::PrefInt::AlignmentGridXSpacing) : 0;
    const double stepY = snapY ? preferences->Get(orvia::PrefInt::AlignmentGridYSpacing) : 0;
    CAnimationState* state = node->GetAnimationState(GetCurrentFrame(), 0, false);
    if (!state)
        return;
    // The steps are taken once to load the snap's remainder with a whole
    // spacing; the move then gathers more than a spacing and brings the
    // node's edge onto the grid.
    m_state->ResetSnapRemainders();
    std::array<double, 3> primed{};
    if (!m_state->ScreenDeltaToScene(stepX, stepY, node, state, &primed))
        return;
    MoveNodeByDelta(kMouseLeft, stepX, stepY, node);
    m_state->ResetSnapRemainders();
    if (!m_state->document)
        return;
    for (const int32_t attribute : kMovedPositionAxes)
        m_state->document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, attribute), node);
}

// The shift-page keys on a 3D template under edit (no editable text
// window): the template nudges by `code`; false when no template takes
// the key (the page shifts then).
bool CMfcglView::NudgeTemplate(int32_t code)
{
    auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false));
    C3DTemplate* active = GetActiveTemplate();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    if ((window && window->IsTextEditable()) || !active || !templates)
        return false;
    EnsureContextCurrent();
    const bool moved = templates->NudgeTemplate(*active, code);
    ReleaseContext(false);
    if (moved)
        m_state->InvalidateWhole();
    return true;
}

bool CMfcglView::Data::ShiftPage(bool vertical, int32_t step)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!document || !scene || !buffer)
        return false;
    // The page shifts in the front plane, whatever view is shown: view
    // angle 0 looks straight on, through the camera's eye offset, for the
    // time of the shift.
    const ShiftPageFrontView frontView(*buffer, *scene);
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    const bool wholePage = !preferences || preferences->IsOn(orvia::PrefInt::ShiftPage);
    std::vector<CNode*> nodes;
    if (wholePage) {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            if (!node->GetParent())
                nodes.push_back(node);
        }
    } else {
        for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
            if (!scene->HasTimelineAncestor(node))
                nodes.push_back(node);
        }
    }
    // While a macro is recorded, the scene's node edits record theirs.
    orvia::IAutomationProxy* proxy = scene->GetKeptProxy();
    const bool recording = orvia::IsMacroRecording();
    const bool proxyWasRecording = proxy && proxy->IsRecordingOn();
    if (recording)
        scene->SetMacroRecording(true);
    const int32_t frame = owner.GetCurrentFrame();
    edited = false;
    for (CNode* node : nodes) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        const int32_t category = primitive->GetRenderPassMask();
        if (category != orvia::ptype::kMaskAnimatedElement && category != orvia::ptype::kMaskVisual &&
            category != orvia::ptype::kMaskTextWindow && category != orvia::ptype::kMaskTemplate)
            continue;
        auto event = std::make_unique<CUndoModKF>(node, frame);
        // The node itself moves (Shift), not its group.
        owner.MoveNodeByDelta(kMouseShift, vertical ? 0.0 : step, vertical ? step : 0.0, node);
        document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, node);
        if (event->Finish())
            document->GetUndoList().Add(event.release());
    }
    ResetSnapRemainders();
    if (recording) {
        // The nudge's key frames go to the macro as one line each.
        if (orvia::IAutomationProxy* kept = scene->GetKeptProxy())
            kept->FlushKeyFrames();
        scene->SetMacroRecording(proxyWasRecording);
    }
    if (edited) {
        // Keys past the message's end lengthen it.
        UpdateEndFrame();
        InvalidateWhole();
    }
    return true;
}

CMfcglView::Data::ShiftPageFrontView::ShiftPageFrontView(orvia::CFrameBuffer& buffer, CSceneGraph& scene)
    : m_buffer(buffer)
{
    orvia::CViewAngle& front = buffer.GetViewAngle(0);
    m_modelView = front.GetModelView();
    m_kind = front.GetKind();
    m_index = buffer.GetCurrentViewAngle();
    m_multiView = buffer.GetFourViewMode();
    front.GetViewport(m_viewport.data());
    double eye[16] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    if (const auto* camera = dynamic_cast<const orvia::ICameraRole*>(scene.GetCamera()))
        camera->GetEyeOffsetMatrix(eye);
    front.SetModelView(eye);
    if (m_index != 0 || m_kind != orvia::CViewAngle::kFront) {
        buffer.SetCurrentViewAngle(0);
        front.SetKind(orvia::CViewAngle::kFront);
        buffer.SetFourViewMode(false);
        // Alone, the front view takes the whole raster.
        if (m_multiView)
            front.SetViewport(0, 0, buffer.GetWidth(), buffer.GetHeight());
    }
}

CMfcglView::Data::ShiftPageFrontView::~ShiftPageFrontView()
{
    orvia::CViewAngle& front = m_buffer.GetViewAngle(0);
    front.SetModelView(m_modelView.data());
    front.SetKind(m_kind);
    front.SetViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    m_buffer.SetCurrentViewAngle(m_index);
    m_buffer.SetFourViewMode(m_multiView);
}

void CMfcglViewCommands::OnShiftPageCommand(CMfcglView& view, uint32_t command)
{
    using namespace orvia::cmd;
    constexpr int32_t small = CPelmar2dCGWnd::SHIFT_INCR;
    constexpr int32_t large = CPelmar2dCGWnd::SUPER_SHIFT_INCR;
    struct Shift
    {
        uint32_t command;
        bool vertical;
        int32_t step;
        int32_t templateNudge;   // the nudge code of a 3D template under edit
    };
    static constexpr Shift kShifts[] = {
        {ID_SHIFT_PAGE_UP, true, small, 3},            {ID_SHIFT_PAGE_DOWN, true, -small, 4},
        {ID_SHIFT_PAGE_LEFT, false, -small, 1},        {ID_SHIFT_PAGE_RIGHT, false, small, 2},
        {ID_SUPER_SHIFT_PAGE_UP, true, large, 12},     {ID_SUPER_SHIFT_PAGE_DOWN, true, -large, 13},
        {ID_SUPER_SHIFT_PAGE_LEFT, false, -large, 10}, {ID_SUPER_SHIFT_PAGE_RIGHT, false, large, 11},
    };
    for (const Shift& shift : kShifts) {
        if (shift.command != command)
            continue;
        // A 3D template under edit (no editable text window) nudges its
        // selected characters instead of the page.
        if (view.NudgeTemplate(shift.templateNudge))
            return;
        if (view.m_state->ShiftPage(shift.vertical, shift.step))
            view.RecordCommand(command);
        return;
    }
}
