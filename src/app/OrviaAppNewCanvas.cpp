// The application's new-document commands and the canvas toggle: File >
// "&New" and "New 2&D Scene" clear the canvas a frame buffer plays on the
// canvas (or, without outputs, the canvas scene after asking); File > "New
// &Canvas" clears the canvas scene; "New &Playlist" replaces the open
// playlist; the style-sheet command does nothing; Window > "&Canvases"
// shows or hides the canvas window. After File > Close the new-canvas
// commands make the canvas document again with its windows, over the
// outputs the closed one left (their manager is kept by the document's
// owner: the boards, shared frames and GPU set-up are made once per run).

#include "app/OrviaApp.h"

#include "app/CanvasDocumentOwner.h"
#include "app/XmlMovieObjects.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "core/preferences/Preferences.h"
#include "document/undo/UndoHost.h"
#include "mainframe/FrameBufferChannelControl.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "scene/ports/SceneDocument.h"
#include "ui/MainFrameWnd.h"
#include "ui/texttools/WideFindReplace.h"
#include "xmltemplates/builder/XmlTemplateUpdater.h"
#include "xmltemplates/ports/MovieObjects.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Change code 18's argument: the views draw again.
constexpr uint32_t kNewCanvasResumeRedraw = 1;

} // namespace

// Without a canvas document (after a Close) it is made again in the
// start-up's order: the metadata browser library loaded again, the document
// over the kept outputs and its services, the
// properties window, the outputs' channel control and SD board controller,
// the canvas view (or, without one, the outputs joined to the text windows'
// host), then each optional window whose flag is set: scene graph, scene
// tree, keyframe graph, timeline. The canvas frame ends active; in the
// second full-screen mode the canvas view's start-up insertion runs.
void COrviaApp::OnFileNew()
{
    CTimelineDoc* document = m_document.get();
    if (!document) {
        if (!m_documentOwner || !m_documentOwner->HasKeptFrameBuffers()) {
            CLogger::Instance().Log(7, "Main", "New canvas: no closed canvas document's outputs to make it over");
            return;
        }
        // The metadata browser's entry points are read again before the
        // new document's first scene registers with it.
        LoadMetadataBrowser();
        m_document = std::make_unique<CTimelineDoc>(m_documentOwner->TakeKeptFrameBuffers());
        m_document->OnNewDocument();
        orvia::InstallService<CTimelineDoc>(m_document.get());
        orvia::InstallService<orvia::ISceneDocument>(m_document.get());
        orvia::InstallService<orvia::IUndoHost>(m_document.get());
        orvia::InstallService<orvia::automation::IXmlTemplateUpdate>(m_xmlTemplateUpdater.get());
        orvia::InstallService<orvia::xmltemplates::IMovieObjects>(m_xmlMovieObjects.get());
        orvia::InstallService<orvia::IDocumentOwner>(m_documentOwner.get());
        if (HasWindows() && m_shown.propertySheet)
            m_shown.propertySheet = CreatePropertiesWindow();
        if (orvia::CFrameBufferMgr* manager = orvia::CFrameBufferChannelControl::RealManagerOf(*m_document)) {
            m_channelControl = std::make_unique<orvia::CFrameBufferChannelControl>(*m_document, *manager);
            orvia::InstallService<orvia::IOutputChannelControl>(m_channelControl.get());
        }
        StartSdBoardController();
        if (!HasWindows()) {
            BindOutputsWithoutView();
        } else {
            CreateCanvasView();
            if (!m_uiHidden && m_mainFrame) {
                struct OptionalWindow
                {
                    bool* shown;
                    bool (COrviaApp::*create)();
                };
                const OptionalWindow windows[] = {
                    {&m_shown.sceneGraph, &COrviaApp::CreateSceneGraphWindow},
                    {&m_shown.sceneTree, &COrviaApp::CreateSceneTreeWindow},
                    {&m_shown.keyframeGraph, &COrviaApp::CreateKeyframeGraphWindow},
                    {&m_shown.timeline, &COrviaApp::CreateTimelineWindow},
                };
                for (const OptionalWindow& window : windows) {
                    if (*window.shown)
                        *window.shown = (this->*window.create)();
                }
                if (QMdiSubWindow* canvas = m_mainFrame->GetCanvasFrame(); canvas && canvas->mdiArea())
                    canvas->mdiArea()->setActiveSubWindow(canvas);
            }
            // In the second full-screen mode the canvas view puts in its start-up objects.
            if (m_canvasView && m_frameCore && m_frameCore->Preferences().IsOn(orvia::PrefInt::FullScreen2Mode))
                m_document->RunViewStartupInsert();
        }
        CLogger::Instance().Log(3, "Main", "New canvas document made over the outputs of the closed one");
        RestartFindReplace();
        return;
    }
    if (orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr()) {
        // Only a frame buffer that plays the canvas itself has its canvas
        // cleared; while it plays anything else the command does nothing.
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber()));
        if (buffer && buffer->IsCanvasPlayActive()) {
            document->UpdateAllViews(nullptr, orvia::hint::kUpdatesSuspended, nullptr);
            buffer->AddSceneToPlayMap(true, 0, true);
            buffer->ShowCurrentItem(false);
            document->UpdateAllViews(
                nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, kNewCanvasResumeRedraw), nullptr);
        }
    } else {
        document->ClearSceneCommand(false);
    }
    RestartFindReplace();
}

void COrviaApp::OnNewCanvas()
{
    // Without a canvas document it is made again as File > New makes it.
    if (!m_document) {
        OnFileNew();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_document->ClearSceneCommand(false);
    QApplication::restoreOverrideCursor();
    RestartFindReplace();
}

// The style sheet is made with the properties window: nothing to do here.
void COrviaApp::OnNewStyleSheet()
{
}

void COrviaApp::OnNewPlaylist()
{
    // The open playlist is asked to save and closes first; kept, no new one.
    m_shown.playlist = m_playlists && m_playlists->NewPlayList() != nullptr;
}

void COrviaApp::OnToggleCanvases()
{
    m_shown.canvas = !m_shown.canvas;
    if (QMdiSubWindow* frame = m_mainFrame ? m_mainFrame->GetCanvasFrame() : nullptr)
        frame->setVisible(m_shown.canvas);
}

// A search under way starts again from the top of the new canvas.
void COrviaApp::RestartFindReplace()
{
    if (orvia::ui::CWideFindReplace* find = m_mainFrame ? m_mainFrame->GetFindReplace() : nullptr)
        find->ResetSearch();
}

