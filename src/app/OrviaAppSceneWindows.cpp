// The scene windows of the canvas document: "Scene Graph" (the tree of the
// current scene's nodes) and "Scene Tree" (the frame buffer's scenes), each
// made the first time its Window menu item turns it on, a child window of
// the main window that hides when closed, placed by the main window's
// layouts. File Print prints the scene graph when it is the active window.

#include "app/OrviaApp.h"

#include "platform/log/Logger.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/SceneWindows.h"
#include "views/scenes/AllScenesFrame.h"
#include "views/scenes/SceneFrame.h"
#include "views/scenes/SceneView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

bool COrviaApp::CreateSceneGraphWindow()
{
    if (!m_mainFrame || !m_document || m_sceneGraphFrame)
        return m_sceneGraphFrame != nullptr;
    auto* content = new orvia::scenes::CSceneFrame(*m_document);
    m_sceneGraphFrame = m_mainFrame->AddHidingChildWindow(content);
    if (!m_sceneGraphFrame)
        return false;
    m_sceneWindows.SetSceneGraphFrame(m_sceneGraphFrame);
    content->OnInitialUpdate();
    m_mainFrame->PlaceSceneWindow(orvia::ui::SceneWindowKind::SceneGraph);
    return true;
}

bool COrviaApp::CreateSceneTreeWindow()
{
    if (!m_mainFrame || !m_document || m_sceneTreeFrame)
        return m_sceneTreeFrame != nullptr;
    auto* content = new orvia::scenes::CAllScenesFrame(*m_document);
    m_sceneTreeFrame = m_mainFrame->AddHidingChildWindow(content);
    if (!m_sceneTreeFrame)
        return false;
    m_sceneWindows.SetSceneTreeFrame(m_sceneTreeFrame);
    content->OnInitialUpdate();
    m_mainFrame->PlaceSceneWindow(orvia::ui::SceneWindowKind::SceneTree);
    return true;
}

void COrviaApp::OnFilePrint()
{
    QMdiSubWindow* frame = m_sceneGraphFrame;
    if (!frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() != frame)
        return;
    auto* content = dynamic_cast<orvia::scenes::CSceneFrame*>(frame->widget());
    if (!content)
        return;
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = m_printerSetup.GetPrinter();
    if (!printer) {
        own = std::make_unique<QPrinter>();
        printer = own.get();
    }
    QPrintDialog dialog(printer, m_mainFrame.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int pages = content->View().Print(*printer);
    CLogger::Instance().Log(1, "Main", "Scene graph printed on %d pages", pages);
}
