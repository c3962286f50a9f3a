// The canvas document's close while the program runs (its Close command,
// through the application as the document's owner), and the program's close
// when its automation client went away, when a client shuts the server down
// and when the clients of a program the bus started have given back every
// object.

#include "document/ports/StyleEditor.h"
#include "output/sdboard/ZarnLeBoardCtlr.h"
#include "app/AutomationRootHost.h"
#include "app/OrviaApp.h"

#include "app/AutomationRunMode.h"

#include "app/AutomatedClientWatch.h"
#include "app/CanvasDocumentOwner.h"
#include "app/OrviaGuiApplication.h"
#include "document/FrameBuffersHandOver.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "mainframe/FrameBufferChannelControl.h"
#include "output/FrameBufferManager.h"
#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneDocument.h"
#include "ui/MainFrameWnd.h"
#include "ui/properties/StyleDoc.h"
#include "xmltemplates/builder/XmlTemplateUpdater.h"
#include "xmltemplates/ports/MovieObjects.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"

#include <QMetaObject>

void COrviaApp::InstallDocumentOwner()
{
    orvia::CCanvasDocumentOwner::Hooks hooks;
    hooks.current = [this] { return m_document.get(); };
    hooks.exitingForClient = [this] { return m_exitingForClient; };
    hooks.close = [this] { CloseCanvasDocument(); };
    m_documentOwner = std::make_unique<orvia::CCanvasDocumentOwner>(std::move(hooks));
    orvia::InstallService<orvia::IDocumentOwner>(m_documentOwner.get());
}

void COrviaApp::CloseCanvasDocument()
{
    if (!m_document)
        return;
    const std::string title = m_document->GetMessageFile().toStdString();
    // The canvas view and the properties window leave the document. The
    // outputs' objects made on the view's context were released with it
    // current (DetachCanvasView); what they share lives in the process's
    // share group, so the view and its context go with its frame.
    DetachCanvasView();
    if (m_mainFrame)
        m_mainFrame->RemoveCanvasView();
    m_canvasView = nullptr;
    if (m_automationHost)
        m_automationHost->CanvasViewChanged(nullptr);
    InstallSurfacePage(nullptr);
    orvia::InstallService<CStyleDoc>(nullptr);
    orvia::InstallService<orvia::IStyleEditor>(nullptr);
    delete m_propertiesFrame;
    m_propertiesFrame = nullptr;
    // The outputs stay for the next canvas: the owner keeps their manager.
    if (orvia::CCanvasDocumentOwner* owner = m_documentOwner.get()) {
        orvia::HandOnFrameBuffersAtClose(*m_document, [owner](std::unique_ptr<orvia::IFrameBufferManager> frameBuffers) {
            owner->KeepFrameBuffers(std::move(frameBuffers));
        });
    }
    DestroyCanvasDocument();
    CLogger::Instance().Log(3, "Main", "Canvas document \"%s\" closed", title.c_str());
}

void COrviaApp::DestroyCanvasDocument()
{
    // The properties window's pages hold the document: they go first.
    InstallSurfacePage(nullptr);
    orvia::InstallService<CStyleDoc>(nullptr);
    orvia::InstallService<orvia::IStyleEditor>(nullptr);
    delete m_propertiesFrame;
    m_propertiesFrame = nullptr;
    // So does the timeline window.
    delete m_timelineFrame;
    m_timelineFrame = nullptr;
    // And the scene windows.
    delete m_sceneGraphFrame;
    m_sceneGraphFrame = nullptr;
    delete m_sceneTreeFrame;
    m_sceneTreeFrame = nullptr;
    // And the keyframe graph.
    delete m_keyframeGraphFrame;
    m_keyframeGraphFrame = nullptr;
    // And the template update window.
    if (m_templateUpdates)
        m_templateUpdates->DestroyWindow();
    orvia::InstallService<orvia::IDocumentOwner>(nullptr);
    orvia::InstallService<orvia::IUndoHost>(nullptr);
    orvia::InstallService<orvia::IOutputChannelControl>(nullptr);
    m_channelControl.reset();
    if (m_sdBoardController && orvia::Service<orvia::ISdBoardController>() == m_sdBoardController.get())
        orvia::InstallService<orvia::ISdBoardController>(nullptr);
    m_sdBoardController.reset();
    orvia::InstallService<orvia::automation::IXmlTemplateUpdate>(nullptr);
    orvia::InstallService<orvia::xmltemplates::IMovieObjects>(nullptr);
    orvia::InstallService<orvia::ISceneDocument>(nullptr);
    orvia::InstallService<CTimelineDoc>(nullptr);
    if (m_document) {
        m_document->OnCloseDocument();
        m_document.reset();
    }
}

void COrviaApp::SetAutomatedClientHwnd(uint64_t window)
{
    if (m_clientWatch)
        m_clientWatch->SetAutomatedClientHwnd(window);
    // A named client is attached: in the editing-system mode its scenes
    // play as clips laid out with their delays and loops.
    CSceneGraph::SetPluginClientAttached(true);
}

bool COrviaApp::SetAutomatedClientProcess(int32_t pid)
{
    const bool watched = m_clientWatch && m_clientWatch->SetAutomatedClientProcess(pid);
    if (watched)
        CSceneGraph::SetPluginClientAttached(true);
    return watched;
}

void COrviaApp::OnClientGone()
{
    CSceneGraph::SetPluginClientAttached(false);
    if (m_exitingForClient)
        return;
    // The program is no longer hidden for automation, and the operator now
    // controls it: it closes as its main window's close does.
    m_uiHidden = false;
    m_exitingForClient = true;
    if (m_frameCore)
        m_frameCore->SetAutomated(false);
    if (m_runMode)
        m_runMode->SetUnderAutomationClient(false);
    CLogger::Instance().Log(3, "Plugin", "Released from automation: closing");
    if (m_mainFrame)
        m_mainFrame->close();
    if (m_qtApp)
        m_qtApp->quit();
}

void COrviaApp::OnServerShutdown()
{
    // The client's reply goes out first: the close runs on the loop.
    if (m_qtApp)
        QMetaObject::invokeMethod(m_qtApp.get(), [this] { CloseAsOperatorWould(); }, Qt::QueuedConnection);
}

void COrviaApp::OnLastAutomationObjectReleased()
{
    if (!m_startedByBus)
        return;
    if (!m_uiHidden || (m_mainFrame && m_mainFrame->isVisible())) {
        CLogger::Instance().Log(1, "Plugin", "The last automation client let go; the operator has the program");
        return;
    }
    CLogger::Instance().Log(3, "Plugin", "The last automation client let go: closing");
    if (m_qtApp)
        QMetaObject::invokeMethod(m_qtApp.get(), [this] { CloseAsOperatorWould(); }, Qt::QueuedConnection);
}

void COrviaApp::CloseAsOperatorWould()
{
    // No longer hidden: the close treats the window as the operator's.
    m_uiHidden = false;
    if (m_mainFrame && !m_mainFrame->close())
        return;
    if (m_qtApp)
        m_qtApp->quit();
}
