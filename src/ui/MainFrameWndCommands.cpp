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
#include "ui/ports/NetworkTransitionSettings.h"
#include "ui/ports/PlaylistWindows.h"
#include "ui/ports/ShotBoxDisplay.h"
#include "ui/ports/StillStoreImport.h"
#include "ui/ports/DataSourceSelection.h"
#include "ui/ports/HtmlBrowser.h"
#include "core/preferences/Preferences.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/texttools/WideFindReplace.h"
#include "platform/services/ServiceSlot.h"
#include "ui/properties/MessageInfoDlg.h"
#include "ui/sdmixer/SDMixerViewWindow.h"
#include "views/MfcglView.h"
#include "views/ports/TimelineDialogs.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

std::span<const CMainFrameWnd::CommandMap::CommandRow> CMainFrameWnd::CommandRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Row(ID_APP_EXIT, Map::Run<&CMainFrameWnd::OnAppExit>),
        Map::Row(ID_VIEW_STANDARD_BAR, Map::Run<&CMainFrameWnd::ToggleToolBar>),
        Map::Row(ID_VIEW_HTML_BAR, Map::Run<&CMainFrameWnd::ToggleToolBar>),
        Map::Row(ID_COMPOSE_PASSWORD, Map::Run<&CMainFrameWnd::OnComposePasswordCommand>),
        Map::Row(ID_MORE_INFO, Map::Run<&CMainFrameWnd::OnMoreInfo>),
        Map::Row(ID_DOCUMENT_INFO, Map::Run<&CMainFrameWnd::OnDocumentInfo>),
        Map::Row(ID_GLOBAL_KEYFRAMES, Map::Run<&CMainFrameWnd::OnGlobalKeyframes>),
        Map::Row(ID_VL_CONFIGURATION, Map::Run<&CMainFrameWnd::OnVLConfigurationCommand>),
        Map::Row(ID_SAFE_TITLE_ADJUST, Map::Run<&CMainFrameWnd::OnAdjustSafeTitleCommand>),
        Map::Row(ID_CANVAS_RESOLUTION, Map::Run<&CMainFrameWnd::OnCanvasResolutionCommand>),
        Map::Row(ID_GLOBAL_GPIS, Map::Run<&CMainFrameWnd::RunGlobalGPIDialog>),
        Map::Row(ID_NETWORK_SETTINGS, Map::Run<&CMainFrameWnd::OnNetworkSettings>),
        Map::Row(ID_WINDOW_SD_MIXER, Map::Run<&CMainFrameWnd::OnSDMixerWindow>),
        Map::Row(ID_WINDOW_CONDITIONAL_TRANSITIONS, Map::Run<&CMainFrameWnd::OnConditionalTransitions>),
        Map::Row(ID_TRANSITION_PICKER, Map::Run<&CMainFrameWnd::OnTransitionPicker>),
        Map::Row(ID_FALLBACK_TRANSITION, Map::Run<&CMainFrameWnd::OnFallbackTransition>),
        Map::Row(ID_MULTIFX_CONTROL, Map::Run<&CMainFrameWnd::OnMultiFxControl>),
        Map::Row(ID_OVERSTRIKE, Map::Run<&CMainFrameWnd::OnOverstrike>),
        Map::Row(ID_FULL_SCREEN, Map::Run<&CMainFrameWnd::OnFullScreen>),
        Map::Row(ID_CG_MODE, Map::Run<&CMainFrameWnd::OnCGMode>),
        Map::Row(ID_OBJECT_MODE, Map::Run<&CMainFrameWnd::OnObjectMode>),
        Map::Range(ID_TOOL_TRANSLATE, ID_TOOL_CENTER, Map::Run<&CMainFrameWnd::OnTransformTool>),
        Map::Row(ID_COORDINATE_SPACE, Map::Run<&CMainFrameWnd::ToggleCoordinateSpace>),
        Map::Row(ID_TOGGLE_PLAYOUT_MODE, Map::Run<&CMainFrameWnd::OnTogglePlayoutModeCommand>),
        Map::Row(ID_EDIT_FIND, Map::Run<&CMainFrameWnd::OnEditFind>),
        Map::Row(ID_WINDOW_MACROS, Map::Run<&CMainFrameWnd::ToggleShotBox>),
        Map::Row(ID_MACRO_SECOND_DISPLAY, Map::Run<&CMainFrameWnd::ToggleMacroSecondDisplay>),
        Map::Row(ID_MACROS_ENABLED, Map::Run<&CMainFrameWnd::ToggleMacrosEnabled>),
        Map::Row(ID_HTML_BROWSER_WINDOW, Map::Run<&CMainFrameWnd::OnHtmlBrowserWindow>),
        Map::Range(ID_HTML_GO_BACK, ID_HTML_VIEW_SOURCE, Map::Run<&CMainFrameWnd::OnHtmlViewCommand>),
        Map::Range(ID_VIEW_BROWSER_COMMANDS_BAR, ID_VIEW_BROWSER_PAGES_BAR,
                   Map::Run<&CMainFrameWnd::OnBrowserBarCommand>),
        Map::Row(ID_RESET_WINDOW_LAYOUT, Map::Run<&CMainFrameWnd::OnResetWindowLayout>),
        Map::Row(ID_IMPORT_FROM_STILL_STORE, Map::Run<&CMainFrameWnd::OnImportFromStillStore>),
        Map::Row(ID_EXPORT_TO_STILL_STORE, Map::Run<&CMainFrameWnd::OnExportToStillStore>),
        Map::Row(ID_CLIP_SERVER_INTERFACE, Map::Run<&CMainFrameWnd::OnClipServerInterface>),
        Map::Row(ID_EXPORT_TO_CLIP_SERVER, Map::Run<&CMainFrameWnd::OnExportToClipServer>),
        Map::Row(ID_IMPORT_FROM_CLIP_SERVER, Map::Run<&CMainFrameWnd::OnImportFromClipServer>),
        Map::Row(ID_EXPORT_TO_VARANOX, Map::Run<&CMainFrameWnd::OnExportToVaranox>),
        Map::Row(ID_EXPORT_TO_LEGACY_CG, Map::Run<&CMainFrameWnd::OnExportToVaranox>),
        Map::Row(ID_IMPORT_LEGACY_MESSAGE, Map::Run<&CMainFrameWnd::OnImportFromVaranox>),
        Map::Row(ID_EXPORT_NODES, Map::Run<&CMainFrameWnd::OnExportNodes>),
        Map::Row(ID_IMPORT_NODES, Map::Run<&CMainFrameWnd::OnImportNodes>),
        Map::Row(ID_IMPORT_FROM_VARANOX, Map::Run<&CMainFrameWnd::OnImportFromVaranox>),
        Map::Row(ID_STILL_STORE_INTERFACE, Map::Run<&CMainFrameWnd::OnStillStoreInterface>),
        Map::Row(ID_SELECT_DATABASE, Map::Run<&CMainFrameWnd::OnSelectDatabase>),
        Map::Row(ID_SHOW_SELECTION_GUIDES, Map::Run<&CMainFrameWnd::ToggleSelectionGuides>),
        // User profiles.
        Map::Row(ID_SAVE_USER_PROFILE, Map::Run<&CMainFrameWnd::OnStoreConfiguration>),
        Map::Row(ID_LOAD_USER_PROFILE, Map::Run<&CMainFrameWnd::OnLoadConfiguration>),
    };
    return kRows;
}

bool CMainFrameWnd::OnCommand(uint32_t command)
{
    // Close saves the window layouts first, then goes on to the document.
    if (command == orvia::cmd::ID_FILE_CLOSE)
        SaveWindowLayouts();
    if (OfferTimelineCommand(command) || OfferPropertySheetCommand(command))
        return true;
    // File Save saves the playlist whose window is active.
    if (command == orvia::cmd::ID_FILE_SAVE) {
        orvia::ui::IPlaylistWindows* playlists = orvia::Service<orvia::ui::IPlaylistWindows>();
        if (playlists && m_mdiClient && playlists->SavePlaylistOf(m_mdiClient->activeSubWindow()))
            return true;
    }
    // The canvas view first: a command of its own or of its edited text
    // window ends here when the view carried it out. The commands this
    // window posts to the view (after its own steps) go that way below.
    if (m_canvasView && orvia::ui::CanvasForwardOf(command).postedId == 0 && CMfcglView::HandlesCommand(command) &&
        m_canvasView->OnCommand(command))
        return true;
    if (const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), command)) {
        row->run(*this, command);
        return true;
    }
    // The main frame's own commands (stop, read next and previous, the preferences).
    if (m_frame.OnCommand(command))
        return true;
    if (m_childFrame && m_childFrame->OnCommand(command))
        return true;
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
    return m_applicationCommands.run && m_applicationCommands.run(command);
}

bool CMainFrameWnd::HasCommandHandler(uint32_t command) const
{
    if (CommandMap::Find(CommandRows(), command))
        return true;
    if (CommandMap::Find(orvia::CMainFrame::CommandRows(), command) || CChildFrame::HandlesCommand(command))
        return true;
    if (CMfcglView::HandlesCommand(command))
        return true;
    const orvia::ui::CanvasForward forward = orvia::ui::CanvasForwardOf(command);
    // A plug-in's command is the plug-in host's to answer.
    if (forward.plugin)
        return true;
    if (forward.postedId != 0 &&
        (CMfcglView::HandlesCommand(forward.postedId) || CTimelineDoc::HandlesCommand(forward.postedId)))
        return true;
    if (CTimelineDoc::HandlesCommand(command))
        return true;
    if (!m_applicationCommands.handles)
        return static_cast<bool>(m_applicationCommands.run);
    return m_applicationCommands.handles(command);
}

void CMainFrameWnd::OnAppExit()
{
    // The window closes as its close box does (the program's close sequence
    // follows).
    close();
}

void CMainFrameWnd::ToggleToolBar(uint32_t id)
{
    // The standard tools and the HTML browse tools are shown or hidden by the
    // command of their own id.
    if (QToolBar* bar = GetToolBar(id))
        bar->setVisible(bar->isHidden());
}

// Find and replace: one modeless dialog at a time; the text page searches
// the canvas view's scene.
void CMainFrameWnd::OnEditFind()
{
    if (orvia::ui::CTextEditPropPage* page = orvia::ui::CTextEditPropPage::GetActive()) {
        if (!page->GetView())
            page->SetView(m_canvasView);
    }
    if (!GetFindReplace())
        m_findReplace = new orvia::ui::CWideFindReplace(this);
    m_findReplace->show();
    m_findReplace->raise();
    m_findReplace->activateWindow();
}

orvia::ui::CWideFindReplace* CMainFrameWnd::GetFindReplace() const
{
    return m_findReplace.data();
}

void CMainFrameWnd::ToggleShotBox()
{
    orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>();
    if (macros && macros->IsMacroEngineAvailable())
        macros->ShowShotBox(!macros->IsShotBoxShown());
}

void CMainFrameWnd::ToggleMacroSecondDisplay()
{
    orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>();
    if (macros && macros->IsMacroEngineAvailable())
        macros->SetSecondDisplayOption(!macros->GetSecondDisplayOption());
}

void CMainFrameWnd::ToggleMacrosEnabled()
{
    orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>();
    if (macros && macros->IsMacroEngineAvailable())
        macros->SetMacrosEnabled(!macros->AreMacrosEnabled());
}

void CMainFrameWnd::OnHtmlBrowserWindow()
{
    orvia::ui::IHtmlBrowser* browser = orvia::Service<orvia::ui::IHtmlBrowser>();
    if (!browser || !browser->OpenBrowserWindow())
        CLogger::Instance().Log(3, "Main", "The HTML browser window could not be opened");
}

// The HTML browse tools' buttons run on the active child's HTML browser
// view; with another child active (or none) they do nothing.
void CMainFrameWnd::OnHtmlViewCommand(uint32_t command)
{
    orvia::ui::IHtmlBrowser* browser = orvia::Service<orvia::ui::IHtmlBrowser>();
    QMdiSubWindow* active = m_mdiClient ? m_mdiClient->activeSubWindow() : nullptr;
    if (browser)
        browser->RunViewCommand(active, command);
}

void CMainFrameWnd::OnImportFromStillStore()
{
    orvia::ui::IStillStoreImport* stills = orvia::Service<orvia::ui::IStillStoreImport>();
    if (!stills) {
        CLogger::Instance().Log(3, "Main", "Import from the still store: the still store is not there");
        return;
    }
    stills->RunFtpImport(m_canvasView);
}

void CMainFrameWnd::OnSelectDatabase()
{
    orvia::ui::IDataSourceSelection* selection = orvia::Service<orvia::ui::IDataSourceSelection>();
    if (!selection) {
        CLogger::Instance().Log(3, "Main", "Select data source: the asset browser is not there");
        return;
    }
    orvia::CPreferences& preferences = m_frame.Preferences();
    QString font = preferences.FontDataSource();
    QString message = preferences.MessageDataSource();
    if (!selection->SelectDataSources(this, font, message))
        return;
    preferences.SetFontDataSource(font);
    preferences.SetMessageDataSource(message);
    m_frame.SavePreferences();
}

void CMainFrameWnd::ToggleSelectionGuides()
{
    orvia::CPreferences& preferences = m_frame.Preferences();
    preferences.Set(orvia::PrefInt::ShowSelectionGuides, preferences.IsOn(orvia::PrefInt::ShowSelectionGuides) ? 0 : 1);
    if (m_canvasView)
        m_canvasView->update();
}

int CMainFrameWnd::ForwardInputLanguageChange()
{
    if (m_forwardingLanguage)
        return 0;
    m_forwardingLanguage = true;
    int told = 0;
    // The text edit page, and the conditional-transition dialog while it shows.
    QWidget* windows[] = {orvia::ui::CTextEditPropPage::GetActive(), nullptr};
    if (auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>()) {
        QWidget* dialog = transitions->TransitionDialog();
        windows[1] = dialog && dialog->isVisible() ? dialog : nullptr;
    }
    for (QWidget* window : windows) {
        if (!window)
            continue;
        QEvent change(QEvent::KeyboardLayoutChange);
        QCoreApplication::sendEvent(window, &change);
        ++told;
    }
    m_forwardingLanguage = false;
    return told;
}

void CMainFrameWnd::OnComposePasswordCommand()
{
    OnComposePassword();
}

void CMainFrameWnd::OnVLConfigurationCommand()
{
    OnVLConfiguration();
}

void CMainFrameWnd::OnNetworkSettings()
{
    if (auto* settings = orvia::Service<orvia::ui::INetworkTransitionSettings>())
        settings->RunNetworkSettings();
}

void CMainFrameWnd::OnSDMixerWindow()
{
    auto* view = dynamic_cast<orvia::ui::CSDMixerView*>(
        findChild<QWidget*>(QString::fromLatin1(orvia::ui::CSDMixerView::kObjectName)));
    if (!view)
        view = new orvia::ui::CSDMixerView(this);
    view->show();
    view->raise();
    view->activateWindow();
}

void CMainFrameWnd::OnConditionalTransitions()
{
    if (auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>())
        transitions->ShowTransitionDialog();
}

void CMainFrameWnd::OnTransitionPicker()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr)
        orvia::views::RunTransitionPicker(*scene, QCursor::pos());
}

void CMainFrameWnd::OnFallbackTransition()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr)
        orvia::views::RunTransitionOptions(*scene);
}

void CMainFrameWnd::ToggleCoordinateSpace()
{
    SetCoordinateSpace(GetCoordinateSpace() ? 0 : 1);
}

void CMainFrameWnd::OnTogglePlayoutModeCommand()
{
    OnTogglePlayoutMode();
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
    const orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        for (const auto& [label, value] : dialog.Rows())
            CLogger::Instance().Log(3, "Main", "Information: %s: %s", label.toUtf8().constData(),
                                    value.toUtf8().constData());
        return;
    }
    dialog.exec();
}

// "Message Info...": the canvas message's file, times and format; logged
// instead where no dialog may be shown.
void CMainFrameWnd::OnDocumentInfo()
{
    const orvia::ui::MessageInfoFields fields =
        orvia::ui::CMessageInfoDlg::FillFromDocument(m_canvasView ? m_canvasView->GetDocument() : nullptr);
    orvia::ui::CMessageInfoDlg dialog(fields, this);
    const orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    if (prompts.IsSuppressed() || prompts.IsHeadless()) {
        for (const auto& [label, value] : dialog.Rows())
            CLogger::Instance().Log(3, "Main", "Message information: %s %s", label.toUtf8().constData(),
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
    } else if (!orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed()) {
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
