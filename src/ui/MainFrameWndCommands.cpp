// The main frame window's commands: the ones it owns, the main frame's
// (handed to it), and the canvas view's (forwarded to the view), and the
// canvas grid it keeps for the view.

#include "ui/MainFrameWnd.h"

#include <QAction>
#include <QToolBar>

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/log/Logger.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/ChildFrame.h"
#include "ui/MDIClientWnd.h"
#include "ui/MainFrameIds.h"
#include "ui/MoreInfo.h"
#include "ui/ToolBarImages.h"
#include "ui/UndoDialog.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/ports/PlaylistWindows.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"

#include <QListWidget>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

bool CMainFrameWnd::OnCommand(uint32_t command)
{
    // Close saves the window layouts first, then goes on to the document.
    if (command == orvia::cmd::ID_FILE_CLOSE)
        SaveWindowLayouts();
    // Exit closes the window as its close box does (the program's close
    // sequence follows).
    if (command == orvia::cmd::ID_APP_EXIT) {
        close();
        return true;
    }
    // The main frame's own commands (stop, read next and previous, the preferences).
    if (m_frame.OnCommand(command))
        return true;
    if (m_childFrame && m_childFrame->OnCommand(command))
        return true;
    // The bar checks: the standard tools (ID_VIEW_STANDARD_BAR) and the HTML browse tools
    // (ID_VIEW_HTML_BAR) are shown or hidden by the command of their own id.
    if (command == orvia::cmd::ID_VIEW_STANDARD_BAR || command == orvia::cmd::ID_VIEW_HTML_BAR) {
        if (QToolBar* bar = GetToolBar(command))
            bar->setVisible(bar->isHidden());
        return true;
    }
    if (command == orvia::cmd::ID_COMPOSE_PASSWORD) {
        OnComposePassword();
        return true;
    }
    if (command == orvia::cmd::ID_MORE_INFO) {
        OnMoreInfo();
        return true;
    }
    if (command == orvia::cmd::ID_GLOBAL_KEYFRAMES) {
        OnGlobalKeyframes();
        return true;
    }
    if (command == orvia::cmd::ID_VL_CONFIGURATION) {
        OnVLConfiguration();
        return true;
    }
    if (command == orvia::cmd::ID_GLOBAL_GPIS) {
        RunGlobalGPIDialog();
        return true;
    }
    if (command == orvia::cmd::ID_NETWORK_SETTINGS) {
        if (auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>())
            transitions->RunNetworkSettings();
        return true;
    }
    if (command == orvia::cmd::ID_OVERSTRIKE) {
        OnOverstrike();
        return true;
    }
    if (command == orvia::cmd::ID_FULL_SCREEN) {
        OnFullScreen();
        return true;
    }
    const orvia::ui::CanvasForward forward = orvia::ui::CanvasForwardOf(command);
    // The LIVE switch goes on only while the main frame would run it.
    if (forward.postedId == orvia::cmd::ID_RENDER_SCENE_TO_OUTPUT && !IsCommandEnabled(command))
        return false;
    if (forward.postedId != 0) {
        // While the playlist runs a line its window keeps the front.
        orvia::ui::IPlaylistWindows* playlists = orvia::Service<orvia::ui::IPlaylistWindows>();
        const bool lineRuns = playlists && playlists->RunningLine(nullptr);
        const bool activate = !(forward.postedId == orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT && lineRuns);
        return ForwardToCanvasView(forward.postedId, activate);
    }
    // The canvas document's own commands (undo and redo, records, copy and
    // paste ...) come before the application's, as its view's do.
    CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    if (document && document->OnCommand(command))
        return true;
    return m_applicationCommands && m_applicationCommands(command);
}

namespace {

QAction* GlobalKeyframesButton(const QToolBar* bar)
{
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_GLOBAL_KEYFRAMES)
            return action;
    }
    return nullptr;
}

} // namespace

void CMainFrameWnd::OnGlobalKeyframes()
{
    CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    QAction* button = GlobalKeyframesButton(GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR));
    if (!document)
        return;
    // A press from the bar has already flipped the button; a command from
    // elsewhere flips the document's state.
    const bool on = button && button->isChecked() != document->IsGlobalKeyframes() ? button->isChecked()
                                                                                  : !document->IsGlobalKeyframes();
    document->SetGlobalKeyframes(on);
    UpdateGlobalKeyframes();
}

void CMainFrameWnd::UpdateGlobalKeyframes()
{
    QAction* button = GlobalKeyframesButton(GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR));
    if (!button)
        return;
    const CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    const bool on = document && document->IsGlobalKeyframes();
    button->setEnabled(document != nullptr);
    button->setChecked(on);
    // The button shows its second image while global keyframes are on; the
    // image is changed only when it differs.
    static const char* const kShowsOnImage = "showsOnImage";
    if (button->property(kShowsOnImage).toBool() != on) {
        const QSize size = GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR)->iconSize();
        button->setIcon(on ? orvia::ui::ToolBarImageOn(orvia::cmd::ID_GLOBAL_KEYFRAMES, button->text(), size)
                           : orvia::ui::ToolBarImage(orvia::cmd::ID_GLOBAL_KEYFRAMES, button->text(), size));
        button->setProperty(kShowsOnImage, on);
    }
}

bool CMainFrameWnd::ForwardToCanvasView(uint32_t command, bool activate)
{
    if (!m_canvasView)
        return false;
    if (activate && m_canvasFrame && m_mdiClient)
        m_mdiClient->setActiveSubWindow(m_canvasFrame);
    m_forwarded.push_back(command);
    // Posted: the view handles it when the loop turns, after the command
    // that sent it has returned.
    QPointer<CMfcglView> view(m_canvasView);
    QMetaObject::invokeMethod(m_canvasView, [view, command] {
        if (view)
            view->OnCommand(command);
    }, Qt::QueuedConnection);
    return true;
}

void CMainFrameWnd::OnMoreInfo()
{
    ++m_moreInfoCount;
    CMoreInfo dialog(this);
    const orvia::PromptService& prompts = orvia::PromptService::Instance();
    if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        for (const auto& [label, value] : dialog.Rows())
            CLogger::Instance().Log(3, "Main", "Information: %s: %s", label.toUtf8().constData(),
                                    value.toUtf8().constData());
        return;
    }
    dialog.exec();
}

int CMainFrameWnd::ShowUndoList(bool undoMode, const int* pickRow)
{
    CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    if (!document)
        return 0;
    CUndoList& history = document->GetUndoList();
    CUndoDialog dialog(history, undoMode, this);
    bool confirmed = false;
    if (pickRow) {
        dialog.List()->setCurrentRow(*pickRow);
        confirmed = true;
    } else if (!orvia::PromptService::Instance().IsSuppressed()) {
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    const int count = confirmed ? dialog.GetCount() : 0;
    int taken = 0;
    for (; taken < count; ++taken) {
        m_canvasView->EnsureContextCurrent();
        if (!CUndoDialog::RunSteps(history, undoMode, 1))
            break;
    }
    if (count > 0) {
        m_canvasView->ReleaseContext(false);
        m_canvasView->update();
    }
    return taken;
}

void CMainFrameWnd::SetGrid(int32_t horizontalSpacing, bool horizontalOn, int32_t verticalSpacing, bool verticalOn)
{
    m_gridHorizontal = std::max(horizontalSpacing, 0);
    m_gridVertical = std::max(verticalSpacing, 0);
    m_gridHorizontalOn = horizontalOn;
    m_gridVerticalOn = verticalOn;
    ApplyGridToView();
}

void CMainFrameWnd::ApplyGridToView()
{
    if (m_canvasView)
        m_canvasView->SetGrid(m_gridHorizontalOn ? m_gridHorizontal : 0, m_gridVerticalOn ? m_gridVertical : 0);
}
