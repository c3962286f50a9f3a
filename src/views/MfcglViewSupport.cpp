// The canvas view's small support operations for its mouse tools, its frame
// and the other subsystems: top-level nodes and handle pick names, the
// four-angle layout, pixel blocks, projections, position texts, the safe
// area, the transport state, the undo events of edits in progress, the view
// drawn elsewhere and the mouse tools' scratch record.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEvent.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FrameWindow.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/SceneGraphRoles.h"
#include "views/ports/CanvasFrame.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The first pick name of each handle set and the axis mask of its six
// handles, in pick-name order.
constexpr std::array<int32_t, 4> kHandleSetBases = {800002, 800009, 800016, 800023};
constexpr std::array<int32_t, 6> kHandleModes = {1, 2, 4, 5, 6, 3};
// Mouse-key flags that leave a handle's mask alone: buttons, Ctrl and the
// bits above them that a drag carries anyway.
constexpr uint32_t kHandleKeepFlags = 0x7B;
// The view-angle kinds of the four-angle layout: camera, top, front, left.
constexpr std::array<int32_t, 4> kMultiViewKinds = {4, 1, 0, 3};

} // namespace

// ---- nodes and handles ----

// The node itself when it is null or `flags` holds Shift (0x4); else its
// top-most ancestor (the drag tools act on whole groups).
CNode* CMfcglView::GetTopLevelNode(CNode* node, uint32_t flags)
{
    constexpr uint32_t kShift = 0x4;
    if (!node || (flags & kShift))
        return node;
    while (CNode* parent = node->GetParent())
        node = parent;
    return node;
}

int32_t CMfcglView::HandleModeOfCode(int32_t code)
{
    for (const int32_t base : kHandleSetBases) {
        const int32_t offset = code - base;
        if (offset >= 0 && offset < static_cast<int32_t>(kHandleModes.size()))
            return kHandleModes[static_cast<size_t>(offset)];
    }
    return -1;
}

// The pick names of the manipulators' axis handles (800002 to 800028 in
// four sets) and the axis mask each stands for: 1 X, 2 Y, 4 Z, 5, 6 and
// 3 the plane handles; -1 for any other name.
bool CMfcglView::IsHandleCode(int32_t code)
{
    return HandleModeOfCode(code) != -1;
}

// Gives the node's object the axis mask of a handle's pick name (-1 for
// another name); true when its mask changed.
bool CMfcglView::ApplyHandleCode(int32_t code, CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive)
        return false;
    const int32_t mode = HandleModeOfCode(code);
    const bool changed = primitive->GetHandleMode() != mode;
    primitive->SetHandleMode(mode);
    return changed;
}

// Sets the object's mask to `mode` when `flags` holds a bit outside 0x7B;
// the mask before.
int32_t CMfcglView::SetHandleModeIf(CPrimitive* primitive, uint32_t flags, int32_t mode)
{
    if (!primitive)
        return -1;
    const int32_t before = primitive->GetHandleMode();
    if ((flags & ~kHandleKeepFlags) != 0)
        primitive->SetHandleMode(mode);
    return before;
}

// The selected object is a 3D character (type 1).
bool CMfcglView::IsSelected3DCharacter() const
{
    constexpr int32_t k3DCharacter = 1;
    CNode* node = m_state->document ? m_state->document->GetSelectedNode() : nullptr;
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == k3DCharacter;
}

// The node of the current scene's active transform after `after` (the
// first for null), or null.
CNode* CMfcglView::GetSceneNode(const CNode* after) const
{
    const CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return nullptr;
    const QString active = scene->GetActiveTransformName();
    return scene->GetNextNodeInTransform(after, &active);
}

// ---- projections ----

// A scene point to window pixels (y from the top) and depth, or (toWindow
// false) a window point back into the scene, through the given matrices
// and viewport; with `useDepthOfOrigin` the depth is the projected
// origin's. False when the matrices give no projection.
bool CMfcglView::ProjectPoint(bool toWindow, ProjectedPoint& point, const int32_t viewport[4],
                              const double modelview[16], const double projection[16], bool useDepthOfOrigin)
{
    CGL* gl = GL(ContextTypeCurrent);
    double depth = point.depth;
    if (useDepthOfOrigin) {
        double ox = 0.0;
        double oy = 0.0;
        if (!gl->Project(0.0, 0.0, 0.0, modelview, projection, viewport, &ox, &oy, &depth))
            return false;
    }
    if (toWindow) {
        double wx = 0.0;
        double wy = 0.0;
        double wz = 0.0;
        if (!gl->Project(point.x, point.y, point.z, modelview, projection, viewport, &wx, &wy, &wz))
            return false;
        point.windowX = wx;
        point.windowY = viewport[3] - wy;
        point.depth = useDepthOfOrigin ? depth : wz;
        return true;
    }
    return gl->UnProject(point.windowX, viewport[3] - point.windowY, depth, modelview, projection, viewport, &point.x,
                         &point.y, &point.z) != 0;
}

// Screen coordinates of a view point.
int32_t CMfcglView::ClientXToScreen(int32_t x) const
{
    return mapToGlobal(QPoint(x, 0)).x();
}

int32_t CMfcglView::ClientYToScreen(int32_t y) const
{
    return mapToGlobal(QPoint(0, y)).y();
}

// ---- frame buffers and the four-angle layout ----

// The document's frame-buffer manager, or null.
orvia::IFrameBufferManager* CMfcglView::GetFrameBufferMgr() const
{
    return m_state->document ? m_state->document->GetFrameBufferMgr() : nullptr;
}

// The current frame buffer shows its four view angles at once; setting
// four gives the angles the kinds camera, top, front and left.
bool CMfcglView::IsMultiView() const
{
    const orvia::CFrameBuffer* buffer = GetFrameBuffer();
    return buffer && buffer->GetFourViewMode();
}

void CMfcglView::SetMultiView(bool on)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return;
    buffer->SetFourViewMode(on);
    if (on) {
        for (size_t angle = 0; angle < kMultiViewKinds.size(); ++angle)
            buffer->GetViewAngle(static_cast<int32_t>(angle)).SetKind(kMultiViewKinds[angle]);
    }
    LayoutViewAngles();
}

// ---- pixels and texts ----

// Shows a block of RGBA pixels (rows from the top) scaled to the view.
void CMfcglView::DrawPixels(const uint8_t* rgba, int32_t width, int32_t height)
{
    if (!rgba || width <= 0 || height <= 0)
        return;
    const QImage block(rgba, width, height, width * 4, QImage::Format_RGBA8888);
    QImage shown = block.scaled(std::max(1, this->width()), std::max(1, this->height()), Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    {
        std::lock_guard lock(m_state->frameLock);
        m_state->lastFrame = shown.convertToFormat(QImage::Format_RGB32);
    }
    update();
}

// The position pane's text from the view (its mouse tools' readings):
// handed to the main frame's window on its thread while the view's
// status output is on. The number of texts handed on.
void CMfcglView::PostStatusText(const QString& text)
{
    if (!m_state->statusOutput)
        return;
    ++m_state->postedStatus;
    // Posted, as the mouse tools' readings are: the pane changes once the
    // event loop turns.
    QPointer<CMfcglView> self(this);
    QMetaObject::invokeMethod(this, [self, text] {
        if (!self)
            return;
        if (orvia::IFrameWindow* window = orvia::Service<orvia::IFrameWindow>())
            window->SetPositionText(text, 0);
    }, Qt::QueuedConnection);
}

// The safe area inside `client` (y from the top): the main frame's safe
// area (canvas pixels) scaled from its canvas to the rectangle; without
// one, the rectangle less a tenth of each side, which then becomes the
// main frame's safe area (80 % by 80 % of its canvas).
QRect CMfcglView::GetSafeAreaRect(const QRect& client)
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    const CS canvas = frame ? frame->GetCanvasStandard() : CS(0, 0, 1, 1, 0, 0, 29.97f);
    const double canvasWidth = canvas.width;
    const double canvasHeight = canvas.height;
    if (frame && canvasWidth > 0.0 && canvasHeight > 0.0) {
        const orvia::CMainFrame::SafeTitleArea area = frame->GetSafeTitleArea();
        if (area.width > 0.0f && area.height > 0.0f) {
            const double sx = client.width() / canvasWidth;
            const double sy = client.height() / canvasHeight;
            return QRect(client.left() + static_cast<int>(std::lround(area.left * sx)),
                         client.top() + static_cast<int>(std::lround(area.top * sy)),
                         static_cast<int>(std::lround(area.width * sx)), static_cast<int>(std::lround(area.height * sy)));
        }
    }
    const int dx = client.width() / 10;
    const int dy = client.height() / 10;
    const QRect safe = client.adjusted(dx, dy, -dx, -dy);
    if (frame && canvasWidth > 0.0 && canvasHeight > 0.0) {
        orvia::CMainFrame::SafeTitleArea area;
        area.left = static_cast<float>(canvasWidth * 0.1);
        area.top = static_cast<float>(canvasHeight * 0.1);
        area.width = static_cast<float>(canvasWidth * 0.8);
        area.height = static_cast<float>(canvasHeight * 0.8);
        frame->SetSafeTitleArea(area);
    }
    return safe;
}

// ---- transport ----

// The transport of the view's frame: 2 while the current frame buffer
// plays, 1 when its scene has animation (it is not static), else 0; the
// frame's bar is told through the frame.
void CMfcglView::UpdateTransportState()
{
    constexpr int32_t kNoAnimation = 0;
    constexpr int32_t kAnimation = 1;
    constexpr int32_t kPlaying = 2;
    int32_t state = kNoAnimation;
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
    if (scene) {
        if (buffer->IsPlaying() || scene->IsRunning())
            state = kPlaying;
        else if (!scene->IsStatic(true))
            state = kAnimation;
    }
    m_state->transportState = state;
    if (m_state->canvasFrame)
        m_state->canvasFrame->SetTransportState(state);
}

// ---- the canvas's current frame ----

// The view follows the one current frame of the canvas (the time
// views' list it joins at creation and leaves as it goes): a new
// frame moves its buffer there unless the buffer plays.
void CMfcglView::SetCurrentFrame(bool tracking, int32_t frame)
{
    (void)tracking;
    if (!IsFrameBufferPlaying())
        SetCurrentFrame(frame);
}

void CMfcglView::PostCurrentFrame(bool tracking, int32_t frame)
{
    QPointer<CMfcglView> self(this);
    QMetaObject::invokeMethod(this, [self, tracking, frame] {
        if (self)
            self->SetCurrentFrame(tracking, frame);
    }, Qt::QueuedConnection);
}

// The view's timer tick while a play runs: the frame shown (the cue
// frame while the buffer plays, else its current one) past the
// buffer's end asks the buffer to stop and ends the view's playback;
// while the buffer plays the frame becomes the canvas's current frame.
// The view is repainted. A timer of the view ticks every 40 ms from
// the start of a playback to its end.
void CMfcglView::OnViewTimer()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    const bool playing = buffer && buffer->IsPlaying();
    const int32_t shown = !buffer ? 0 : (playing ? buffer->GetCueFrame() : buffer->GetCurrentFrame());
    const int32_t end = buffer ? buffer->GetEndFrame() : 0;
    if (buffer && (playing || IsCanvasPlaybackRunning()) && shown > end) {
        // The request ends this play; the buffer's next play starts clear of it.
        buffer->SetStopRequested(true);
        m_state->StopPlay(false);
    }
    m_state->InvalidateWhole();
    if (playing) {
        if (CCurrentTime* time = orvia::Service<CCurrentTime>())
            time->SetAnimationLength(this, shown, true, nullptr);
    }
}

bool CMfcglView::Data::IsViewTimerRunning() const
{
    return viewTimer && viewTimer->isActive();
}

// ---- undo events of edits in progress ----

void CMfcglView::SetPendingUndo(int32_t slot, std::unique_ptr<CUndoEvent> event)
{
    if (slot >= 0 && slot < kPendingUndoSlots)
        m_state->pendingUndo[static_cast<size_t>(slot)] = std::move(event);
}

CUndoEvent* CMfcglView::GetPendingUndo(int32_t slot) const
{
    return slot >= 0 && slot < kPendingUndoSlots ? m_state->pendingUndo[static_cast<size_t>(slot)].get() : nullptr;
}

// The slot's event for the document's undo list (the slot empties).
std::unique_ptr<CUndoEvent> CMfcglView::TakePendingUndo(int32_t slot)
{
    if (slot < 0 || slot >= kPendingUndoSlots)
        return nullptr;
    return std::move(m_state->pendingUndo[static_cast<size_t>(slot)]);
}

void CMfcglView::DeletePendingUndoEvents()
{
    for (auto& event : m_state->pendingUndo)
        event.reset();
}

// The text regions of the current scene, kept as the view's count and
// answered: for each node of the active transform its text window's
// regions beyond the first (its templates), plus one for each node of
// the scene's render set under that transform. 0 without a scene.
int32_t CMfcglView::CountTextRegions()
{
    m_state->textRegions = 0;
    const CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return 0;
    const QString transform = scene->GetActiveTransformName();
    int32_t count = 0;
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, &transform); node;
         node = scene->GetNextNodeInTransform(node, &transform)) {
        const auto* role = dynamic_cast<const orvia::ITextWindowTemplateRole*>(node->GetPrimitive());
        if (role)
            count += std::max(role->GetRegionCount() - 1, 0);
    }
    for (CNode* node = scene->GetNextNodeInSet(nullptr, &transform); node;
         node = scene->GetNextNodeInSet(node, &transform))
        ++count;
    m_state->textRegions = count;
    return count;
}

// The view drawn into another paint device (an image, a printer's
// page) as its paint draws it on the screen.
void CMfcglView::PaintInto(QPaintDevice& device)
{
    render(&device);
}

// The thread's waiting events and messages run now.
void CMfcglView::FlushMessages()
{
    // The Qt loop delivers the message layer's messages with the events.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The mouse tools' scratch record: 512 words, made on first use and made
// again when its size is no longer 512; let go of by the release.
std::vector<uint16_t>& CMfcglView::EnsureScratchBuffer()
{
    constexpr size_t kScratchWords = 512;
    if (!m_state->scratchWords || m_state->scratchWords->size() != kScratchWords)
        m_state->scratchWords = std::make_unique<std::vector<uint16_t>>(kScratchWords, 0);
    return *m_state->scratchWords;
}
