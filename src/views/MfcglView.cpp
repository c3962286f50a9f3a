// The canvas view's state, accessors, render context, redraw lock and LIVE
// mode. Drawing is in MfcglViewDraw.cpp, the text windows' scroll bars in
// MfcglViewScroll.cpp.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "views/DefaultEffectsSetup.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/DocumentFrame.h"
#include "document/ports/MessageFrame.h"
#include "document/undo/UndoEvent.h"
#include "mainframe/MainFrame.h"
#include "gl/GLSelect.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/window/Window2D.h"
#include "views/AxisLabelFont.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/SdBoardFamily.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEditPropertyPage.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <GL/gl.h>

#include <cmath>

CMfcglView::CMfcglView(CTimelineDoc* document, QWidget* parent) : CFBView(parent), m_state(std::make_unique<Data>(*this, document))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_state->browserDropTarget = std::make_unique<orvia::views::CGLViewBitmapDropTarget>(*this);
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    m_state->coordinateSpace = store.GetProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Coordinate Space"), 0);
    m_state->manipulatorOptions = store.GetProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Options"), 30);
}

CMfcglView::~CMfcglView()
{
    m_state->LeaveTimeViews();
    m_state->DetachCanvasViews();
    m_state->DetachScrollBars();
    if (m_state->document && m_state->joined)
        m_state->document->RemoveView(this);
    // The edits still in progress end with the view.
    DeletePendingUndoEvents();
    // The canvas object and the shared template cache's resources belong to
    // the view's context: they go while that is current.
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    if ((m_state->canvasFBO || m_state->scratchFBO || m_state->axisLabels || templates) && m_pContext && m_pContext->MakeCurrent()) {
        if (templates)
            templates->ReleaseCacheResources();
        m_state->scratchFBO.reset();
        m_state->canvasFBO.reset();
        m_state->axisLabels.reset();
        m_pContext->DoneCurrent();
    }
    m_state->scratchFBO.reset();
    m_state->canvasFBO.reset();
    // Without its context current the lists go with the context.
    if (m_state->axisLabels)
        m_state->axisLabels->Forget();
    m_state->axisLabels.reset();
    // The clock/timer dialog is the process's: only the pointer goes.
    m_state->clockTimerDlg = nullptr;
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>())
        bars->DetachView(*this);
    if (orvia::views::ITextEditPropertyPage* page = orvia::Service<orvia::views::ITextEditPropertyPage>())
        page->DetachView(*this);
    if (orvia::views::ISdBoardFamily* boards = orvia::Service<orvia::views::ISdBoardFamily>())
        boards->ReleaseView(*this);
}

// The window's creation: the render context, then the view joins its
// document's views. False when there is no render context.
bool CMfcglView::OnCreate()
{
    if (!CreateContext())
        return false;
    // The editing bars and the clock/timer dialog, where their subsystems are installed.
    if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>())
        bars->CreateBars(*this, m_state->document);
    if (orvia::views::ISdBoardFamily* boards = orvia::Service<orvia::views::ISdBoardFamily>())
        boards->CreateSqueezebackDialog(*this);
    SetClockTimerDlg(true);
    const std::array<bool, 2> overlays = m_state->ReadOverlaySettings();
    SetTextWindowOverlays(overlays[0], overlays[1]);
    if (m_state->document && !m_state->joined) {
        m_state->document->AddView(this);
        m_state->joined = true;
    }
    AttachAsCanvasView();
    // The view follows the canvas's current frame from now on.
    if (CCurrentTime* time = orvia::Service<CCurrentTime>(); time && !m_state->inTimeViews) {
        time->AddViewTimer(this, nullptr, nullptr);
        m_state->inTimeViews = true;
    }
    if (!m_state->viewTimer) {
        m_state->viewTimer = new QTimer(this);
        m_state->viewTimer->setInterval(40);
        connect(m_state->viewTimer, &QTimer::timeout, this, [this] { OnViewTimer(); });
    }
    return true;
}

void CMfcglView::Data::LeaveTimeViews()
{
    if (!inTimeViews)
        return;
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->RemoveViewTimer(&owner);
    inTimeViews = false;
}

// Leaves the document (and lets go of the frame buffer) before the
// document closes; the view then shows nothing new.
void CMfcglView::DetachDocument()
{
    m_state->LeaveTimeViews();
    m_state->DetachCanvasViews();
    if (m_state->document && m_state->joined)
        m_state->document->RemoveView(this);
    m_state->joined = false;
    m_state->document = nullptr;
    DetachFrameBuffer();
}

// ---- accessors ----

orvia::CFrameBuffer* CMfcglView::GetFrameBuffer() const
{
    if (!m_state->document || !m_state->document->GetFrameBufferMgr())
        return nullptr;
    orvia::IFrameBufferManager* manager = m_state->document->GetFrameBufferMgr();
    return dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber()));
}

CSceneGraph* CMfcglView::GetCurrentScene() const
{
    return m_state->document ? m_state->document->GetCurrentScene() : nullptr;
}

int32_t CMfcglView::GetCurrentFrame() const
{
    const orvia::CFrameBuffer* buffer = GetFrameBuffer();
    return buffer ? buffer->GetCurrentFrame() : 0;
}

void CMfcglView::SetCurrentFrame(int32_t frame)
{
    // The buffer moves to the frame; its transport is not attached again.
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer()) {
        buffer->SetCurrentFrame(frame);
        m_state->InvalidateWhole();
    }
}

bool CMfcglView::IsFrameBufferPlaying() const
{
    const orvia::CFrameBuffer* buffer = GetFrameBuffer();
    return buffer && buffer->IsPlaying();
}

void CMfcglView::SetPlayState(bool on)
{
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer())
        buffer->SetPlaying(on);
    else
        m_state->playState = on;
}

// The selected node's text window (render-pass category 16); null while
// text editing is locked, without a selection or for another kind. Text
// windows have no read-only state yet: every one counts as editable.
CPrimitive* CMfcglView::GetActiveTextWindow(bool editableOnly) const
{
    if (m_state->textEditLocked || !m_state->document)
        return nullptr;
    const CNode* node = m_state->document->GetSelectedNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetRenderPassMask() != orvia::ptype::kMaskTextWindow)
        return nullptr;
    // Clocks, timers and spline windows hold no text the operator types,
    // and restricted editing keeps nodes of high edit levels from it.
    if (editableOnly) {
        const auto* window = dynamic_cast<const CWindow2D*>(primitive);
        if (!window || !window->IsTextEditable())
            return nullptr;
    }
    return primitive;
}

CS CMfcglView::GetCanvasCS() const
{
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer()) {
        CS standard;
        buffer->GetCS(&standard);
        return standard;
    }
    if (const orvia::IMessageFrame* frame = orvia::Service<orvia::IMessageFrame>())
        return frame->GetCanvasCS();
    return CS(0, 0, 1, 1, 0, 0, 29.97f);
}

// Applies the standard to the view and gives the main frame its size,
// pixel aspect and rate; the rate is kept as the view's.
void CMfcglView::SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame)
{
    CFBView::SetCanvasCS(standard, redraw, resizeFrame);
    m_state->frameRate = standard.frameRate;
    // A notifying change gives the property bar's animation dialog the rate.
    if (orvia::views::IPropertyBar* bar = redraw ? orvia::Service<orvia::views::IPropertyBar>() : nullptr)
        bar->SetAnimationFrameRate(m_state->frameRate);
    // The main frame's canvas follows the standard the view shows: its
    // size, its pixel aspect and its rate (each only when it differs).
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>(); frame && standard.width > 0 && standard.height > 0) {
        const CS& held = frame->GetCanvasStandard();
        if (held.width != standard.width || held.height != standard.height)
            frame->SetCanvasResolution(standard.width, standard.height);
        if (std::abs(held.GetPixelAspect() - standard.GetPixelAspect()) > 1e-9)
            frame->SetPixelAspectValue(standard.GetPixelAspect());
        if (held.frameRate != standard.frameRate)
            frame->SetFrameRateValue(standard.frameRate);
    }
    m_state->LayOutCanvasRect();
}

// ---- render context ----

// True at once when some context is current on this thread; otherwise
// makes the view's context current.
bool CMfcglView::MakeCurrent()
{
    if (orvia::EglContext::Current())
        return true;
    return EnsureContextCurrent();
}

// The view's own context is current (made so when it is not).
bool CMfcglView::EnsureContextCurrent()
{
    if (!m_pContext)
        return false;
    if (m_pContext->IsCurrent())
        return true;
    if (!m_pContext->MakeCurrent())
        return false;
    orvia::SetCurrentContextType(ContextTypeWin);
    return true;
}

bool CMfcglView::IsContextCurrent() const
{
    return m_pContext && m_pContext->IsCurrent();
}

// The canvas child window's title marks a modified message.
void CMfcglView::OnModifiedChanged(bool modified)
{
    for (QWidget* frame = parentWidget(); frame; frame = frame->parentWidget()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(frame)) {
            if (!child->windowTitle().contains(QLatin1String("[*]")))
                child->setWindowTitle(child->windowTitle() + QStringLiteral("[*]"));
            child->setWindowModified(modified);
            return;
        }
    }
}

// The canvas frame the view sits in (the first window around it that is
// a document frame); null while it sits in none.
orvia::IDocumentFrame* CMfcglView::GetParentFrame() const
{
    for (QWidget* frame = parentWidget(); frame; frame = frame->parentWidget()) {
        if (auto* documentFrame = dynamic_cast<orvia::IDocumentFrame*>(frame))
            return documentFrame;
    }
    return nullptr;
}

// Lets go of the view's context when it is current on this thread (a
// message box lends it out while it is up); true when it was.
bool CMfcglView::LendContext()
{
    if (!m_pContext || !m_pContext->IsCurrent())
        return false;
    m_pContext->DoneCurrent();
    return true;
}

// On the user-interface thread only flushes unless forced; elsewhere (or
// forced) releases the view's context when it is the current one.
void CMfcglView::ReleaseContext(bool force)
{
    orvia::EglContext* current = orvia::EglContext::Current();
    if (!current)
        return;
    if (!force && orvia::UiThread::IsUiThread()) {
        glFlush();
        return;
    }
    if (current == m_pContext.get())
        m_pContext->DoneCurrent();
}

// ---- redraw lock ----

// Nesting count of redraw locks: true adds one, false takes one away and,
// when none is left, repaints the whole view; never below 0.
int32_t CMfcglView::LockRedraw(bool lock)
{
    if (lock)
        return ++m_state->redrawLock;
    if (--m_state->redrawLock < 1) {
        m_state->InvalidateWhole();
        m_state->redrawLock = 0;
    }
    return m_state->redrawLock;
}

void CMfcglView::Data::InvalidateWhole()
{
    invalidateCount.fetch_add(1);
    owner.update();
}

// ---- editing state ----

void CMfcglView::SetTransformTool(int32_t tool)
{
    // Choosing a tool sets the mouse mode too.
    m_state->mouse.mode = tool;
    if (tool == m_state->transformTool)
        return;
    m_state->transformTool = tool;
    m_state->InvalidateWhole();
}

void CMfcglView::SetCoordinateSpace(int32_t space)
{
    m_state->coordinateSpace = space;
    m_state->InvalidateWhole();
}

// ---- IDocumentView ----

// OnUpdate, the document's change notices, is MfcglViewUpdate.cpp.

// ---- ITextWindowView ----

void CMfcglView::Invalidate()
{
    if (orvia::UiThread::IsUiThread()) {
        m_state->InvalidateWhole();
        return;
    }
    QPointer<CMfcglView> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->m_state->InvalidateWhole();
    }, Qt::QueuedConnection);
}

void CMfcglView::ApplyViewAngle(bool apply)
{
    // The user-interface thread draws in the view's context and keeps it;
    // there the camera view's matrices, as the last drawing of the canvas
    // read them back, are pushed for the scope: what is measured or dragged
    // in it is placed as the canvas shows it.
    if (orvia::UiThread::IsUiThread()) {
        m_state->ApplyCameraViewAngle(apply);
        return;
    }
    // Another thread (an output's play thread letting a text window's blocks
    // go) keeps the context it draws in: any context of the share group
    // serves. Only a thread without one borrows the view's, and gives it back.
    if (apply) {
        m_state->viewAngleContexts.Save();
        if (!orvia::EglContext::Current())
            EnsureContextCurrent();
        return;
    }
    if (m_state->viewAngleContexts.Count() > 0)
        m_state->viewAngleContexts.Restore();
}

void CMfcglView::Data::ApplyCameraViewAngle(bool apply)
{
    constexpr int32_t kCameraViewAngle = 0;
    if (apply) {
        const bool current = owner.EnsureContextCurrent();
        CGL* gl = current ? GL(ContextTypeCurrent) : nullptr;
        orvia::CFrameBuffer* buffer = gl ? owner.GetFrameBuffer() : nullptr;
        if (buffer)
            buffer->GetViewAngle(kCameraViewAngle).Apply(*gl, true);
        appliedViewAngles.push_back(buffer != nullptr);
        return;
    }
    if (!appliedViewAngles.empty()) {
        const bool applied = appliedViewAngles.back();
        appliedViewAngles.pop_back();
        CGL* gl = GL(ContextTypeCurrent);
        if (applied && gl && owner.m_pContext && owner.m_pContext->IsCurrent())
            orvia::CViewAngle::Release(*gl);
    }
    owner.ReleaseContext(false);
}

orvia::engine2d::Rect32 CMfcglView::GetClientRect() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    return {0, 0, width(), height()};
}

bool CMfcglView::HasEditingFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == this || focus == window();
}

void CMfcglView::Data::NoteMouse(const QMouseEvent& event)
{
    lastMouse = {static_cast<int32_t>(event.position().x()), static_cast<int32_t>(event.position().y())};
    mouseButtons = (event.buttons() & Qt::LeftButton) ? 0x1u : 0u;
    if (event.buttons() & Qt::RightButton)
        mouseButtons |= 0x2u;
}

// The mouse events are the view's left-button tools (MfcglViewMouse.cpp),
// the keys its keyboard entry (MfcglViewKeys.cpp).

CMfcglView* GetActiveMfcglView()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    return document ? dynamic_cast<CMfcglView*>(document->GetMfcglView()) : nullptr;
}

// ---- commands ----

// The command table is MfcglViewCommands.cpp.

// True when the view, its edited text window, a plug-in or its document
// carried the command out (the main frame's routing asks the view first).
// A command the main frame forwarded or offered first. A plug-in that claims
// it by its name takes it first; "Copy Timeline" is the document's before the
// view's; then the view's own, else the canvas document's; what none answers
// is logged as not handled by this view yet (false). Every command is counted.
bool CMfcglView::OnCommand(uint32_t command)
{
    m_state->lastCommand = command;
    ++m_state->commandCount;
    if (RouteCommandToPlugins(command))
        return true;
    if (command == orvia::cmd::ID_COPY_TIMELINE && m_state->document && m_state->document->OnCommand(command))
        return true;
    if (const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), command)) {
        row->run(*this, command);
        return true;
    }
    if (m_state->OnTextWindowCommand(command))
        return true;
    // The rest goes on to its document (records, erases, channel choices,
    // message numbers ...).
    if (m_state->document && m_state->document->OnCommand(command))
        return true;
    CLogger::Instance().Log(3, "Main", "Canvas command %u is not handled by the canvas view yet", command);
    return false;
}

void CMfcglViewCommands::OnTransferToNextOutput(CMfcglView& view)
{
    if (orvia::CFrameBuffer* buffer = view.GetFrameBuffer())
        buffer->TransferSceneToOutput();
}

// The output commands are MfcglViewOutputCommands.cpp.

