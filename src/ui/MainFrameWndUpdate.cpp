// The main frame's command states, brought up to date while the program is
// idle: the canvas view's commands are enabled only while a canvas view is
// open, the output buttons while it shows a frame buffer, the mode and tool
// buttons are checked by the frame's modes (and bring a newly opened view's
// tool in line), and the resolution command waits while the canvas plays.

#include "ui/ports/ConditionalTransitions.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/MultiFxControl.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/CanvasToggleButtons.h"
#include "ui/MDIClientWnd.h"
#include "ui/MainFrameIds.h"
#include "ui/ToolBarImages.h"
#include "ui/ports/HtmlBrowser.h"
#include "ui/ports/PlaylistWindows.h"
#include "ui/ports/ShotBoxDisplay.h"
#include "core/preferences/Preferences.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"
#include "views/ports/TimelineDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

using namespace orvia::cmd;

// The canvas view's commands whose buttons follow the view.
constexpr uint32_t kViewCommands[] = {
    ID_TEXT_BOLD,
    ID_TEXT_ITALIC,
    ID_TEXT_UNDERLINE,
    ID_ERASE,
    ID_IMPORT_GRAPHIC,
    ID_GROUP,
    ID_UNGROUP,
    ID_INSERT_TEMPLATE_FIELD,
    ID_SPELL_CHECK,
    ID_CHANGE_BACKGROUND,
    ID_IMPORT_3D_OBJECT,
    ID_INSERT_ROLL,
    ID_INSERT_CRAWL,
    ID_INSERT_TEXT_WINDOW,
    ID_ALIGN_LEFT,
    ID_ALIGN_RIGHT,
    ID_ALIGN_TOP,
    ID_ALIGN_BOTTOM,
    ID_MAKE_SAME_WIDTH,
    ID_DELETE_BACKGROUND,
    ID_DEFAULT_EFFECT_SETUP,
    ID_INSERT_SPLINE_WINDOW,
    ID_VL_CONFIGURATION,
    ID_CLIP_CONTROL_PANEL,
    ID_ROW_SHIFT_LOCK,
    ID_INDICATOR_COLOR,
    ID_TOGGLE_CANVAS_BACKGROUND,
    ID_TOGGLE_WINDOW_FRAMES,
    ID_COPY_ANIMATION_STATE,
    ID_PASTE_ANIMATION_STATE,
    ID_INSERT_TYPE_ON,
    ID_TEMPLATE_UPDATE,
    ID_ACTIVATE_CANVAS,
    ID_DELETE_TEMPLATES_LEAVE_TEXT,
    ID_DISABLE_DBLINK_FIELDS,
    ID_UPDATE_DBLINK_FIELDS,
    ID_INSERT_MEDIA,
    ID_INSERT_FLIPBOOK,
    ID_INSERT_3D_PRIMITIVE,
    ID_UPDATE_DATA_OBJECT_FIELDS,
    ID_INSERT_DATA_OBJECT,
    ID_PREVIEW_DATA,
    ID_INSERT_VIDEO_OBJECT,
    ID_DATA_OBJECT_PARAMETERS,
    ID_VIRTUAL_OUTPUT,
    ID_STREAMING_PRELOAD_FRAME,
    ID_SQUEEZE_BACK_DESIGNER,
    ID_TOGGLE_WORD_WRAP,
    ID_MESSAGE_PROPERTIES,
    // The mode, coordinate-space and resolution commands need a view as well.
    ID_CG_MODE,
    ID_OBJECT_MODE,
    ID_COORDINATE_SPACE,
    ID_CANVAS_RESOLUTION,
    // The output buttons' swap.
    ID_SWAP_OUTPUT,
};

// The ranges of them (first, last).
constexpr std::pair<uint32_t, uint32_t> kViewCommandRanges[] = {
    {ID_PLUGIN_OBJECT_FIRST, ID_PLUGIN_OBJECT_LAST},
    {ID_LEFT_JUSTIFY, ID_VERTICAL_CENTER},
    {ID_COORDINATE_VIEW, ID_COORDINATE_LOCAL},
    // The output buttons: edit and send the scene on output, swap, edit FB1 to FB4.
    {ID_EDIT_SCENE_ON_OUTPUT, ID_EDIT_FB4},
    {ID_TRANSFER_SCENE_TO_OUTPUT, ID_RENDER_SCENE_TO_OUTPUT},
    {ID_PREVIEW_CHANNEL_1, ID_PREVIEW_CHANNEL_4},
};

// The tool tip a button of a command not built yet was given.
const char* const kNotBuiltTip = "notBuiltTip";

bool IsLiveSwitch(uint32_t command)
{
    return command == ID_RENDER_SCENE_TO_OUTPUT || command == ID_EDIT_SCENE_ON_OUTPUT;
}

} // namespace

std::span<const CMainFrameWnd::CommandMap::UpdateRow> CMainFrameWnd::UpdateRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::UpdateRow kRows[] = {
        Map::Update(ID_INSERT_CLOCK, Map::State<&CMainFrameWnd::UpdateClockTimer>),
        Map::Update(ID_INSERT_TIMER, Map::State<&CMainFrameWnd::UpdateClockTimer>),
        Map::Update(ID_CONFIGURE_HARDWARE, Map::State<&CMainFrameWnd::UpdateConfigureHardware>),
        Map::Update(ID_ITV_EVENT_WINDOW, Map::State<&CMainFrameWnd::UpdateItvEventWindow>),
        Map::Update(ID_GLOBAL_KEYFRAMES, Map::State<&CMainFrameWnd::UpdateGlobalKeyframesState>),
        Map::Update(ID_SHOW_SELECTION_GUIDES, Map::State<&CMainFrameWnd::UpdateSelectionGuides>),
        Map::Update(ID_WINDOW_MACROS, Map::State<&CMainFrameWnd::UpdateMacroDisplay>),
        Map::Update(ID_MACRO_SECOND_DISPLAY, Map::State<&CMainFrameWnd::UpdateMacroDisplay>),
        Map::Update(ID_MACROS_ENABLED, Map::State<&CMainFrameWnd::UpdateMacroDisplay>),
        Map::Update(ID_HTML_BROWSER_WINDOW, Map::State<&CMainFrameWnd::UpdateHtmlBrowserWindow>),
        Map::UpdateRange(ID_HTML_GO_BACK, ID_HTML_VIEW_SOURCE, Map::State<&CMainFrameWnd::UpdateHtmlViewCommand>),
        Map::UpdateRange(ID_VIEW_BROWSER_COMMANDS_BAR, ID_VIEW_BROWSER_PAGES_BAR,
                         Map::State<&CMainFrameWnd::UpdateBrowserBarCommand>),
        Map::Update(ID_WINDOW_CONDITIONAL_TRANSITIONS, Map::State<&CMainFrameWnd::UpdateConditionalTransitions>),
        Map::Update(ID_TRANSITION_PICKER, Map::State<&CMainFrameWnd::UpdateTransitionDialogs>),
        Map::Update(ID_FALLBACK_TRANSITION, Map::State<&CMainFrameWnd::UpdateTransitionDialogs>),
        Map::Update(ID_MULTIFX_CONTROL, Map::State<&CMainFrameWnd::UpdateMultiFxControl>),
        Map::Update(ID_WINDOW_PLAYLIST, Map::State<&CMainFrameWnd::UpdatePlaylistCommands>),
        Map::Update(ID_NEW_PLAYLIST, Map::State<&CMainFrameWnd::UpdatePlaylistCommands>),
        Map::Update(ID_DOCUMENT_INFO, Map::State<&CMainFrameWnd::UpdateDocumentInfo>),
    };
    return kRows;
}

bool CMainFrameWnd::OnUpdateCommand(uint32_t command, orvia::cmd::CommandState& state) const
{
    const CommandMap::UpdateRow* row = CommandMap::Find(UpdateRows(), command);
    if (!row)
        return false;
    // The handlers only read the window.
    row->update(const_cast<CMainFrameWnd&>(*this), command, state);
    return true;
}

// The playlist commands need the playlist documents.
void CMainFrameWnd::UpdatePlaylistCommands(orvia::cmd::CommandState& state) const
{
    state.enabled = orvia::Service<orvia::ui::IPlaylistWindows>() != nullptr;
}

// "Message Info..." tells what there is, also without a canvas.
void CMainFrameWnd::UpdateDocumentInfo(orvia::cmd::CommandState& state) const
{
    state.enabled = true;
}

// The clock and the timer go into a canvas a person edits.
void CMainFrameWnd::UpdateClockTimer(orvia::cmd::CommandState& state) const
{
    state.enabled = m_canvasView && !m_automated;
}

// The hardware configuration needs an output to configure.
void CMainFrameWnd::UpdateConfigureHardware(orvia::cmd::CommandState& state) const
{
    const orvia::IFrameBufferManager* manager = m_canvasView ? m_canvasView->GetFrameBufferMgr() : nullptr;
    state.enabled = manager && manager->GetCount() > 0;
}

// The interactive-TV event window needs the HTML browser.
void CMainFrameWnd::UpdateItvEventWindow(orvia::cmd::CommandState& state) const
{
    state.enabled = HasHtmlBrowserFeature();
    state.removed = !state.enabled;
}

void CMainFrameWnd::UpdateGlobalKeyframesState(orvia::cmd::CommandState& state) const
{
    const CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    state.enabled = document != nullptr;
    state.checked = document && document->IsGlobalKeyframes();
}

void CMainFrameWnd::UpdateSelectionGuides(orvia::cmd::CommandState& state) const
{
    state.enabled = true;
    state.checked = m_frame.Preferences().IsOn(orvia::PrefInt::ShowSelectionGuides);
}

// The shot box and the second display option are there with the macro
// engine only: without it their items leave the menu.
void CMainFrameWnd::UpdateMacroDisplay(uint32_t command, orvia::cmd::CommandState& state) const
{
    const orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>();
    if (!macros || !macros->IsMacroEngineAvailable()) {
        state.enabled = false;
        state.removed = true;
        return;
    }
    if (command == ID_MACROS_ENABLED)
        state.checked = macros->AreMacrosEnabled();
    else
        state.checked = command == ID_WINDOW_MACROS ? macros->IsShotBoxShown() : macros->GetSecondDisplayOption();
}

void CMainFrameWnd::UpdateConditionalTransitions(orvia::cmd::CommandState& state) const
{
    auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>();
    state.enabled = transitions && transitions->TransitionDialog();
    state.removed = !state.enabled;
}

void CMainFrameWnd::UpdateMultiFxControl(orvia::cmd::CommandState& state) const
{
    state.removed = orvia::Service<orvia::ui::IMultiFxControl>() == nullptr;
    state.enabled = !state.removed;
}

void CMainFrameWnd::UpdateTransitionDialogs(orvia::cmd::CommandState& state) const
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    state.removed = orvia::Service<orvia::views::ITimelineDialogs>() == nullptr;
    state.enabled = !state.removed && document && document->GetCurrentScene();
}

void CMainFrameWnd::UpdateHtmlBrowserWindow(orvia::cmd::CommandState& state) const
{
    const orvia::ui::IHtmlBrowser* browser = orvia::Service<orvia::ui::IHtmlBrowser>();
    state.enabled = browser != nullptr;
    state.checked = browser && browser->IsBrowserWindowShown();
}

// The HTML browse tools' buttons follow the active child's HTML browser
// view: disabled without one, stop only while its page loads.
void CMainFrameWnd::UpdateHtmlViewCommand(uint32_t command, orvia::cmd::CommandState& state) const
{
    const orvia::ui::IHtmlBrowser* browser = orvia::Service<orvia::ui::IHtmlBrowser>();
    const QMdiSubWindow* active = m_mdiClient ? m_mdiClient->activeSubWindow() : nullptr;
    state.enabled = browser && browser->IsViewCommandEnabled(active, command);
}

bool CMainFrameWnd::IsCommandRemoved(uint32_t command) const
{
    orvia::cmd::CommandState state;
    return OnUpdateCommand(command, state) && state.removed;
}

bool CMainFrameWnd::IsViewCommand(uint32_t command)
{
    if (std::find(std::begin(kViewCommands), std::end(kViewCommands), command) != std::end(kViewCommands))
        return true;
    for (const auto& [first, last] : kViewCommandRanges) {
        if (command >= first && command <= last)
            return true;
    }
    return false;
}

bool CMainFrameWnd::IsCommandChecked(uint32_t command) const
{
    if (IsLiveSwitch(command))
        return m_canvasView && m_canvasView->IsLiveRendering() && IsCommandEnabled(command);
    if (orvia::cmd::CommandState state; OnUpdateCommand(command, state))
        return state.checked;
    // The bar checks: checked while their bar shows.
    if (command == orvia::cmd::ID_VIEW_STANDARD_BAR || command == orvia::cmd::ID_VIEW_HTML_BAR) {
        const QToolBar* bar = GetToolBar(command);
        return bar && !bar->isHidden();
    }
    return false;
}

bool CMainFrameWnd::IsCommandEnabled(uint32_t command) const
{
    if (bool timelineEnabled = false; TimelineCommandState(command, timelineEnabled))
        return timelineEnabled;
    if (bool sheetEnabled = false; PropertySheetCommandState(command, sheetEnabled))
        return sheetEnabled;
    // The window's own update table first.
    if (orvia::cmd::CommandState state; OnUpdateCommand(command, state))
        return state.enabled;
    // The canvas document's update handlers (undo and redo with something
    // to take back, paste with something to paste, the outputs' commands).
    if (CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr) {
        orvia::cmd::CommandState state;
        if (document->OnUpdateCommand(command, state) && !state.enabled)
            return false;
    }
    // The canvas view's update handlers (an insert needs a scene that does
    // not run).
    if (m_canvasView) {
        orvia::cmd::CommandState state;
        if (m_canvasView->OnUpdateCommand(command, state) && !state.enabled)
            return false;
    }
    if (!IsViewCommand(command))
        return true;
    if (!m_canvasView)
        return false;
    if (command == ID_CANVAS_RESOLUTION)
        return !m_canvasView->IsFrameBufferPlaying();
    // The LIVE switch: the main frame refuses it while the current frame
    // buffer cannot take its canvas to an output or plays in the canvas.
    if (IsLiveSwitch(command))
        return m_frame.CanRenderToOutput();
    if (command >= ID_EDIT_FB1 && command <= ID_EDIT_FB4) {
        // An output to edit in the canvas: its buffer exists.
        const orvia::IFrameBufferManager* manager = m_canvasView->GetFrameBufferMgr();
        return manager && manager->GetFrameBuffer(static_cast<int32_t>(command - ID_EDIT_FB1) + 1);
    }
    return true;
}

void CMainFrameWnd::UpdateCommandStates()
{
    // A newly opened view takes the frame's tool; the frame takes the
    // view's coordinate space (the view's manipulators may have changed it).
    if (m_canvasView && m_canvasView->GetTransformTool() != m_currentTool)
        m_canvasView->SetTransformTool(m_currentTool);
    if (m_canvasView && m_canvasView->GetCoordinateSpace() != m_frame.GetCoordinateSpace())
        m_frame.SetCoordinateSpace(m_canvasView->GetCoordinateSpace());
    for (QToolBar* bar : m_toolBars) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->data().isValid())
                continue;
            const uint32_t command = action->data().toUInt();
            // A command nothing carries out yet stays disabled and says so.
            const bool built = HasCommandHandler(command);
            action->setEnabled(built && IsCommandEnabled(command));
            ShowBuiltState(*action, built);
            if (command >= orvia::cmd::ID_TOOL_TRANSLATE && command <= orvia::cmd::ID_TOOL_TRANSLATE + 3)
                action->setChecked(static_cast<int32_t>(command - orvia::cmd::ID_TOOL_TRANSLATE) == m_currentTool);
            else if (command == orvia::cmd::ID_CG_MODE && action->isCheckable())
                action->setChecked(m_cgMode != 0);
            else if (command == orvia::cmd::ID_OBJECT_MODE && action->isCheckable())
                action->setChecked(m_cgMode == 0);
            else if (IsLiveSwitch(command))
                SetOutputButtonState(*action, IsCommandChecked(command));
            else if (orvia::ui::IsCanvasToggleButton(command))
                orvia::ui::UpdateCanvasToggleButton(*action, m_canvasView, bar->iconSize());
        }
    }
    // The HTML bar's address box is enabled while its "View HTML Source"
    // button is: only while the active child is an HTML browser view.
    if (m_urlBox)
        m_urlBox->setEnabled(IsCommandEnabled(orvia::cmd::ID_HTML_VIEW_SOURCE));
}

QString CMainFrameWnd::NotBuiltToolTip(const QString& text)
{
    QString name = text;
    name.remove(QLatin1Char('&'));
    return QStringLiteral("%1: not built yet").arg(name);
}

void CMainFrameWnd::ShowBuiltState(QAction& action, bool built)
{
    // The tool tip says why the button does nothing; a built command keeps
    // the tool tip Qt gives it from its text.
    const QString tip = built ? QString() : NotBuiltToolTip(action.text());
    if (action.property(kNotBuiltTip).toString() != tip) {
        action.setToolTip(tip);
        action.setProperty(kNotBuiltTip, tip);
    }
}

void CMainFrameWnd::SetOutputButtonState(QAction& button, bool on)
{
    // A LIVE button shows its "on" image while LIVE; the image is changed
    // only when it differs.
    button.setCheckable(true);
    button.setChecked(on);
    static const char* const kShowsOnImage = "showsOnImage";
    if (button.property(kShowsOnImage).toBool() == on)
        return;
    const auto* bar = qobject_cast<const QToolBar*>(button.parent());
    const QSize size = bar ? bar->iconSize() : orvia::ui::ToolBarImageSize(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR);
    const uint32_t command = button.data().toUInt();
    button.setIcon(on ? orvia::ui::ToolBarImageOn(command, button.text(), size)
                      : orvia::ui::ToolBarImage(command, button.text(), size));
    button.setProperty(kShowsOnImage, on);
}

bool CMainFrameWnd::IsCommandRunnable(uint32_t command)
{
    UpdateGlobalKeyframes();
    UpdateCommandStates();
    bool hasButton = false;
    for (QToolBar* bar : m_toolBars) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->data().isValid() || action->data().toUInt() != command)
                continue;
            if (action->isEnabled())
                return true;
            hasButton = true;
        }
    }
    return !hasButton && HasCommandHandler(command) && IsCommandEnabled(command);
}
