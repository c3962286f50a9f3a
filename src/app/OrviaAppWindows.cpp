// The editor's windows of the application object: the main frame, the canvas
// channel and the canvas view, made only when a display is present and the
// program is not hidden for automation. Headless the same steps stay pending.

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "output/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "ui/CanvasChannelManager.h"
#include "ui/MainFrame.h"
#include "views/MfcglView.h"

#include <QFileInfo>

void COrviaApp::CreateMainFrame()
{
    m_mainFrame = std::make_unique<CMainFrame>(m_automated);
    if (!m_mainFrame->OnCreate()) {
        CLogger::Instance().Log(15, "Main", "The main window could not be created");
        m_mainFrame.reset();
        return;
    }
    orvia::InstallService<orvia::IMessageFrame>(m_mainFrame.get());
}

// With the main window, the canvas is shown on one channel of the main
// frame's canvas standard; without it the manager stays the pending one.
std::unique_ptr<orvia::IFrameBufferManager> COrviaApp::MakeFrameBufferManager()
{
    if (!m_mainFrame)
        return nullptr;
    auto channels = std::make_unique<orvia::CCanvasChannelManager>(m_mainFrame->GetCanvasCS());
    m_channels = channels.get();
    return channels;
}

void COrviaApp::CreateCanvasView()
{
    if (!m_mainFrame || !m_document)
        return;
    m_splash.Show("Initializing canvas...");
    auto* view = new CMfcglView(m_document.get());
    if (!view->OnCreate()) {
        CLogger::Instance().Log(7, "Main", "The canvas view has no render context");
        delete view;
        m_mainFrame->show();
        return;
    }
    m_canvasView = view;
    m_mainFrame->AddCanvasView(view);
    if (m_channels) {
        m_channels->SetDocumentView(view);
        view->AttachFrameBuffer(m_channels->Channel());
    }
    view->ApplyBackgroundSettings();
    m_mainFrame->show();
}

void COrviaApp::ShowOpenedMessage()
{
    if (!m_mainFrame)
        return;
    const QString file = m_document ? m_document->GetMessageFile() : QString();
    if (!file.isEmpty()) {
        m_mainFrame->setWindowTitle(QStringLiteral("Orvia - ") + QFileInfo(file).fileName());
        m_mainFrame->ShowStatusMessage(QStringLiteral("Opened ") + QFileInfo(file).fileName());
    }
    if (m_canvasView)
        m_canvasView->update();
}

void COrviaApp::OnIdleWindows()
{
    if (m_mainFrame)
        m_mainFrame->OnIdleUpdate();
}

// Before the document closes: the view leaves it and its channel, so that
// nothing the document frees still points at the view's window.
void COrviaApp::DetachCanvasView()
{
    if (!m_canvasView)
        return;
    if (m_channels)
        m_channels->SetDocumentView(nullptr);
    m_canvasView->DetachDocument();
}

void COrviaApp::ReleaseMainFrame()
{
    if (!m_mainFrame)
        return;
    orvia::InstallService<orvia::IMessageFrame>(nullptr);
    m_canvasView = nullptr;
    m_channels = nullptr;
    m_mainFrame.reset();
    CLogger::Instance().Log(1, "Main", "Main window released");
}
