// The application as a controlling client's mode, window and scene members
// see it: windows of the window table brought forward by name, the
// client's picture behind the canvas, the basic-mode sizes kept by the
// canvas view, the lists of what the current scene
// uses, the main frame's switch that saved messages join the browser, and
// the playlist's GPIs cached under the playlist lock resolved by its
// control window; and the end of advanced mode when the user closes the
// main window.

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "automation/root/BackPicture.h"
#include "automation/root/SceneComponentLists.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "gl/CS.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/DelayLoopChangeDlg.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/AutomationClients.h"
#include "views/MfcglView.h"

#include <cerrno>

#include <QMdiSubWindow>
#include <QRect>
#include <QSize>

#include <memory>
#include <string>

namespace orvia {

namespace {

// Where the canvas frame goes when a back picture is shown outside basic
// mode: its default place in the main window's child-window area.
const QRect kDefaultCanvasFrame(QPoint(184, 104), QPoint(852 - 1, 691 - 1));
constexpr double kBackPictureAspect = 1.0;
constexpr int32_t kTransportStopped = 0;

// The end of advanced mode: where the main window stood, the event the
// client waits on, and the basic-mode format without a canvas view.
const QString kClientSection = QStringLiteral("CGPlugin");
const QString kAdvancedModeX = QStringLiteral("AdvancedModeXPos");
const QString kAdvancedModeY = QStringLiteral("AdvancedModeYPos");
constexpr const char* kAdvancedModeEvent = "AdvancedModeEvent";
constexpr int32_t kFallbackCanvasWidth = 720;
constexpr int32_t kFallbackCanvasHeight = 480;
constexpr double kFallbackPixelAspect = 1.0;
// The delay dialog's times without a main frame.
constexpr double kDelayLoopFallbackRate = 30.0;

void ModeLog(int32_t level, const char* text)
{
    CLogger::Instance().Log(level, "Main", "%s", text);
}

// The client waits on its event: it is set, or the failure to open it logged.
void TellClientAdvancedModeEnded()
{
    NamedEvent event;
    if (!event.Open(kAdvancedModeEvent)) {
        CLogger::Instance().Log(7, "Main", "AdvancedMode event not opened, error code = 0x%x", errno);
        return;
    }
    // The event has no handle here to name: 0 stands for it.
    CLogger::Instance().Log(1, "Main", "Setting AdvancedMode event 0x%x", 0u);
    event.Set();
}

// The clients' "Update" event (dispatch id 1, no arguments) to every
// connected client in turn; the last client's answer, E_NOTIMPL without one.
HRESULT FireUpdateEvent()
{
    constexpr int32_t kUpdateEventId = 1;
    ui::IAutomationClients* clients = Service<ui::IAutomationClients>();
    const std::vector<std::shared_ptr<ui::IAutomationClientSink>> sinks =
        clients ? clients->ClientSinks() : std::vector<std::shared_ptr<ui::IAutomationClientSink>>();
    if (sinks.empty())
        return E_NOTIMPL;
    CLogger::Instance().Log(1, "PluginEvent", "Firing Update to server (%d connections)",
                            static_cast<int32_t>(sinks.size()));
    HRESULT result = E_NOTIMPL;
    for (const std::shared_ptr<ui::IAutomationClientSink>& sink : sinks)
        result = sink->InvokeEvent(kUpdateEventId, {});
    return result;
}

// The components the canvas document's own scene answers; the others come
// from the scene the canvas view shows.
bool IsDocumentComponent(int32_t kind)
{
    return kind == automation::SceneComponent::kObjectImages || kind == automation::SceneComponent::kFonts;
}

} // namespace

bool CAutomationRootHost::ActivateFrameByCaption(const QString& caption)
{
    return m_app.ActivateFrameByCaption(caption);
}

void CAutomationRootHost::ShowBackPicture(const QString& path, const automation::BackPicture& picture)
{
    CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return;
    auto image = std::make_shared<C2DObjectPrimitive>();
    image->SetNamesFromPath(path);
    image->SetPixelAspect(kBackPictureAspect);
    // The picture becomes a texture of the view's context.
    view->MakeCurrent();
    bool loaded = false;
    try {
        loaded = image->LoadFromPixels(picture.pixels.data(), picture.width, picture.height);
    } catch (const std::string&) {
        loaded = false; // a picture the image cannot take shows nothing
    }
    view->ReleaseContext(false);
    if (!loaded)
        return;
    document->SetBackImage(std::move(image));
    if (m_basicModeFlags > 0)
        return;
    if (CMainFrameWnd* window = m_app.GetMainWindow()) {
        if (QMdiSubWindow* frame = window->GetCanvasFrame()) {
            frame->setGeometry(kDefaultCanvasFrame);
            if (frame->isHidden())
                frame->show();
        }
    }
    if (CFrameBuffer* buffer = view->GetFrameBuffer())
        buffer->SetTransportMode(kTransportStopped);
}

void CAutomationRootHost::SetBasicModeCanvasSize(int32_t width, int32_t height)
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->SetBasicModeCanvasSize(QSize(width, height));
}

void CAutomationRootHost::SetBasicModeClientSize(int32_t width, int32_t height)
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->SetBasicModeClientSize(QSize(width, height));
}

QStringList CAutomationRootHost::SceneComponents(int32_t kind) const
{
    const CSceneGraph* scene = nullptr;
    if (IsDocumentComponent(kind)) {
        CTimelineDoc* document = m_app.GetTimelineDoc();
        scene = document ? document->GetCurrentScene() : nullptr;
    } else if (const CMfcglView* view = m_app.GetCanvasView()) {
        scene = view->GetCurrentScene();
    }
    return scene ? automation::CollectSceneComponents(*scene, kind) : QStringList();
}

bool CAutomationRootHost::FileSaveAddsToBrowser() const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->GetFileSaveAddsToBrowser();
}

void CAutomationRootHost::SetFileSaveAddsToBrowser(bool on)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SetFileSaveAddsToBrowser(on);
}

bool CAutomationRootHost::CanResolvePlaylistGpis() const
{
    const IPlaylistWindow* playlist = Service<IPlaylistWindow>();
    return playlist && playlist->HasControlWindow();
}

void CAutomationRootHost::ResolvePlaylistGpis()
{
    if (IPlaylistWindow* playlist = Service<IPlaylistWindow>())
        playlist->ResolveCachedGpis();
}

bool CAutomationRootHost::AskDelaysAndLoops(CMfcglView* view)
{
    // Without a user interface nobody can answer: the save goes on as the
    // prompt's default answer had it.
    if (orvia::ServiceOrDefault<PromptService>().IsHeadless())
        return true;
    CDelayLoopChangeDlg dialog(m_app.GetMainWindow());
    dialog.SetCheck(CDelayLoopChangeDlg::kCheckPauses, true);
    dialog.SetCheck(CDelayLoopChangeDlg::kCheckLoops, true);
    dialog.SetScene(view ? view->GetCurrentScene() : nullptr);
    const CMainFrame* frame = m_app.GetMainFrame();
    dialog.SetFrameRate(frame ? frame->GetFramesPerSecond() : kDelayLoopFallbackRate);
    return dialog.DoModal() != IDCANCEL;
}

bool CAutomationRootHost::TakeMainWindowClose()
{
    // Outside advanced mode, and when the program closes because its client
    // went, the close is the program's.
    if (!m_advancedMode || m_app.IsExitingForClient())
        return false;
    PromptRequest question;
    question.text = QStringLiteral("Save Changes?");
    question.buttons = PromptButtons::YesNoCancel;
    const int32_t answer = orvia::ServiceOrDefault<PromptService>().Ask(question).answer;
    if (answer == IDCANCEL)
        return true; // advanced mode goes on
    CMfcglView* view = m_app.GetCanvasView();
    m_advancedModeSave = false;
    if (answer == IDYES) {
        // The saved message must play on its own in the editing system:
        // its key and GPI pauses become delays, its endless loops counts.
        // Cancel there keeps the advanced mode, nothing saved.
        if (!AskDelaysAndLoops(view))
            return true;
        CTimelineDoc* document = m_app.GetTimelineDoc();
        m_advancedModeSave = document && document->OnFileSaveAs();
    }
    CMainFrameWnd* window = m_app.GetMainWindow();
    // Every setting is kept before the client takes the program back.
    if (window)
        window->SaveSettings();
    if (window) {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(kClientSection, kAdvancedModeX, window->x());
        store.WriteProfileInt(kClientSection, kAdvancedModeY, window->y());
        window->showMinimized();
        ModeLog(1, "Main window minimized");
    }
    if (m_basicModeFlags > 0) {
        // The client's basic-mode canvas comes back.
        int32_t width = kFallbackCanvasWidth;
        int32_t height = kFallbackCanvasHeight;
        double aspect = kFallbackPixelAspect;
        if (view && !view->GetBasicModeCanvasSize().isEmpty()) {
            width = view->GetBasicModeCanvasSize().width();
            height = view->GetBasicModeCanvasSize().height();
            if (CFrameBuffer* buffer = view->GetFrameBuffer()) {
                CS standard;
                buffer->GetCS(&standard);
                aspect = standard.GetPixelAspect();
            }
        }
        ApplyCanvasFormat(width, height, aspect);
    }
    FireUpdateEvent();
    m_advancedMode = false;
    ModeLog(1, "Clearing advanced mode flag");
    TellClientAdvancedModeEnded();
    if (window && window->isVisible()) {
        window->hide();
        ModeLog(1, "Main window hidden");
    }
    return true;
}

} // namespace orvia
