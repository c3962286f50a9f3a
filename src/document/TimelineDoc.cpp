#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/DocumentOutputLink.h"
#include "document/ITVElementList.h"
#include "document/RecentFileList.h"
#include "document/ports/DocumentView.h"
#include "document/ports/GLResource.h"
#include "document/ports/ITVElement.h"
#include "document/ports/MediaObjects.h"
#include "document/ports/RemotePlayTracking.h"
#include "document/ports/StyleViewLink.h"
#include "document/ports/TemplateUpdateView.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/MessageNumberBar.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageEntry.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/message/ToggleFile.h"
#include "document/undo/UndoList.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

std::atomic<int> g_liveDocuments{0};

constexpr int32_t kLargestMessageNumber = 99999999;

} // namespace

CTimelineDoc::Data::Data(CTimelineDoc& document, std::unique_ptr<orvia::IFrameBufferManager> frameBuffers)
    : m_undo(std::make_unique<CUndoList>(&document)),
      m_frameDefaults(std::make_unique<orvia::MessageFrameDefaults>()),
      m_customPrimitives(std::make_unique<CCustomPrimitiveArray>()),
      m_itvElements(std::make_unique<CITVElementList>()),
      m_recentFiles(std::make_unique<CRecentFileList>()),
      m_writerVersion(QStringLiteral("%1 (%2)").arg(QStringLiteral(ORVIA_VERSION_STRING), QStringLiteral("Linux"))),
      m_frameBuffers(std::move(frameBuffers))
{
}

CTimelineDoc::Data::~Data() = default;

CTimelineDoc::CTimelineDoc(std::unique_ptr<orvia::IFrameBufferManager> frameBuffers)
    : m_state(std::make_unique<Data>(*this, std::move(frameBuffers)))
{
    m_state->m_notices = MakeNoticeReceiver();
    ++g_liveDocuments;
    // The default text style until a text window's is picked up.
    m_state->m_textFont = orvia::engine2d::DefaultLogFont();
    m_state->m_recentFiles->ReadList();
    if (!m_state->m_frameBuffers)
        m_state->m_frameBuffers = std::make_unique<orvia::CFrameBufferMgr>(QCoreApplication::arguments());
    m_state->m_outputLink = std::make_unique<CDocumentOutputLink>(*this, m_state->m_frameBuffers.get());
}

CTimelineDoc::~CTimelineDoc()
{
    // The custom objects' plug-ins hear of their going while the document
    // (its outputs and scenes, which their event's scene proxy reaches) is whole.
    m_state->m_customPrimitives->RemoveAll();
    m_state->m_outputLink.reset();
    ReleasePendingBitmapFont();
    m_state->m_undo.reset();
    m_state->m_itvElements.reset();
    if (m_state->m_frameBuffersHeir && m_state->m_frameBuffers)
        m_state->m_frameBuffersHeir(std::move(m_state->m_frameBuffers));
    m_state->m_frameBuffers.reset();
    if (m_state->m_glResource)
        m_state->m_glResource->ReleaseGL();
    m_state->m_glResource = nullptr;
    m_state->m_canvasView = nullptr;
    --g_liveDocuments;
}

// Canvas documents alive in the process.
int CTimelineDoc::LiveCount()
{
    return g_liveDocuments.load();
}

// A new canvas; refused ("File open failed!\nA scene is already open.")
// while another canvas document exists.
bool CTimelineDoc::OnNewDocument()
{
    m_state->m_serialState = kSerialIdle;
    if (LiveCount() > 1) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
            orvia::PromptRequest::FromType(QStringLiteral("File open failed!\nA scene is already open."), orvia::MB_OK));
        return false;
    }
    // A new canvas starts with the load diagnostics of no read.
    if (auto* diagnostics = dynamic_cast<orvia::CDocumentStreamSections*>(
            orvia::Service<orvia::ISceneStreamSections>()))
        diagnostics->ResetProgress();
    GetMfcglView();
    m_state->m_modified = false;
    m_state->m_serialState = kSerialNew;
    return true;
}

// Closes the canvas: the canvas view's clock dialog closes; with its
// context current every output's play threads stop and its scenes are
// cleared (on air first, then the canvas; hint 17 for the current
// output); the remote control forgets its tracked plays; every channel
// stops; an open template-update view takes the focus again; the GL
// resource is released, the media objects deleted and the host context
// let go; the history is dropped and the views forgotten.
void CTimelineDoc::OnCloseDocument()
{
    if (m_state->m_styleView)
        m_state->m_styleView->ReapplyOwnStyle();
    orvia::IDocumentView* canvasView = GetMfcglView();
    if (canvasView)
        canvasView->DropClockDialog();
    if (canvasView)
        canvasView->MakeContextCurrent();
    // The scenes go while the canvas view's context is current.
    ClearEveryOutputsScenes();
    if (orvia::IRemotePlayTracking* tracking = orvia::Service<orvia::IRemotePlayTracking>())
        tracking->ForgetTrackedPlays();
    m_state->m_frameBuffers->StopAll();
    if (orvia::ITemplateUpdateView* templateView = FindView<orvia::ITemplateUpdateView>())
        templateView->ResumeAfterCanvasClosed();
    SetGLResource(nullptr);
    // The media objects go once no scene uses them, while a context is still
    // current for their GL objects; then the host context is let go.
    if (orvia::IMediaObjects* media = orvia::Service<orvia::IMediaObjects>())
        media->DeleteAll();
    GL(ContextTypeWin)->MakeCurrent(nullptr, nullptr);
    m_state->m_undo = std::make_unique<CUndoList>(this);
    m_state->m_currentNodes.Clear();
    m_state->m_canvasView = nullptr;
    // The views that keep the document hear that it forgot them.
    const std::vector<orvia::IDocumentView*> views = std::move(m_state->m_views);
    m_state->m_views.clear();
    for (orvia::IDocumentView* view : views)
        view->OnDocumentForgotten();
}

// Every output's play threads (on air and canvas side) end, and those
// that were still busy are waited for, so that nothing renders through
// the views and windows that go after this; the scenes stay.
void CTimelineDoc::EndEveryOutputsPlay()
{
    for (int32_t number = 0; number < m_state->m_frameBuffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(m_state->m_frameBuffers->GetFrameBuffer(number));
        if (!buffer)
            continue;
        for (orvia::CSceneManager* manager : {buffer->GetOutputSceneManager(), buffer->GetCanvasSceneManager()}) {
            if (!manager)
                continue;
            manager->EndPlayThread();
            manager->JoinAbandonedThreads();
        }
    }
}

// Every output, from number 0 up: its on-air play thread ends and its
// scenes are deleted, then the same for its canvas side.
void CTimelineDoc::ClearEveryOutputsScenes()
{
    const int32_t current = m_state->m_frameBuffers->GetCurrentNumber();
    for (int32_t number = 0; number < m_state->m_frameBuffers->GetCount(); ++number) {
        orvia::ISceneOutput* output = m_state->m_frameBuffers->GetFrameBuffer(number);
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(output);
        // The overlay side (the scenes on air) first, then the canvas side.
        orvia::CSceneManager* overlay = buffer ? buffer->GetOutputSceneManager() : nullptr;
        if (overlay) {
            overlay->EndPlayThread();
            overlay->ClearScene();
        }
        orvia::CSceneManager* main = buffer ? buffer->GetCanvasSceneManager() : nullptr;
        if (main)
            main->EndPlayThread();
        if (output && number == current)
            UpdateAllViews(nullptr, orvia::hint::kUpdatesSuspended, nullptr);
        if (main)
            main->ClearScene();
    }
}

// The element goes to the head of the list, which owns it.
void CTimelineDoc::AddITVElement(std::unique_ptr<orvia::IITVElement> element)
{
    m_state->m_itvElements->AddHead(std::move(element));
}

orvia::ISceneOutput* CTimelineDoc::GetFrameBuffer() const
{
    return m_state->m_frameBuffers->GetFrameBuffer(m_state->m_frameBuffers->GetCurrentNumber());
}

int32_t CTimelineDoc::GetFrameBufferNumber() const
{
    return m_state->m_frameBuffers->GetCurrentNumber();
}

CSceneGraph* CTimelineDoc::GetCurrentScene()
{
    // None while the document is being destroyed (its custom objects, which
    // keep their properties with the current scene, go after its outputs).
    return m_state->m_frameBuffers ? m_state->m_frameBuffers->GetScene(m_state->m_frameBuffers->GetCurrentNumber()) : nullptr;
}

// Numbers run 0 to 99,999,999; others store 0 and answer false. Unless
// messages are named, the description becomes the number; the
// message-number bar shows it.
bool CTimelineDoc::SetMessageNumber(int32_t number)
{
    const bool inRange = number >= 0 && number <= kLargestMessageNumber;
    m_state->m_messageNumber = inRange ? number : 0;
    const QString text = QString::number(m_state->m_messageNumber);
    // The current output keeps a copy: the number of the message it shows.
    if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer()))
        buffer->SetMessageNumber(m_state->m_messageNumber);
    if (!Frame().IsNamedMessageMode()) {
        m_state->m_description = text;
        if (orvia::IMessageNumberBar* bar = orvia::Service<orvia::IMessageNumberBar>())
            bar->SetText(text);
    }
    return inRange;
}

// The operator typed into the message-number bar: a number (or, in
// naming mode, a name) for the next record. The record command then
// records the macro line "Orvia.Message %d" first.
void CTimelineDoc::OnMessageNumberTyped(const QString& text)
{
    const QString typed = text.trimmed();
    if (Frame().IsNamedMessageMode()) {
        QString name = typed;
        if (name.endsWith(QStringLiteral(".orv"), Qt::CaseInsensitive))
            name.chop(4);
        if (orvia::IMessageNumberBar* bar = orvia::Service<orvia::IMessageNumberBar>())
            bar->SetText(name);
        SetMessageDescription(name);
        return;
    }
    bool number = false;
    const int32_t value = typed.toInt(&number);
    if (!number) {
        // Not a number: the bar shows the document's number again.
        SetMessageNumber(m_state->m_messageNumber);
        return;
    }
    SetMessageNumber(value);
    m_state->m_numberTyped = true;
}

void CTimelineDoc::AddView(orvia::IDocumentView* view)
{
    if (view && std::find(m_state->m_views.begin(), m_state->m_views.end(), view) == m_state->m_views.end())
        m_state->m_views.push_back(view);
}

void CTimelineDoc::RemoveView(orvia::IDocumentView* view)
{
    m_state->m_views.erase(std::remove(m_state->m_views.begin(), m_state->m_views.end(), view), m_state->m_views.end());
    if (m_state->m_canvasView == view)
        m_state->m_canvasView = nullptr;
}

// The cached canvas view, else the first view that is one; null for none.
orvia::IDocumentView* CTimelineDoc::GetMfcglView()
{
    if (m_state->m_canvasView)
        return m_state->m_canvasView;
    for (orvia::IDocumentView* view : m_state->m_views) {
        if (view->IsCanvasView()) {
            m_state->m_canvasView = view;
            break;
        }
    }
    return m_state->m_canvasView;
}

// The canvas view as the transport of a scene without an output reaches it.
orvia::ITransportView* CTimelineDoc::GetCanvasTransportView()
{
    return dynamic_cast<orvia::ITransportView*>(GetMfcglView());
}

void CTimelineDoc::SetModified(bool modified, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    // An edit makes the buffer's output offsets stale.
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer());
    if (modified && buffer)
        buffer->ClearOffsets();
    m_state->m_modified = modified;
    if (!scene)
        return;
    bool& entry = m_state->m_sceneModified.Of(scene, scene->GetLivenessToken());
    const bool changed = entry != modified;
    entry = modified;
    // The message's own flag (its view title's mark) lives with its play
    // item on the current frame buffer's canvas.
    orvia::CSceneManager* canvas = buffer ? buffer->GetCanvasSceneManager() : nullptr;
    orvia::CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    if (item && item->GetScene() == scene) {
        item->SetModified(modified);
    }
    // The frame that shows the scene's view shows the new state.
    if (changed && orvia::UiThread::IsUiThread()) {
        if (orvia::IDocumentView* view = GetMfcglView())
            view->OnModifiedChanged(modified);
    }
}

// The modified flag of one scene's message (null: the current scene).
bool CTimelineDoc::IsSceneModified(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    const bool* modified = scene ? m_state->m_sceneModified.Find(scene, scene->GetLivenessToken()) : nullptr;
    return modified && *modified;
}

bool CTimelineDoc::IsSerializing() const
{
    // Reading (2) and writing (4) a message.
    return m_state->m_serialState == 2 || m_state->m_serialState == 4;
}

void CTimelineDoc::SetWindowKindFlags(bool clockWindows, bool timerWindows)
{
    m_state->m_clockWindows = clockWindows;
    m_state->m_timerWindows = timerWindows;
}

void CTimelineDoc::MarkModifiedByUndo(CSceneGraph* scene)
{
    SetModified(true, scene);
}

// With `forView` the canvas view's render context is made current and
// the calling thread's GL answered (null without a canvas view or when
// its context cannot be made current); without, the host driver's GL.
CGL* CTimelineDoc::MakeGLCurrent(bool forView)
{
    if (!forView)
        return GL(ContextTypeWin);
    return MakeCanvasContextCurrent() ? GL(ContextTypeThread) : nullptr;
}

bool CTimelineDoc::MakeCanvasContextCurrent()
{
    orvia::IDocumentView* view = GetMfcglView();
    return view && view->MakeContextCurrent();
}
