#include "document/TimelineDoc.h"

#include "document/CanvasHints.h"
#include "document/DocumentOutputLink.h"
#include "document/ITVElementList.h"
#include "document/RecentFileList.h"
#include "document/ports/DocumentView.h"
#include "document/ports/GLResource.h"
#include "document/ports/ITVElement.h"
#include "document/ports/MediaObjects.h"
#include "document/ports/RemotePlayTracking.h"
#include "document/ports/StyleView.h"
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

CTimelineDoc::CTimelineDoc(std::unique_ptr<orvia::IFrameBufferManager> frameBuffers)
    : m_undo(std::make_unique<CUndoList>(this)),
      m_frameDefaults(std::make_unique<orvia::MessageFrameDefaults>()),
      m_customPrimitives(std::make_unique<CCustomPrimitiveArray>()),
      m_itvElements(std::make_unique<CITVElementList>()),
      m_recentFiles(std::make_unique<CRecentFileList>()),
      m_writerVersion(QStringLiteral("%1 (%2)").arg(QStringLiteral(ORVIA_VERSION_STRING), QStringLiteral("Linux"))),
      m_frameBuffers(std::move(frameBuffers))
{
    ++g_liveDocuments;
    // The default text style until a text window's is picked up.
    m_textFont = orvia::engine2d::DefaultLogFont();
    m_recentFiles->ReadList();
    if (!m_frameBuffers)
        m_frameBuffers = std::make_unique<orvia::CFrameBufferMgr>(QCoreApplication::arguments());
    m_outputLink = std::make_unique<CDocumentOutputLink>(*this, m_frameBuffers.get());
}

CTimelineDoc::~CTimelineDoc()
{
    // The custom objects' plug-ins hear of their going while the document
    // (its outputs and scenes, which their event's scene proxy reaches) is whole.
    m_customPrimitives->RemoveAll();
    m_outputLink.reset();
    ReleasePendingBitmapFont();
    m_undo.reset();
    m_itvElements.reset();
    m_frameBuffers.reset();
    if (m_glResource)
        m_glResource->ReleaseGL();
    m_glResource = nullptr;
    m_canvasView = nullptr;
    --g_liveDocuments;
}

int CTimelineDoc::LiveCount()
{
    return g_liveDocuments.load();
}

bool CTimelineDoc::OnNewDocument()
{
    m_serialState = kSerialIdle;
    if (LiveCount() > 1) {
        orvia::PromptService::Instance().Prompt(
            orvia::PromptRequest::FromType(QStringLiteral("File open failed!\nA scene is already open."), orvia::MB_OK));
        return false;
    }
    // A new canvas starts with the load diagnostics of no read.
    if (auto* diagnostics = dynamic_cast<orvia::CDocumentStreamSections*>(
            orvia::Service<orvia::ISceneStreamSections>()))
        diagnostics->ResetProgress();
    GetMfcglView();
    m_modified = false;
    m_serialState = kSerialNew;
    return true;
}

void CTimelineDoc::OnCloseDocument()
{
    if (m_styleView)
        m_styleView->ReapplyOwnStyle();
    orvia::IDocumentView* canvasView = GetMfcglView();
    if (canvasView)
        canvasView->DropClockDialog();
    if (canvasView)
        canvasView->MakeContextCurrent();
    // The scenes go while the canvas view's context is current.
    ClearEveryOutputsScenes();
    if (orvia::IRemotePlayTracking* tracking = orvia::Service<orvia::IRemotePlayTracking>())
        tracking->ForgetTrackedPlays();
    m_frameBuffers->StopAll();
    if (orvia::ITemplateUpdateView* templateView = FindView<orvia::ITemplateUpdateView>())
        templateView->ResumeAfterCanvasClosed();
    SetGLResource(nullptr);
    // The media objects go once no scene uses them, while a context is still
    // current for their GL objects; then the host context is let go.
    if (orvia::IMediaObjects* media = orvia::Service<orvia::IMediaObjects>())
        media->DeleteAll();
    GL(ContextTypeWin)->MakeCurrent(nullptr, nullptr);
    m_undo = std::make_unique<CUndoList>(this);
    m_currentNodes.Clear();
    m_canvasView = nullptr;
    m_views.clear();
}

void CTimelineDoc::EndEveryOutputsPlay()
{
    for (int32_t number = 0; number < m_frameBuffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(m_frameBuffers->GetFrameBuffer(number));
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

void CTimelineDoc::ClearEveryOutputsScenes()
{
    const int32_t current = m_frameBuffers->GetCurrentNumber();
    for (int32_t number = 0; number < m_frameBuffers->GetCount(); ++number) {
        orvia::ISceneOutput* output = m_frameBuffers->GetFrameBuffer(number);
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

void CTimelineDoc::AddITVElement(std::unique_ptr<orvia::IITVElement> element)
{
    m_itvElements->AddHead(std::move(element));
}

orvia::ISceneOutput* CTimelineDoc::GetFrameBuffer() const
{
    return m_frameBuffers->GetFrameBuffer(m_frameBuffers->GetCurrentNumber());
}

int32_t CTimelineDoc::GetFrameBufferNumber() const
{
    return m_frameBuffers->GetCurrentNumber();
}

CSceneGraph* CTimelineDoc::GetCurrentScene()
{
    // None while the document is being destroyed (its custom objects, which
    // keep their properties with the current scene, go after its outputs).
    return m_frameBuffers ? m_frameBuffers->GetScene(m_frameBuffers->GetCurrentNumber()) : nullptr;
}

bool CTimelineDoc::SetMessageNumber(int32_t number)
{
    const bool inRange = number >= 0 && number <= kLargestMessageNumber;
    m_messageNumber = inRange ? number : 0;
    const QString text = QString::number(m_messageNumber);
    // The current output keeps a copy: the number of the message it shows.
    if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(GetFrameBuffer()))
        buffer->SetMessageNumber(m_messageNumber);
    if (!Frame().IsNamedMessageMode()) {
        m_description = text;
        if (orvia::IMessageNumberBar* bar = orvia::Service<orvia::IMessageNumberBar>())
            bar->SetText(text);
    }
    return inRange;
}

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
        SetMessageNumber(m_messageNumber);
        return;
    }
    SetMessageNumber(value);
    m_numberTyped = true;
}

void CTimelineDoc::AddView(orvia::IDocumentView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CTimelineDoc::RemoveView(orvia::IDocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    if (m_canvasView == view)
        m_canvasView = nullptr;
}

orvia::IDocumentView* CTimelineDoc::GetMfcglView()
{
    if (m_canvasView)
        return m_canvasView;
    for (orvia::IDocumentView* view : m_views) {
        if (view->IsCanvasView()) {
            m_canvasView = view;
            break;
        }
    }
    return m_canvasView;
}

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
    m_modified = modified;
    if (!scene)
        return;
    bool& entry = m_sceneModified.Of(scene, scene->GetLivenessToken());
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

bool CTimelineDoc::IsSceneModified(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    const bool* modified = scene ? m_sceneModified.Find(scene, scene->GetLivenessToken()) : nullptr;
    return modified && *modified;
}

bool CTimelineDoc::IsSerializing() const
{
    // Reading (2) and writing (4) a message.
    return m_serialState == 2 || m_serialState == 4;
}

void CTimelineDoc::SetWindowKindFlags(bool clockWindows, bool timerWindows)
{
    m_clockWindows = clockWindows;
    m_timerWindows = timerWindows;
}

void CTimelineDoc::MarkModifiedByUndo(CSceneGraph* scene)
{
    SetModified(true, scene);
}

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
