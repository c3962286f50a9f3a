// The scene side of a frame buffer's frames: a scene's render categories
// enabled at the right frame and field, the current frame published for the
// scenes, the canvas moved to the message's preview frame, and the canvas
// message drawn into the buffer's own canvas view.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/TransportMgr.h"

#include "output/FrameBufferManager.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputStatusRefresh.h"
#include "output/ports/OutputTransport.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/timer/PrecisionTimer.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QCoreApplication>
#include <QStringList>

#include <GL/gl.h>

namespace orvia {


namespace {

// The render categories of an enable mask, in the order they are enabled.
constexpr int32_t kCategoryCamera = 4;
constexpr int32_t kCategoryLights = 8;
constexpr int32_t kCategoryMasked = 0x33;
constexpr int32_t kCategoryTemplates = 64;

// The command-line switch that keeps the field of a preparation drawing of
// a running canvas play.
bool HasFieldSwitch()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->arguments().contains(QStringLiteral("-VARORIZIR"));
}

const CFrameBuffer& RootOf(const CFrameBuffer& buffer)
{
    const CFrameBuffer* parent = buffer.GetCloneParent();
    return parent ? *parent : buffer;
}

// The thread's log timer for the life of a scope, while lines are logged.
class ScopedLogTimer
{
public:
    ScopedLogTimer()
    {
        if (CLogger::Instance().IsEnabled()) {
            m_previous = CLogger::SetThreadTimer(&m_timer);
            m_installed = true;
        }
    }
    ~ScopedLogTimer()
    {
        if (m_installed) {
            CLogger::SetThreadTimer(m_previous);
        }
    }
    ScopedLogTimer(const ScopedLogTimer&) = delete;
    ScopedLogTimer& operator=(const ScopedLogTimer&) = delete;

private:
    CPrecisionTimer m_timer;
    CPrecisionTimer* m_previous = nullptr;
    bool m_installed = false;
};

// The view angles of a drawing of the canvas view.
void DrawViewAnglesOf(CFrameBuffer& buffer, IOutputCanvasView& view)
{
    // Four passes in four-view mode, each its own angle; else the current
    // angle once.
    const bool fourViews = buffer.GetFourViewMode();
    const uint32_t passes = fourViews ? 4 : 1;
    for (uint32_t pass = 0; pass < passes; ++pass) {
        if (fourViews) {
            buffer.SetCurrentViewAngle(pass);
        }
        const uint32_t angle = buffer.GetCurrentViewAngle();
        int32_t viewport[4] = {0, 0, 0, 0};
        buffer.GetViewAngle(static_cast<int32_t>(angle)).GetViewport(viewport);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glDisable(GL_TEXTURE_2D);
        view.DrawViewAngle(angle);
    }
}

} // namespace

// Asks the main frame to redraw the outputs' status (`statusText`) or
// error text (ports/OutputStatusRefresh.h); nothing without it.
void CFrameBuffer::PostStatusRefresh(bool statusText)
{
    if (IOutputStatusRefresh* refresh = Service<IOutputStatusRefresh>()) {
        refresh->PostStatusRefresh(statusText);
    }
}

void CFrameBuffer::SetStatusText(const QString& text)
{
    ShowStatus(text);
    PostStatusRefresh(true);
}

// Enables the categories of `mask` of the item's scene (null: the canvas
// message) for the next drawing: at the nodes' own frames (-1) while the
// item plays on an output or a canvas playback runs, else at the root
// buffer's current frame. False (nothing changed) without a scene.
bool CFrameBuffer::EnableScene(int32_t mask, int32_t ignored, CPlayItem* item)
{
    (void)ignored;
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    CPlayItem* sceneItem = item;
    if (!scene) {
        CSceneManager* canvas = GetCanvasSceneManager();
        sceneItem = canvas ? canvas->GetCurrentItem() : nullptr;
        scene = sceneItem ? sceneItem->GetScene() : nullptr;
    }
    return m_state->EnableSceneOf(scene, mask, sceneItem, item ? item->GetTitle() : QString());
}

bool CFrameBuffer::Data::EnableSceneOf(CSceneGraph* scene, int32_t mask, CPlayItem* item, const QString& title)
{
    if (!scene) {
        return false;
    }
    const bool onOutput = item && item->GetRingBufferState() != 0;
    const bool canvasRun =
        owner.IsCanvasPlayActive() || (CSceneGraph::IsPluginWorkflowActive() && scene->IsRunning(false, false));
    int32_t frame = -1;
    int32_t field = owner.GetFieldWord();
    if (!onOutput) {
        field = HasFieldSwitch() && owner.IsPreparing() ? owner.GetFieldWord() : 0;
        if (!canvasRun) {
            frame = RootOf(owner).GetCurrentFrame();
        }
    }
    scene->UpdatePlayableFlag(true);
    const ScopedLogTimer timer;
    if (CNode* reference = scene->GetReferenceNode()) {
        reference->GetAnimationState(frame, field, true);
    }
    if ((mask & kCategoryCamera) != 0) {
        scene->Enable(kCategoryCamera, frame, field, true);
    }
    if ((mask & kCategoryLights) != 0) {
        scene->Enable(kCategoryLights, frame, field, true);
    }
    if ((mask & kCategoryMasked) == kCategoryMasked) {
        scene->Enable(kCategoryMasked, frame, field, true);
    }
    if ((mask & kCategoryTemplates) != 0) {
        scene->Enable(kCategoryTemplates, frame, field, true);
    }
    if (onOutput) {
        QString name = title;
        if (name.isEmpty()) {
            name = item ? item->GetTitle() : QString();
        }
        if (name.isEmpty()) {
            name = QStringLiteral("???");
        }
        CLogger::Instance().LogTimed("Scene", "Enable Scene (%s) (type=%x)", name.toUtf8().constData(),
                                     static_cast<unsigned>(mask));
    }
    return true;
}

void CFrameBuffer::EnableScene(CSceneGraph& scene, int32_t mask)
{
    CPlayItem* item = nullptr;
    for (CSceneManager* manager : {GetOutputSceneManager(), GetCanvasSceneManager()}) {
        CPlayItem* current = manager ? manager->GetCurrentItem() : nullptr;
        if (current && current->GetScene() == &scene) {
            item = current;
            break;
        }
    }
    m_state->EnableSceneOf(&scene, mask, item, QString());
}

void CFrameBuffer::EnableItemScene(CSceneElements& item, int32_t mask)
{
    m_state->EnableSceneOf(item.GetScene(), mask, nullptr, item.GetTitle());
}

int32_t CFrameBuffer::GetGlobalCurrentFrame()
{
    return CSceneGraph::GetGlobalCurrentFrame();
}

void CFrameBuffer::SetGlobalCurrentFrame(int32_t frame)
{
    CSceneGraph::SetGlobalCurrentFrame(frame);
}

// Publishes the root buffer's current frame as the process's current
// frame for the scene (null: the canvas message); false without a scene.
bool CFrameBuffer::ApplyFrameToScene(CSceneGraph* scene)
{
    if (!scene) {
        CSceneManager* canvas = GetCanvasSceneManager();
        scene = canvas ? canvas->GetCurrentScene() : nullptr;
    }
    if (!scene) {
        return false;
    }
    SetGlobalCurrentFrame(RootOf(*this).GetCurrentFrame());
    scene->CueClips();
    return true;
}

void CFrameBuffer::ApplyFrameToScene(CSceneElements& item)
{
    ApplyFrameToScene(item.GetScene());
}

// The current frame; with `reattach` the transport follows it (started
// when the buffer runs and it is not active).
void CFrameBuffer::SetCurrentFrame(int32_t frame, bool reattach)
{
    MoveFollowingTransport(*this, *m_state->transport, frame);
    if (reattach) {
        m_state->transport->SetFrame(frame);
        if (!m_state->transport->IsTimerRunning() && IsRunning()) {
            TransportPlay(frame);
        }
        m_state->transport->Refresh();
    }
    SetCurrentFrame(frame);
}

// Stores `on` as the restart flag; on the current buffer `on` moves the
// canvas to the message's preview frame ("Preview Frame", at most its
// length; its length without one), the document's timeline told with
// `notify`, and redraws the canvas view.
void CFrameBuffer::ShowPreviewFrame(bool on, bool notify)
{
    SetRestart(on);
    CSceneManager* canvas = on ? GetCanvasSceneManager() : nullptr;
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene || !IsCurrent()) {
        return;
    }
    // "Preview Frame" at the scene's output rate, at most its length; the
    // length itself without one.
    const int32_t frame = scene->GetPreviewFrame(nullptr, nullptr);
    if (notify) {
        if (IOutputDocument* document = m_state->manager ? m_state->manager->GetOutputDocument() : nullptr) {
            document->ShowTimelineFrame(frame);
        }
    }
    SetCurrentFrame(frame, notify);
    if (IOutputCanvasView* view = GetCanvasView()) {
        view->Invalidate();
    }
}

void CFrameBuffer::SetPlayState(bool on)
{
    m_state->preparing.store(on);
    SetPlayPending(on);
}

// Draws the canvas message into the buffer's canvas view on the view's
// own context; true when it drew. False without a view or a message,
// when the context cannot be made current, or while a canvas playback
// owns the buffer; the play-state pair is clear afterwards in every case.
bool CFrameBuffer::DrawToView(uint32_t flags)
{
    IOutputCanvasView* view = GetCanvasView();
    CSceneManager* canvas = GetCanvasSceneManager();
    CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (!view || !scene) {
        return false;
    }
    if (IsCanvasPlayActive() && !IsPreparing()) {
        return false;
    }
    const bool preparation = (flags & kDrawPreparation) != 0;
    const bool current = view->MakeCurrent(true);
    scene->UpdatePlayableFlag(true);
    if (preparation) {
        SetPlayState(true);
        if (!IsRunning()) {
            SetCueFrame(RootOf(*this).GetCurrentFrame());
        }
    }
    if (!current) {
        SetPlayState(false);
        return false;
    }
    view->HideCaret();
    if ((flags & kDrawDepthWrites) != 0) {
        glDepthMask(GL_TRUE);
    }
    glClear((flags & kDrawDepthOnly) != 0 ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if ((flags & kDrawDepthWrites) != 0) {
        glDepthMask(GL_FALSE);
    }
    const bool playable = scene->UpdatePlayableFlag(false);
    bool drew = true;
    try {
        RenderSelection(0, item, false);
    } catch (...) {
        // The view keeps what it showed; the pair is cleared below.
        CLogger::Instance().Log(15, "FB", "FB%d DrawToView caught exception", GetNumber());
        drew = false;
    }
    // A playable scene's passes after the selection draw without blending.
    const bool blendOff = playable && !preparation;
    if (blendOff) {
        glDisable(GL_BLEND);
    }
    view->UpdateFollowingPrimitives(*scene);
    const int32_t frame = RootOf(*this).GetCurrentFrame();
    if (!preparation) {
        DrawViewAnglesOf(*this, *view);
        if (!GetFourViewMode() && GetCurrentViewAngle() == 0) {
            view->DrawWindowOverlays(*scene, frame, false);
        }
    }
    if ((flags & kDrawFlushOnly) != 0) {
        glFlush();
    } else {
        view->PresentFrame(frame);
    }
    if (blendOff) {
        glEnable(GL_BLEND);
    }
    view->ResetCameraChanged();
    if (!preparation) {
        view->DrawWindowOverlays(*scene, frame, true);
        view->RestoreCaret();
    }
    view->MakeCurrent(false);
    SetPlayState(false);
    return drew;
}

} // namespace orvia
