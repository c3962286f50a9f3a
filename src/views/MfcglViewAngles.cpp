// The canvas view's view angles on its raster: one angle over the whole
// raster, or the multi view's four sharing it by two split ratios, whose
// shared borders the operator drags (the split bars); a press in the multi
// view makes the view under it current. The view modes (one angle of a
// kind, or the multi view), the kind of the current view angle, the
// manipulator's options, the play-out locks and visibility of the scene's
// objects, and the end of the current buffer's output.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/registry/RegistryStore.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "views/CanvasMouseModes.h"

#include <algorithm>

namespace {

constexpr int32_t kViewAnglesMulti = 4;
constexpr double kViewAnglesSplitLow = 0.1;
constexpr double kViewAnglesSplitHigh = 0.9;
// The manipulator's option bits the menu switches: its handles' ends, and
// several axes at once.
constexpr int32_t kViewAnglesOptionEnds = 0x8;
constexpr int32_t kViewAnglesOptionMultiAxis = 0x10;
// Play-out lock levels of an object.
constexpr int32_t kViewAnglesUnlocked = 0;
constexpr int32_t kViewAnglesYellowLock = 1;
constexpr int32_t kViewAnglesOrangeLock = 2;
constexpr int32_t kViewAnglesRedLock = 3;

int32_t ViewAnglesLockOf(uint32_t command)
{
    using namespace orvia::cmd;
    switch (command) {
    case ID_OBJECTS_RED_LOCK:
        return kViewAnglesRedLock;
    case ID_OBJECTS_ORANGE_LOCK:
        return kViewAnglesOrangeLock;
    case ID_OBJECTS_YELLOW_LOCK:
        return kViewAnglesYellowLock;
    default:
        return kViewAnglesUnlocked;
    }
}

int32_t ViewAnglesOptionOf(uint32_t command)
{
    return command == orvia::cmd::ID_MANIPULATOR_ENDS ? kViewAnglesOptionEnds : kViewAnglesOptionMultiAxis;
}

} // namespace

// Points are canvas pixels, y from the top. One view angle takes the
// whole raster; the multi view's four share it by the split ratios: 0
// top left, 1 top right, 2 bottom right, 3 bottom left.
void CMfcglView::LayoutViewAngles()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return;
    const int32_t w = buffer->GetWidth();
    const int32_t h = buffer->GetHeight();
    if (w <= 0 || h <= 0)
        return;
    if (!buffer->GetFourViewMode()) {
        buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).SetViewport(0, 0, w, h);
    } else {
        // y up from the raster's bottom; every product cut toward zero.
        const double rx = m_state->splitX;
        const double ry = m_state->splitY;
        const auto cut = [](double value) { return static_cast<int32_t>(value); };
        const int32_t left = cut(rx * w);
        const int32_t right = cut((1.0 - rx) * w);
        const int32_t top = cut(ry * h);
        const int32_t bottom = cut((1.0 - ry) * h);
        buffer->GetViewAngle(0).SetViewport(0, bottom, left, top);
        buffer->GetViewAngle(1).SetViewport(left, bottom, right, top);
        buffer->GetViewAngle(2).SetViewport(left, 0, right, bottom);
        buffer->GetViewAngle(3).SetViewport(0, 0, left, bottom);
    }
    m_state->InvalidateWhole();
}

void CMfcglViewCommands::DragSplitBars(CMfcglView& view, int32_t x, int32_t y)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || buffer->GetWidth() <= 0 || buffer->GetHeight() <= 0)
        return;
    const double across = static_cast<double>(x) / buffer->GetWidth();
    const double down = static_cast<double>(y) / buffer->GetHeight();
    switch (view.m_state->mouse.mode) {
    case orvia::views::kModeSizeFalling:
    case orvia::views::kModeSizeRising:
        view.m_state->splitX = across;
        view.m_state->splitY = down;
        break;
    case orvia::views::kModeSizeAcross:
        view.m_state->splitX = across;
        break;
    case orvia::views::kModeSizeUpDown:
        view.m_state->splitY = down;
        break;
    default:
        return;
    }
    view.m_state->splitX = std::clamp(view.m_state->splitX, kViewAnglesSplitLow, kViewAnglesSplitHigh);
    view.m_state->splitY = std::clamp(view.m_state->splitY, kViewAnglesSplitLow, kViewAnglesSplitHigh);
    RefreshResetViewButton(view);
}

std::array<double, 2> CMfcglView::GetSplitRatios() const
{
    return {m_state->splitX, m_state->splitY};
}

void CMfcglViewCommands::SelectViewAtPoint(CMfcglView& view, int32_t x, int32_t y)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode() || view.m_state->splitDrag || !view.GetCurrentScene())
        return;
    const int32_t up = buffer->GetHeight() - y;
    for (int32_t index = 0; index < kViewAnglesMulti; ++index) {
        if (!buffer->GetViewAngle(index).ContainsPoint(x, up))
            continue;
        buffer->SetCurrentViewAngle(static_cast<uint32_t>(index));
        view.m_state->mouse.viewAnglePoint = MapPointToViewAngle(view, x, y, index);
        // What the press goes on to do on the view's context (picking,
        // projecting) happens in this view angle.
        if (view.EnsureContextCurrent()) {
            if (CGL* gl = GL(ContextTypeCurrent))
                buffer->GetViewAngle(index).ApplyViewport(*gl);
            view.ReleaseContext(false);
        }
    }
    RefreshResetViewButton(view);
}

QPoint CMfcglViewCommands::MapPointToViewAngle(const CMfcglView& view, int32_t x, int32_t y, int32_t index)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode() || index < 0 || index >= kViewAnglesMulti)
        return {x, y};
    int32_t viewport[4] = {0, 0, 0, 0};
    buffer->GetViewAngle(index).GetViewport(viewport);
    const double rx = view.m_state->splitX;
    const double ry = view.m_state->splitY;
    const bool leftColumn = index == 0 || index == 3;
    const bool topRow = index == 0 || index == 1;
    const double across = (x - viewport[0]) / (leftColumn ? rx : 1.0 - rx);
    const double down = topRow ? y / ry : (viewport[3] - (buffer->GetHeight() - y)) / (1.0 - ry);
    return {static_cast<int32_t>(across), static_cast<int32_t>(down)};
}

int32_t CMfcglViewCommands::HitTestSplitter(CMfcglView& view, int32_t x, int32_t y)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode())
        return orvia::CViewAngle::kNoSplit;
    const int32_t up = buffer->GetHeight() - y;
    const auto current = static_cast<int32_t>(buffer->GetCurrentViewAngle());
    // The current view's border first, then its neighbours'.
    for (int32_t step = 0; step < kViewAnglesMulti; ++step) {
        const int32_t index = (current + step) % kViewAnglesMulti;
        const int32_t action = buffer->GetViewAngle(index).HitTest(x, up);
        if (action != orvia::CViewAngle::kNoSplit)
            return action;
    }
    return orvia::CViewAngle::kNoSplit;
}

bool CMfcglView::IsSplitDragging() const
{
    return m_state->splitDrag;
}

// ---- view modes ----

void CMfcglViewCommands::SetViewKind(CMfcglView& view, int32_t kind)
{
    if (orvia::CFrameBuffer* buffer = view.GetFrameBuffer()) {
        // A buffer that plays or is cued keeps its view angles.
        if (!buffer->IsPlaying() && !buffer->IsPreparing()) {
            buffer->SetCurrentViewAngle(0);
            buffer->GetViewAngle(0).SetKind(kind);
        }
        buffer->SetFourViewMode(false);
    }
    view.LayoutViewAngles();
}

void CMfcglViewCommands::OnViewMode(CMfcglView& view, uint32_t command)
{
    using namespace orvia::cmd;
    switch (command) {
    case ID_VIEW_FRONT:
        SetViewKind(view, orvia::CViewAngle::kFront);
        break;
    case ID_VIEW_TOP:
        SetViewKind(view, orvia::CViewAngle::kTop);
        break;
    case ID_VIEW_PERSPECTIVE:
        SetViewKind(view, orvia::CViewAngle::kUser);
        break;
    case ID_VIEW_LEFT:
        SetViewKind(view, orvia::CViewAngle::kLeft);
        break;
    case ID_VIEW_MULTI:
        view.SetMultiView(true);
        break;
    default:
        break;
    }
}

// The current view-angle record (an index past the four: the first) takes
// the kind.
void CMfcglViewCommands::OnAngleKind(CMfcglView& view, uint32_t command)
{
    using namespace orvia::cmd;
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer)
        return;
    int32_t kind = orvia::CViewAngle::kFront;
    if (command == ID_ANGLE_TOP)
        kind = orvia::CViewAngle::kTop;
    else if (command == ID_ANGLE_LEFT)
        kind = orvia::CViewAngle::kLeft;
    else if (command == ID_ANGLE_CAMERA)
        kind = orvia::CViewAngle::kCamera;
    buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).SetKind(kind);
    view.m_state->InvalidateWhole();
}

// ---- the manipulator's options ----

void CMfcglViewCommands::OnManipulatorOption(CMfcglView& view, uint32_t command)
{
    view.m_state->manipulatorOptions ^= ViewAnglesOptionOf(command);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Options"),
                                               view.m_state->manipulatorOptions);
    view.m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnUpdateManipulatorOption(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    state.checked = (view.m_state->manipulatorOptions & ViewAnglesOptionOf(command)) != 0;
}

// The manipulator's option bits ("Manipulator"/"Options").
int32_t CMfcglView::GetManipulatorOptions() const
{
    return m_state->manipulatorOptions;
}

// ---- play-out locks and visibility of the scene's objects ----

// Every top-level object of the scene takes the lock (Orange and Yellow
// show it as well), or "Visible" turns each one's visibility over; the
// scene tree shows it. No undo step is filed.
void CMfcglViewCommands::OnObjectLock(CMfcglView& view, uint32_t command)
{
    CTimelineDoc* document = view.m_state->document;
    if (!document)
        return;
    const bool visibility = command == orvia::cmd::ID_OBJECTS_VISIBLE;
    const int32_t lock = ViewAnglesLockOf(command);
    for (CNode* node = document->GetNextTimelineNode(nullptr); node; node = document->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (visibility) {
            if (primitive)
                primitive->SetVisible(!primitive->IsVisible(), 0);
            continue;
        }
        node->SetEditLevel(lock);
        if (primitive && (lock == kViewAnglesOrangeLock || lock == kViewAnglesYellowLock))
            primitive->SetVisible(true, 0);
    }
    view.RefreshSceneView();
    view.m_state->InvalidateWhole();
}

void CMfcglViewCommands::OnUpdateObjectLock(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    CNode* node = view.m_state->document ? view.m_state->document->GetSelectedNode() : nullptr;
    if (!node) {
        state.checked = false;
        return;
    }
    if (command == orvia::cmd::ID_OBJECTS_VISIBLE) {
        CPrimitive* primitive = node->GetPrimitive();
        state.checked = primitive && primitive->IsVisible();
        return;
    }
    state.checked = node->GetEditLevel() == ViewAnglesLockOf(command);
}

// ---- the current buffer's output ----

void CMfcglViewCommands::OnEndOutput(CMfcglView& view)
{
    if (orvia::CFrameBuffer* buffer = view.GetFrameBuffer())
        buffer->StopAndEndOutput();
}
