// The application's part of the window layout: after a user profile was
// loaded the windows come back as the profile keeps them (the layout
// restore, installed with the window commands), and a read into a named
// frame buffer opens the editing windows the operator keeps on and puts
// them back afterwards; at start-up the editing windows shown at the last
// exit open again with the canvas.

#include "app/EditingWindows.h"
#include "app/FrameActivation.h"
#include "app/OrviaApp.h"
#include "app/ProfileLayoutRestorer.h"

#include "assetbrowser/frame/BrowserWindowList.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/SceneWindows.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "views/MfcglView.h"
#include "views/timeline/TimelineView.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>
#include <cstring>

namespace {

// Both parameters of the layout message: take the saved place.
constexpr uintptr_t kLayoutTakeSavedW = 1;
constexpr intptr_t kLayoutTakeSavedL = 1;

void SendLayoutMessage(const orvia::ReceiverRef& receiver)
{
    orvia::SendMessage(receiver, orvia::msg::UWM_LAYOUT_RESTORED, kLayoutTakeSavedW, kLayoutTakeSavedL, nullptr,
                       orvia::kInfinite);
}

} // namespace

void COrviaApp::InstallLayoutRestore(bool on)
{
    if (!on) {
        orvia::InstallService<orvia::IWindowLayoutRestore>(nullptr);
        orvia::InstallService<orvia::IEditingViews>(nullptr);
        m_layoutRestore.reset();
        m_editingWindows.reset();
        return;
    }
    orvia::CProfileLayoutRestorer::Host host;
    host.table = [this]() -> std::vector<orvia::CWindowTableEntry>& { return m_windowTable; };
    host.updateCommand = [this](uint32_t command) { (void)OnUpdateCommand(command); };
    host.sendCommand = [this](uint32_t command) {
        if (m_mainFrame)
            m_mainFrame->OnCommand(command);
    };
    host.savedVisible = &orvia::IsSavedLayoutVisible;
    host.findWindow = [this](orvia::CWindowTableEntry& entry) {
        return orvia::FindEntryWindow(entry, m_mainFrame ? m_mainFrame->findChild<QMdiArea*>() : nullptr);
    };
    host.sendLayoutRestored = [this](QWidget& window) { SendLayoutRestored(window); };
    if (m_browserWindows)
        host.restoreBrowsers = [this] { return m_browserWindows ? m_browserWindows->RestoreBrowsers() : 0; };
    host.browsersShown = &m_shown.browsers;
    m_layoutRestore = std::make_unique<orvia::CProfileLayoutRestorer>(std::move(host));
    orvia::InstallService<orvia::IWindowLayoutRestore>(m_layoutRestore.get());

    orvia::CEditingWindows::Host editing;
    editing.sceneGraphShown = &m_shown.sceneGraph;
    editing.timelineShown = &m_shown.timeline;
    editing.frame = [this](orvia::WindowKind kind) -> QMdiSubWindow* {
        return kind == orvia::WindowKind::Timeline ? m_timelineFrame : m_sceneGraphFrame;
    };
    editing.create = [this](orvia::WindowKind kind) {
        return kind == orvia::WindowKind::Timeline ? CreateTimelineWindow() : CreateSceneGraphWindow();
    };
    editing.area = [this] { return m_mainFrame ? m_mainFrame->findChild<QMdiArea*>() : nullptr; };
    m_editingWindows = std::make_unique<orvia::CEditingWindows>(std::move(editing));
    orvia::InstallService<orvia::IEditingViews>(m_editingWindows.get());
}

// Each window takes the message its own way: the canvas view applies its
// background settings, the timeline and the rules editor take their saved
// places; the scene windows, the keyframe graph and the template update
// window are placed by the main window.
void COrviaApp::SendLayoutRestored(QWidget& window)
{
    if (auto* view = dynamic_cast<CMfcglView*>(&window)) {
        SendLayoutMessage(view->GetMessageReceiver());
        return;
    }
    if (auto* timeline = dynamic_cast<orvia::timeline::CTimelineView*>(&window)) {
        SendLayoutMessage(timeline->Receiver());
        return;
    }
    if (auto* editor = dynamic_cast<orvia::ui::CConditionalTransitionDlg*>(&window)) {
        SendLayoutMessage(editor->Receiver());
        return;
    }
    QMdiSubWindow* frame = orvia::ChildFrameOf(window);
    if (!m_mainFrame || !frame)
        return;
    if (frame == m_sceneGraphFrame)
        m_mainFrame->PlaceSceneWindow(orvia::ui::SceneWindowKind::SceneGraph);
    else if (frame == m_sceneTreeFrame)
        m_mainFrame->PlaceSceneWindow(orvia::ui::SceneWindowKind::SceneTree);
    else if (frame == m_keyframeGraphFrame)
        m_mainFrame->PlaceSceneWindow(orvia::ui::SceneWindowKind::KeyFrame);
    else if (m_templateUpdates && frame == m_templateUpdates->TemplateUpdateFrame())
        m_mainFrame->PlaceTemplateUpdate();
}

// The editing windows the last exit left shown open again with the canvas,
// in the order the canvas document makes its windows: scene graph, scene
// tree, keyframe graph, timeline; each takes its saved place. A window
// whose saved state is hidden stays closed and its switch off. A fresh
// profile has nothing saved: the first start shows the scene graph, the
// scene tree and the timeline in their default places, unless the
// environment's ORVIA_FIRST_START_WINDOWS is "0" (test programs, which all
// start on a fresh profile, set it so; the keyframe graph waits for its
// Window menu item).
void COrviaApp::OpenSavedEditingWindows()
{
    if (m_uiHidden || !m_mainFrame || !m_document)
        return;
    if (m_freshProfile) {
        OpenFirstStartEditingWindows();
        return;
    }
    struct SavedWindow
    {
        const char* key;
        bool* shown;
        bool (COrviaApp::*create)();
    };
    const SavedWindow windows[] = {
        {"Scene Graph", &m_shown.sceneGraph, &COrviaApp::CreateSceneGraphWindow},
        {"Scene Tree", &m_shown.sceneTree, &COrviaApp::CreateSceneTreeWindow},
        {"Key Frame", &m_shown.keyframeGraph, &COrviaApp::CreateKeyframeGraphWindow},
        {"Time Line", &m_shown.timeline, &COrviaApp::CreateTimelineWindow},
    };
    QMdiSubWindow* canvas = m_mainFrame->GetCanvasFrame();
    for (const SavedWindow& window : windows) {
        *window.shown = orvia::IsSavedLayoutVisible(QString::fromLatin1(window.key));
        if (*window.shown)
            *window.shown = (this->*window.create)();
    }
    // The canvas stays the active child window.
    if (canvas && canvas->mdiArea())
        canvas->mdiArea()->setActiveSubWindow(canvas);
}

bool COrviaApp::ShowsFirstStartWindows()
{
    const char* setting = std::getenv(kFirstStartWindowsSetting);
    return !setting || std::strcmp(setting, "0") != 0;
}

void COrviaApp::OpenFirstStartEditingWindows()
{
    m_shown.keyframeGraph = false;
    if (!ShowsFirstStartWindows()) {
        m_shown.sceneGraph = m_shown.sceneTree = m_shown.timeline = false;
        return;
    }
    QMdiSubWindow* canvas = m_mainFrame->GetCanvasFrame();
    m_shown.sceneGraph = CreateSceneGraphWindow();
    m_shown.sceneTree = CreateSceneTreeWindow();
    m_shown.timeline = CreateTimelineWindow();
    if (canvas && canvas->mdiArea())
        canvas->mdiArea()->setActiveSubWindow(canvas);
}
