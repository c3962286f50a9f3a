#pragma once

// CMainFrameWnd: the main frame's window. The program has one main frame,
// orvia::CMainFrame (mainframe/MainFrame.h): its preferences, canvas
// standard, coordinate space and the reads of messages to air. This window
// is its face when there is a display: it is given the main frame, forwards
// the canvas standard and the coordinate space to it, and shows what the
// main frame says (status pane 0, coloured texts, the error window of a
// failed read) as its IFrameWindow. Around the child-window area (CMDIClientWnd)
// it carries the status bar (COrviaStatusBar, eleven panes), the tool bars
// ("Standard Tools", "Pelmar Tools", "Frame Buffer Toolbar", "Transform
// Tools", "Alignment Tools", the hidden "HTML Browse Tools" and the play-out
// mode button) and the canvas child frame. It keeps the editing modes (CG or
// object mode, the transform tool, the manipulator coordinate space), the
// canvas size, the play-out mode, the status texts, and the window layouts
// (WindowLayout.h): restored at creation, all saved when it closes (not in
// play-out mode).
//
// Commands of the canvas view that reach the frame (tool bars, keys,
// plug-ins) are forwarded to the canvas view (CanvasCommandForwarding.h).
// User-interface thread only, except PostStatusText and PostPositionText
// (any thread).

#include "gl/CS.h"
#include "document/commands/CommandMap.h"
#include "mainframe/ports/FrameWindow.h"
#include "mainframe/ports/ProfileWindow.h"
#include "ui/VLConfigDlg.h"
#include "ui/PlayoutMenus.h"
#include "ui/WindowLayout.h"
#include "ui/ports/SceneWindows.h"
#include "views/ports/PositionStatus.h"
#include "views/ports/TextEntryFrame.h"
#include "views/ports/TimelinePlacement.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

class CCanvasFrameLock;
class CStatusBarLoadProgress;
class CStatusBarPreload;
class CChildFrame;
class CMDIClientWnd;
class CMainMenuBar;
class CMsgStatusDlgBar;
class CMfcglView;
class COrviaStatusBar;
class QFileDialog;
class QMdiSubWindow;
class QAction;
class QComboBox;
class QMessageBox;
class QTimer;
class QToolBar;
class CVLWaitMsgDlg;

namespace orvia {
class CMainFrame;
class IExternalWaitPrompt;
namespace ui {
class CFrameAccelerators;
class CPluginEventFallback;
class CWideFindReplace;
} // namespace ui
} // namespace orvia

class CMainFrameWnd : public QMainWindow,
                      public orvia::IFrameWindow,
                      public orvia::IProfileWindow,
                      public orvia::views::ITextEntryFrame,
                      public orvia::views::ITimelinePlacement,
                      public orvia::views::IPositionStatus
{
public:
    // The window of `frame`, which must outlive it.
    explicit CMainFrameWnd(orvia::CMainFrame& frame, bool automated = false);
    ~CMainFrameWnd() override;
    CMainFrameWnd(const CMainFrameWnd&) = delete;
    CMainFrameWnd& operator=(const CMainFrameWnd&) = delete;

    // The frame's creation: status bar, child-window area, tool bars, the
    // play-out mode button (and the stored play-out mode), the stored layout,
    // the squeeze library (ui/ports/SqueezeLibrary.h; kept only when its
    // entry points are found, unloaded when the window goes), the playlist
    // clock, and the window as the renderer board's message window when it
    // has none (ui/ports/RendererHardware.h; told when the window goes).
    bool OnCreate();
    bool IsSqueezeLibraryLoaded() const { return m_squeezeLibraryLoaded; }

    // ---- the canvas child frame ----
    // Shows the canvas view in its child frame, placed by its stored layout
    // (or the default placement).
    QMdiSubWindow* AddCanvasView(CMfcglView* view);
    // The closed canvas's view goes with its child frame (once control is
    // back in the event loop: the close may come from the view's own key);
    // until a new canvas the window has no canvas view.
    void RemoveCanvasView();
    CMfcglView* GetCanvasView() const { return m_canvasView; }
    // Shows `content` (the window takes it) as a child window titled with
    // its title, one that hides, rather than goes, when it is closed.
    QMdiSubWindow* AddHidingChildWindow(QWidget* content);
    // Adds the properties window and places it: where "Property Sheet" was
    // saved, else 10 pixels from the top at the right edge of the child
    // area, no wider than the room right of the canvas (MainFrameWndPropertySheet.cpp).
    QMdiSubWindow* AddPropertySheet(QMdiSubWindow* frame);
    void PlacePropertySheet(QMdiSubWindow* frame);
    void PlacePropertySheetWhenShown(QMdiSubWindow* frame, int tries);
    // The properties window follows the play-out mode.
    void ApplyPlayoutModeToPropertySheet();
    QMdiSubWindow* GetCanvasFrame() const { return m_canvasFrame; }
    // The menu bar (MainMenuBar.h).
    CMainMenuBar* GetMenuBar() const { return m_menuBar; }
    // The canvas view's frame with its bars (inside the canvas child window).
    CChildFrame* GetChildFrame() const { return m_childFrame; }
    // The size and position lock of the canvas frame (null before it is made).
    CCanvasFrameLock* GetCanvasFrameLock() const { return m_canvasLock; }

    // ---- commands (MainFrameWndCommands.cpp) ----
    // The window's own commands (its table): exit, the bar checks, the
    // password, information, global keyframes, remote, GPI and network
    // dialogs, overstrike, full screen, the transform tools, the coordinate
    // space and the play-out mode.
    using CommandMap = orvia::cmd::CommandMap<CMainFrameWnd>;
    static std::span<const CommandMap::CommandRow> CommandRows();
    // A command of the window's tool bars, keys or plug-ins: the close-file
    // command saves the window layouts first (and goes on); the canvas view
    // has the first chance at a command of its own table or its edited text
    // window's (unless the window posts it to the view, below); then the
    // window's own commands; the main frame's own commands (stop, read next
    // and previous) go to it; the canvas frame's; the canvas view's
    // commands are forwarded to it; the canvas document's commands go to
    // the document, the rest to the application. True when handled.
    bool OnCommand(uint32_t command);
    // Whether any of those has a handler for `command` (the canvas view's
    // and the document's tables for a forwarded one). A command without one
    // is not built yet: its buttons and menu items are disabled and say so.
    bool HasCommandHandler(uint32_t command) const;
    // The application's commands, asked for commands the window does not
    // handle itself: `run` carries one out (false when it is not the
    // application's), `handles` tells whether the application has it,
    // `checked` whether its menu item shows a check mark now.
    struct ApplicationCommands
    {
        std::function<bool(uint32_t)> run;
        std::function<bool(uint32_t)> handles;
        std::function<bool(uint32_t)> checked;
    };
    void SetApplicationCommands(ApplicationCommands commands) { m_applicationCommands = std::move(commands); }
    // ---- play-out mode (MainFrameWndPlayout.cpp) ----
    // The application's part of a play-out change (its windows and menus).
    void SetPlayoutMenusHandler(std::function<void()> apply) { m_applyPlayoutMenus = std::move(apply); }
    // After the play-out flag changed: the button pressed or released with
    // its image (1 in play-out mode, 0 otherwise), the application's menus
    // and windows, and the tools and alignment bars hidden (entering) or
    // shown again when both were shown before (leaving). Nothing without
    // the "Playout Mode Button" bar.
    void ApplyPlayoutMode();
    // The menu bar in play-out form or back (CPlayoutMenus).
    void ApplyPlayoutMenuBar();
    // An application without a table of its commands: it may have any.
    void SetApplicationCommands(std::function<bool(uint32_t)> run) { m_applicationCommands = {std::move(run), {}, {}}; }
    // Posts `command` to the canvas view, activating its frame first unless
    // `activate` is false; false without a canvas view.
    bool ForwardToCanvasView(uint32_t command, bool activate = true);
    // The commands forwarded so far (posted, in order).
    const std::vector<uint32_t>& GetForwardedCommands() const { return m_forwarded; }

    // The undo (redo) list of the canvas document: the history dialog, then
    // the steps it gave, each with the canvas view's render context current;
    // the view is repainted. `pickRow` answers for the operator (a row
    // picked and confirmed); without it the dialog runs modally. The steps
    // taken (0 when cancelled or without a canvas document).
    int ShowUndoList(bool undoMode, const int* pickRow = nullptr);

    // ---- grid ----
    // The canvas grid: spacings in canvas pixels (0 draws no lines in that
    // direction), each with its switch; the canvas view draws it.
    void SetGrid(int32_t horizontalSpacing, bool horizontalOn, int32_t verticalSpacing, bool verticalOn);
    // The spacing in force, or -1 when that grid is off.
    int32_t GetHorizontalGrid() const { return m_gridHorizontalOn ? m_gridHorizontal : -1; }
    int32_t GetVerticalGrid() const { return m_gridVerticalOn ? m_gridVertical : -1; }

    // ---- status texts ----
    // Colour -1 restores the pane's default colour (no status event, no log
    // line). A text equal to the pane's during idle processing fires nothing.
    // Unless quiet: a status event, and a log line on "StatusText" (level 7
    // for pure red, else 3).
    void SetStatusText(int pane, const QString& text, int32_t color, bool quiet);
    // From any thread: shows the text in pane 0 on the user-interface
    // thread. Texts that come faster than the thread shows them are merged:
    // at most one is waiting, and the newest wins.
    void PostStatusText(const QString& text);
    // From any thread: the position pane shows the text in the colour
    // (COLORREF) on the user-interface thread.
    void PostPositionText(const QString& text, int32_t color);
    void UpdateVersionPane(bool quiet);
    // Where a file lies, in pane 0: the prefix (and a space unless it ends
    // with one), the file's name, its extension unless ".orv", " in " and
    // its folder.
    void ShowFileLocation(const QString& path, const QString& prefix, int32_t color);
    // The Insert key (ID_OVERSTRIKE): insert mode and overstrike take turns; the
    // "OVR" pane is disabled in insert mode; the macro being recorded gets
    // "Orvia.ActiveCanvas.OverstrikeEnabled False" (or "True"), pane 0 the
    // mode in green.
    void OnOverstrike();
    // ---- the handlers the command table names that wrap another ----
    void OnAppExit();
    void ToggleToolBar(uint32_t id);
    void OnComposePasswordCommand();
    void OnVLConfigurationCommand();
    // "&Safe Title Adjust" (ID_SAFE_TITLE_ADJUST): the safe-title dialog
    // over the main frame's area, set to its first-use values when none is
    // set yet. True when cancelled.
    bool OnAdjustSafeTitle();
    void OnAdjustSafeTitleCommand() { OnAdjustSafeTitle(); }
    // "&Canvas Resolution" (ID_CANVAS_RESOLUTION): the outputs' canvas
    // standards; a change takes the current output's raster into the canvas.
    // True when the dialog changed something.
    bool OnCanvasResolution();
    void OnCanvasResolutionCommand() { OnCanvasResolution(); }
    void OnNetworkSettings();
    // Shows the SD mixer window, made on first use.
    void OnSDMixerWindow();
    // Window > "Conditional Transitions...": the rules editor of the canvas scene.
    void OnConditionalTransitions();
    // Window > "Transition Picker" (at the mouse) and "Fallback Transition"
    // for the canvas's current scene; nothing without one.
    void OnTransitionPicker();
    void OnFallbackTransition();
    void ToggleCoordinateSpace();
    void OnTogglePlayoutModeCommand();
    // ID_EDIT_FIND: the find and replace dialog, made on first use.
    void OnEditFind();
    // The macro engine's shot box shown or hidden (ID_WINDOW_MACROS) and its
    // second display option (ID_MACRO_SECOND_DISPLAY), inverted
    // (ui/ports/ShotBoxDisplay.h); nothing without the engine.
    void ToggleShotBox();
    void ToggleMacroSecondDisplay();
    // ID_MACROS_ENABLED: macros switched off or on (checked while on).
    void ToggleMacrosEnabled();
    // ID_HTML_BROWSER_WINDOW: the HTML browser's document, opened when there
    // is none, its frame restored and on top (ui/ports/HtmlBrowser.h).
    void OnHtmlBrowserWindow();
    // ID_VIEW_BROWSER_COMMANDS_BAR to ID_VIEW_BROWSER_PAGES_BAR: the asset
    // browser window's bars shown or hidden while that window shows
    // (MainFrameWndBrowserBars.cpp).
    void OnBrowserBarCommand(uint32_t command);
    // The tool-bar menu: Qt's list of the window's bars and docking views,
    // then the browser window's three bars.
    QMenu* createPopupMenu() override;
    // ID_HTML_GO_BACK to ID_HTML_VIEW_SOURCE, the HTML browse tools'
    // buttons: carried out by the active child's HTML browser view.
    void OnHtmlViewCommand(uint32_t command);
    // ID_IMPORT_FROM_STILL_STORE: the still store's FTP import dialog, modal over the canvas
    // view (ui/ports/StillStoreImport.h).
    void OnImportFromStillStore();
    // ID_EXPORT_TO_STILL_STORE: the canvas as a still on a still store
    // (ui/clipdevices/StillStoreExportDlg.h).
    void OnExportToStillStore();
    // The clip server's configuration, export and import dialogs, modal over
    // the canvas view (MainFrameWndClipServer.cpp).
    void OnClipServerInterface();
    void OnExportToClipServer();
    // ID_EXPORT_NODES and ID_IMPORT_NODES (MainFrameWndExports.cpp): the
    // node-object file dialogs in the messages folder; an export stores the
    // dialog's "Export all Transitions" box in the preferences and writes
    // the file through CMainFrame::ExportNodesToFile, an import merges the
    // file's nodes into the canvas scene. Each records its macro line; a
    // cancelled dialog records nothing.
    void OnExportNodes();
    void OnImportNodes();
    // "Export To Varanox!" and "Import from Varanox!" (MainFrameWndVaranox.cpp).
    void OnExportToVaranox();
    void OnImportFromVaranox();
    void OnImportFromClipServer();
    // The still stores' host list (ui/clipdevices/StillStoreHostsDlg.h).
    void OnStillStoreInterface();
    // ID_SELECT_DATABASE: the default font and message sources of new
    // browser windows, through the data-source selection dialog.
    void OnSelectDatabase();
    // ID_SHOW_SELECTION_GUIDES: "SHOW SELECTION GUIDES" inverted, the canvas repainted.
    void ToggleSelectionGuides();
    // The window's update table: the state of a command's menu item and
    // buttons (enabled, checked, removed from its menu); false when the
    // table has no row for it.
    static std::span<const CommandMap::UpdateRow> UpdateRows();
    bool OnUpdateCommand(uint32_t command, orvia::cmd::CommandState& state) const;
    // Whether the update table takes the command's item out of its menu.
    bool IsCommandRemoved(uint32_t command) const;
    // The operator's input language changed: the change goes on to the text
    // edit page and, while it shows, the conditional-transition dialog (a
    // QEvent::KeyboardLayoutChange each); a change that arrives while one
    // is forwarded is not forwarded again. The number of windows told.
    int ForwardInputLanguageChange();
    orvia::ui::CWideFindReplace* GetFindReplace() const;
    // ---- orvia::views::ITextEntryFrame: typing into the canvas's text windows ----
    bool IsInsertMode() const override { return m_insertMode; }
    // The mode alone (the "OVR" pane follows it), as the canvas's Insert
    // Space switches to insert mode and back.
    void SetInsertMode(bool insert) override;
    void EnableTranslationPane(bool on) override { EnableTransitionPane(on ? 1 : 0); }
    // The "LOCK" pane on or off; the "TRNS" pane on while the scene has
    // transitions (`count` above 0).
    void EnableLockPane(bool on) override;
    void EnableTransitionPane(int32_t count);
    // The fonts of the system changed (fonts added or taken away): the
    // message pane says so. The window follows the change when it is made.
    void OnFontChange();
    // The receiver of plug-in events that could not be fired to the
    // automation clients on the thread that raised them (UWM_PLUGIN_EVENT_FALLBACK);
    // made with the window.
    orvia::ui::CPluginEventFallback* GetPluginEventFallback() const { return m_pluginEvents.get(); }
    // The "Message Status" bar: a row for each output frame buffer, the
    // main frame's view of their changes (orvia::IFrameBufferStatusView,
    // installed while the window lives); filled from the canvas view's
    // frame buffers when the view is added.
    CMsgStatusDlgBar* GetMessageStatusBar() const { return m_messageStatus; }
    // Idle processing: the version pane, texts compared with the panes',
    // the command states.
    void OnIdleUpdate();
    // The macro indicator's colour (dark red while a macro is recorded,
    // grey otherwise) and the remote-control indicator (enabled while the
    // remote interface has a connection open, with its label); idle
    // processing calls it.
    void UpdateIndicators();
    // The "CAP" and "NUM" panes enabled while their lock is on (the
    // states the IKeyboardLocks service reads; both off without one);
    // the num-lock icon on "NUM" while num lock is on, none otherwise.
    void UpdateLockPanes();
    void UpdateNumLockIcon(bool numLockOn);
    // The prompt of a command (menus and buttons show it in the message pane
    // while the pointer is over them): for a plug-in menu command (ID_PLUGIN_MENU_FIRST to
    // ID_PLUGIN_MENU_LAST) "Execute <plug-in> plugin method specified", for a plug-in based
    // object's command (ID_PLUGIN_OBJECT_FIRST to ID_PLUGIN_OBJECT_LAST) "Access plugin-based <name>", when the
    // plug-in host names them (ui/ports/PluginCommandNames.h); otherwise the
    // first line of the command's own prompt, empty when it has none.
    QString GetMessageString(uint32_t command) const;
    // Shows the prompt of the action's command in the message pane, its
    // colours reset first; nothing for a command without one.
    void ShowCommandPrompt(const QAction* action);
    // The buttons' states (MainFrameWndUpdate.cpp): the canvas view's
    // commands (text, roll and crawl windows, grouping, alignment, the
    // modes, the output buttons ...) are enabled only while a canvas view
    // is open, "Change canvas resolution" not while its buffer plays, "Edit
    // FB1" to "Edit FB4" only for buffers that exist; the tool and mode
    // buttons are checked by the frame's modes, and the view takes the
    // frame's tool.
    void UpdateCommandStates();
    // Checks an output button and shows its "on" image while on.
    static void SetOutputButtonState(QAction& button, bool on);
    // The tool tip of a button or menu item whose command is not built yet.
    static QString NotBuiltToolTip(const QString& text);
    // Gives a command's button that tool tip while it is not built.
    static void ShowBuiltState(QAction& action, bool built);
    static bool IsViewCommand(uint32_t command);
    bool IsCommandEnabled(uint32_t command) const;
    // Whether a command's button and menu item are checked (the LIVE switch
    // while the canvas view is LIVE and the switch is enabled).
    bool IsCommandChecked(uint32_t command) const;
    // Whether a command from a key or a menu may run now: the states are
    // brought up to date first; a command with buttons runs while one of
    // them is enabled, one without while it has a handler and
    // IsCommandEnabled answers so.
    bool IsCommandRunnable(uint32_t command);
    int32_t GetStatusEventCount() const { return m_statusEvents; }
    COrviaStatusBar* GetStatusBar() const { return m_statusBar; }
    int32_t GetPostedStatusCount() const { return m_postsQueued.load(); }

    // ---- the main frame this window shows ----
    orvia::CMainFrame& Frame() const { return m_frame; }
    // The main frame's canvas standard.
    CS GetCanvasCS() const;

    // ---- orvia::IFrameWindow ----
    void ShowStatusMessage(const QString& text) override;
    // Colour 0x00BBGGRR; 0 the pane's default colour.
    void SetStatusText(const QString& text, uint32_t colour) override;
    // The position pane's text (kept by the frame) in a colour (0 the
    // pane's own); the bar is repainted with its progress held back.
    void SetPositionText(const QString& text, uint32_t colour) override;
    QString GetPositionText() const { return m_positionText; }
    // ---- orvia::views::IPositionStatus: the canvas view's position text ----
    void ShowPositionText(const QString& text) override { SetPositionText(text, 0); }
    void CloseErrorMessage() override;
    void ShowErrorMessage(const QString& text) override;
    bool IsModalPromptOpen() const override;
    bool IsPlayoutMode() const override { return m_playoutMode; }
    void RepaintWhole() override;
    // The performance panes (ID_INDICATOR_PERFORMANCE_1, ID_INDICATOR_PERFORMANCE_2) at positions 2 and 3, or none.
    void ShowPerformanceMeter(bool show, bool relayout) override;
    // An output's status or error text changed: the status panes follow it.
    void RefreshOutputStatus(bool statusText) override;
    // The error window of the last failed read (null when none is open).
    QMessageBox* GetErrorWindow() const { return m_errorWindow; }

    // ---- modes ----
    bool IsCGMode() const { return m_cgMode != 0; }
    bool IsObjectMode() const { return m_objectMode != 0; }
    void OnCGMode();
    void OnObjectMode();
    // Commands ID_TOOL_TRANSLATE (Translate) to ID_TOOL_CENTER (Center).
    void OnTransformTool(uint32_t command);
    int32_t GetCurrentTool() const { return m_currentTool; }
    // 0 view, 1 local: stored in the frame, and with a canvas view in the
    // view and the profile; the button's image follows.
    void SetCoordinateSpace(int32_t space);
    int32_t GetCoordinateSpace() const;
    // The image of the coordinate-space button: 5 local, 4 view.
    int32_t GetCoordinateSpaceImage() const { return GetCoordinateSpace() != 0 ? 5 : 4; }

    // ---- full screen (ID_FULL_SCREEN) ----
    // Inverts the switch and the visibility of the standard tool bar and the
    // status bar; on, the window and the canvas frame lose their captions and
    // fill the screen, the canvas centred across it; off, both come back.
    void OnFullScreen();
    bool IsFullScreen() const { return m_fullScreen; }

    // ---- canvas size ----
    QSize GetCanvasSize() const;
    // Checks a size against the canvas view's context (when there is one)
    // and applies it; false, with the resolution message, for an invalid one.
    bool SetCanvasSize(const QSize& size, bool applyToView);
    const orvia::ui::LayoutRect& GetSafeTitle() const { return m_safeTitle; }
    void SetSafeTitle(const orvia::ui::LayoutRect& area) { m_safeTitle = area; }

    // ---- play-out mode (IsPlayoutMode above) ----
    // Entering saves the layouts first; leaving asks for the play-out
    // password when one is set (`typedPassword` answers for the dialog; a
    // null text opens it).
    void OnTogglePlayoutMode(const QString* typedPassword = nullptr);

    // "Set Compose Password" (ID_COMPOSE_PASSWORD): the password dialog in set mode.
    // `answer` fills its fields and confirms (current, new, confirmation);
    // without it the dialog runs modally. True when the password was stored
    // or removed.
    struct PasswordAnswer
    {
        QString current;
        QString password;
        QString confirm;
    };
    bool OnComposePassword(const PasswordAnswer* answer = nullptr);
    // Global keyframes (ID_GLOBAL_KEYFRAMES): the button's checked state goes to the
    // canvas document; the update keeps the button enabled with a canvas
    // document and checked while its global keyframes are on.
    void OnGlobalKeyframes();
    void UpdateGlobalKeyframes();
    // The performance panes (ID_INDICATOR_PERFORMANCE_1 the canvas playback's last frame rate,
    // ID_INDICATOR_PERFORMANCE_2 its running average), while the bar shows and the window is not
    // minimised: the canvas view's frame buffer measures its playback while
    // the panes are there; its rate against the main frame's frames a second.
    void UpdatePerformancePanes();
    // The two performance panes come in at places 2 and 3 or go (the
    // preference "SHOW_PERFORMANCE_METER" decides at creation); with
    // `setUpAgain` the panes' set-up runs again.
    void ShowPerformancePanes(bool show, bool setUpAgain);
    // The panes' set-up: the indicators that start disabled, the macro
    // pane's "M"; false without a status bar.
    bool SetUpStatusPanes();
    // The information dialog (ID_MORE_INFO), run modally; with prompts suppressed
    // (headless, automation) its text goes to the log instead. The number
    // of times it was shown or logged.
    void OnMoreInfo();
    void OnDocumentInfo();
    int32_t GetMoreInfoCount() const { return m_moreInfoCount; }
    // "Vexlan Configuration" (ID_VL_CONFIGURATION): the remote interface's dialog over its
    // settings; OK writes them, restarts what changed, stores "VL ORDER" and
    // shows the interface's state in the status pane. `answer` stands for the
    // operator's input (tests); without it the dialog runs modally, and not
    // at all while prompts are suppressed. True when OK applied the values.
    bool OnVLConfiguration(const VLConfigValues* answer = nullptr);
    VLConfigValues CurrentVLConfiguration() const;
    // The window of a read's wait for its external update (made by
    // OnCreate; its Cancel ends the main frame's wait).
    orvia::IExternalWaitPrompt* GetExternalWaitPrompt() const;

    // ---- layouts ----
    orvia::ui::LayoutContext MakeLayoutContext() const;
    void SaveWindowLayouts();
    // Window > Reset Window Layout: forgets the stored places of the child
    // windows, so that they open at their defaults at the next start; the
    // saves until then (at close) leave them forgotten.
    void OnResetWindowLayout();
    void SaveMainFrameLayout();
    void SaveCanvasLayout();
    // The stored "Canvas" layout (or the default) applied to the canvas frame.
    void RestoreCanvasLayout();
    void SavePropertySheetLayout();
    // A child frame's layout under `name`; false (nothing stored) for no
    // frame or an empty rectangle.
    bool SaveFrameLayout(QMdiSubWindow* frame, const QString& name);
    // Places a child frame by its stored layout, else by `place`.
    void RestoreWindowRect(QMdiSubWindow* frame, const QString& name, orvia::ui::LayoutRect place);
    // The stored main frame and tool-bar layout; with "StrictUILayout" of
    // section "CGPlugin" set the stored tool bars are not loaded and the
    // strict layout is used instead.
    bool RestoreMainFrameLayout();
    static bool IsStrictLayout();
    void ApplyStrictLayout();
    // The windows the last save-all stored, in order.
    const std::vector<QString>& GetLastSavedLayouts() const { return m_lastSaved; }
    // Saves the settings (the layouts among them) as the window closes.
    void SaveSettings();
    // The placement test of a restored child rectangle (IsSavedRectUsable
    // over the child-window area; a top above it moves down).
    bool IsRectInMainClient(orvia::ui::LayoutRect& rect) const;
    // The canvas frame's message-number box: its width and text colour
    // saved under "Message Counter", or loaded (the older
    // "MessageNumTBWidth" key read once and deleted). Nothing without the box.
    void LoadSaveMessageCounter(bool save);
    // Child windows whose left or top edge lies outside the child-window
    // area move right or down into it, keeping their size and order.
    void BringChildrenIntoView();
    // Keeps a dialog's rectangle within reach on the screen that holds it
    // (else the nearest, else inside the canvas frame); true when moved.
    bool KeepRectOnMonitor(orvia::ui::LayoutRect& rect) const;

    // ---- the docking windows of other subsystems (MainFrameWndDocking.cpp) ----
    // The canvas document's scene tree, scene graph, time line and key-frame
    // graph (ui/ports/SceneWindows.h): each stored as "Scene Tree", "Scene
    // Graph", "Time Line", "Key Frame" while its frame is visible (false
    // otherwise), and placed by its stored layout over its default
    // placement (under the canvas, over the status bar). While "ANCHOR SCENE
    // WINDOWS" is on and no configuration profile is being applied, the
    // scene tree ends where the scene graph begins and the time line begins
    // where it ends, both at its top and bottom with their own stored width.
    // `placed` gets the rectangle given to the frame (client coordinates);
    // false without such a view.
    bool SaveSceneWindowLayout(orvia::ui::SceneWindowKind kind);
    bool PlaceSceneWindow(orvia::ui::SceneWindowKind kind, orvia::ui::LayoutRect* placed = nullptr);
    // ---- orvia::views::ITimelinePlacement (MainFrameWndTimeline.cpp) ----
    // The timeline frame takes its "Time Line" layout (over the default
    // place); the scene tree keeps beside it while "ANCHOR SCENE WINDOWS"
    // is on.
    bool PlaceTimelineFrame(QWidget& content) override;
    bool IsSceneTreeBesideTimeline() const override;
    void KeepSceneTreeBeside(QWidget& content) override;
    // Stores the anchoring flag in the preferences, copies it into the scene
    // views, and when on (and no profile is being applied) saves the time
    // line, scene graph and scene tree layouts and places the time line and
    // the scene tree again.
    void SetAnchorSceneWindows(bool anchored);
    // While a configuration profile is applied, anchoring moves no window.
    void SetProfileLoading(bool loading) { m_profileLoading = loading; }
    // The playlists' layouts ("Playlist %2d" for each document with a view,
    // numbered from 1 in order, then their count as "Total" of "Total
    // Playlist") and the browsers' ("Browser %2d" with their data sources,
    // asset settings and bar state, then "Total Browser"); nothing without
    // the subsystem (ui/ports/PlaylistWindows.h, BrowserWindows.h).
    void SavePlaylistLayouts();
    void SaveBrowserLayouts();
    // The playlist clock (timer 1200, every 100 ms from the creation on):
    // the time of day, read at most once a tick and only when something
    // shows it, to every open playlist document's first view and to the
    // open hardware-configuration sheet (ui/ports/HardwareSheetClock.h).
    void OnPlaylistClock();
    int32_t GetPlaylistClockInterval() const;
    // "&Global GPIs" (ID_GLOBAL_GPIS): the GPIO manager's settings read again, its
    // dialog, and on OK the current scene checked and the settings stored
    // (ui/ports/GlobalGpis.h). 0 when closed with OK, 1 otherwise (also
    // without the GPIO subsystem).
    int32_t RunGlobalGPIDialog();
    // The conditional-transition dialog's place (ui/ports/ConditionalTransitions.h):
    // its normal position kept on a monitor, stored shown as "Conditional
    // Transition"; false without the dialog. Command ID_NETWORK_SETTINGS runs the network
    // settings (ui/ports/NetworkTransitionSettings.h).
    bool SaveConditionalTransitionLayout();
    // The control panel's dialogs (ui/ports/ControlPanelDialogs.h): the
    // video-capture dialog stored shown, the squeeze quick keys shown or
    // hidden as they are; false without the dialog.
    bool SaveVideoCaptureLayout();
    bool SaveSqueezeQuickKeysLayout();
    // Their places from their records for the device to apply: the dialog's
    // rectangle (empty while the program runs under automation), replaced by
    // a valid record (a resizable dialog takes its rectangle, another keeps
    // its size at its top-left); the squeeze quick keys are shown or hidden
    // as stored. False without the dialog.
    bool GetVideoCaptureRect(orvia::ui::LayoutRect* rect);
    bool PlaceSqueezeQuickKeys(orvia::ui::LayoutRect* rect);
    // The clip-file view (ui/ports/ClipFileWindows.h): its record deleted
    // and written afresh; placed by a record that passes the placement
    // test, else at the main frame's right edge less 202, top 106, always
    // 196 x 570 (a top above the area taken down to 0). False without it.
    bool SaveClipFileLayout();
    bool RestoreClipFileLayout(orvia::ui::LayoutRect* placed = nullptr);
    // The interactive-TV event views (ui/ports/ItvEventWindows.h): each
    // stored as "ITV Event" (the last wins); one placed by that record,
    // else at the right of the child-window area. False without views.
    bool SaveITVEventLayouts();
    bool PlaceITVEvent(QMdiSubWindow* frame, orvia::ui::LayoutRect* placed = nullptr);
    // The template-update view (ui/ports/TemplateUpdateWindow.h) placed by
    // its record, else at 562, 153 to 756, 679 of the main frame.
    bool PlaceTemplateUpdate(orvia::ui::LayoutRect* placed = nullptr);
    // The multi-effect control dialog (ui/ports/MultiFxControl.h): stored
    // shown; restored at the stored top-left, else 800, 150, its size kept.
    bool SaveMultiFXLayout();
    bool RestoreMultiFXLayout(orvia::ui::LayoutRect* placed = nullptr);
    // Window > "MultiFX Control": the dialog shown and brought forward.
    void OnMultiFxControl();
    void UpdateMultiFxControl(orvia::cmd::CommandState& state) const;

    QToolBar* GetToolBar(uint32_t id) const;
    // The font bar (null without its subsystem).
    QToolBar* GetFontBar() const { return m_fontBar; }
    // The font names of the font bar's font box, in list order (none without a font bar).
    QStringList FontBarNames() const;

    // ---- the Config menu (MainFrameWndConfigure.cpp) ----
    struct ConfigMenuItem
    {
        QString text;         // with its "&" marks
        uint32_t command = 0; // 0 for a separator
    };
    // The items of the menu bar's Config menu, in order; false without the
    // menu bar or the menu.
    bool ConfigMenuItems(std::vector<ConfigMenuItem>* items) const;
    // Runs a command the Config menu holds, the window made topmost first
    // (it stays so): the preferences and the hardware configuration give
    // their own results, the remote interface, the safe title and the global GPIs 0 when
    // their dialog closed with OK and 1 otherwise, the default effects 0 once
    // handed to the canvas view (E_POINTER without one). E_INVALIDARG for any
    // other command.
    int32_t RunConfigureCommand(uint32_t command);
    // "L&oad User Profile..." (ID_LOAD_USER_PROFILE): the file dialog "Load Configuration
    // From:"; the chosen profile is loaded (CMainFrame::LoadUserProfile)
    // and "Orvia.Open \"<path>\"" recorded. 0 when a file was chosen, 1
    // when cancelled.
    int32_t OnLoadConfiguration();
    // The close's exit status ("Exit" of section "OrviaStatus"): the
    // settings saved, the frame closed, the refused-close check passed,
    // the close done.
    static constexpr int32_t kExitSettingsSaved = 4;
    static constexpr int32_t kExitFrameClosed = 10;
    static constexpr int32_t kExitCloseChecked = 5;
    static constexpr int32_t kExitCloseDone = 9;
    // "Save User Pro&file..." (ID_SAVE_USER_PROFILE): "Store Configuration To:", then
    // CMainFrame::OnStoreConfig. 0 when a file was chosen, 1 when cancelled.
    int32_t OnStoreConfiguration();
    // The profile dialogs' filters, in the order they list them.
    static QStringList ProfileFileFilters();
    // Answers the profile file dialogs in place of the operator (tests,
    // automation): given the dialog as it opens, true accepts the file it
    // then has selected.
    void SetProfileFileAnswer(std::function<bool(QFileDialog&)> answer) { m_profileFileAnswer = std::move(answer); }
    // One of the window's file selection dialogs is open: a close waits.
    bool IsFileDialogOpen() const { return m_fileDialogOpen; }
    // IProfileWindow
    void SaveLayoutsForSettings() override;
    void SaveWindowsForProfile() override;
    void ReloadWindowsFromProfile() override;
    // The screen points at the lower left of the "Pelmar Tools" buttons
    // "Erase" (ID_ERASE) and "Change background" (ID_CHANGE_BACKGROUND), where their pop-up
    // menus open; false while the button is not shown.
    bool GetEraseButtonPoint(QPoint* point) const;
    bool GetBackgroundButtonPoint(QPoint* point) const;
    // Docks `bar` just under `reference`, on the side the reference is docked
    // at: in the top and bottom areas on a row of its own right after the
    // reference's row (the rows below move down), in the left and right ones
    // after the reference in its column. `offset` lowers the point under the
    // reference further; the area's rows place the bar at the start of the
    // row that point falls in. Nothing for a missing bar.
    void DockControlBarBelow(QToolBar* bar, QToolBar* reference, int32_t offset);

    // ---- shortcut keys and load progress ----
    // The window's shortcut table and the key routing that runs it (made at
    // creation with the built-in table; the application's shortcut manager
    // rebuilds it).
    orvia::ui::CFrameAccelerators* GetAccelerators() const { return m_accelerators.get(); }
    // The status bar's progress of long loads (null before creation).
    CStatusBarLoadProgress* GetLoadProgress() const { return m_loadProgress.get(); }
    // The frame buffers' preloads on the status bar.
    CStatusBarPreload* GetPreloadStatusBar() const { return m_preloadBar.get(); }

    // ---- the address list of the HTML browse tools ----
    // A text holding "://" is kept from its scheme on; a known address is
    // only selected, a new one goes first; the 20 newest are kept. The list
    // is read from section "HTMLToolBar" at creation and stored there when
    // the frame goes.
    void AddHtmlUrl(const QString& text);
    // The active child window's HTML browser view goes to `url`
    // (ui/ports/HtmlBrowser.h); false when the child is none.
    bool NavigateHtml(const QString& url);
    // The application's HTML browser feature: the HTML browser subsystem is
    // there (ui/ports/HtmlBrowser.h).
    static bool HasHtmlBrowserFeature();
    // The save-all's part of the HTML browser views: each stores its state,
    // and their number goes to "Count" of section "HTMLViews" (nothing
    // without the HTML browser subsystem).
    void SaveHtmlViewCount();
    QStringList GetHtmlUrls() const;

    // The text engine's process-wide switches from the preferences: "DISABLE
    // CG UNDO", "UNICODE ONLY", "RTL MODE" and "EXTERNAL IME" (the last two
    // only when present).
    static void ApplyEngineSwitches();

protected:
    void closeEvent(QCloseEvent* event) override;
    // "Exit" of section "OrviaStatus" as the close goes.
    static void WriteExitStatus(int32_t status);
    // The floating font bar of an automated program shows with the window.
    void showEvent(QShowEvent* event) override;
    // Enter in the address box of the HTML browse tools.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The status event and log line of a text about to show in `pane`.
    void AnnounceStatusText(int pane, const QString& text, int32_t color);
    void CreateMenuBar();
    void LoadSqueezeLibrary();
    bool CreateStatusBar();
    bool CreateToolBars();
    void AddFlipbookToMediaButton(QAction& media);
    // The colour picker, the conditional-transition dialog and the hot-spot
    // dialog, made by their subsystems (ui/ports/FrameDialogs.h,
    // ConditionalTransitions.h); false when an installed one cannot make its
    // dialog.
    bool CreateFrameDialogs();
    // While the timeline window is the active child, its view takes Copy,
    // Paste, Delete and its key commands first, and the active keyframe
    // graph its copy commands (MainFrameWndTimeline.cpp); false when neither
    // took the command.
    bool OfferTimelineCommand(uint32_t command);
    bool TimelineCommandState(uint32_t command, bool& enabled) const;
    // The same for the properties window's Cut, Copy and Paste
    // (MainFrameWndPropertySheet.cpp).
    bool OfferPropertySheetCommand(uint32_t command);
    bool PropertySheetCommandState(uint32_t command, bool& enabled) const;
    // The font bar, made by its subsystem (ui/ports/FontBar.h); false when
    // it is installed and cannot make the bar.
    bool CreateFontBar();
    QToolBar* MakeToolBar(uint32_t id, const QString& title, const std::vector<int>& commands);
    void ApplyPlayoutModeUi();
    // In play-out mode the scene graph lists only the nodes with the playout flag.
    void RebuildSceneGraphForPlayoutMode();
    void ApplyPlayoutButton();
    void ApplyGridToView();
    orvia::ui::LayoutRect ScreenRect(const QWidget* widget) const;
    void ShowPostedText();
    void LoadHtmlUrls();
    orvia::ui::LayoutRect DefaultSceneWindowPlace(orvia::ui::SceneWindowKind kind) const;
    orvia::ui::LayoutRect ScreenToClient(const orvia::ui::LayoutRect& rect) const;
    bool SaveDialogLayout(QWidget* dialog, const QString& name, int32_t visible);
    bool PlaceDialog(QWidget* dialog, const QString& name, orvia::ui::LayoutRect* rect, int32_t* visible);
    void StoreHtmlUrls() const;
    // The update table's handlers (MainFrameWndUpdate.cpp).
    void UpdateClockTimer(orvia::cmd::CommandState& state) const;
    void UpdatePlaylistCommands(orvia::cmd::CommandState& state) const;
    void UpdateDocumentInfo(orvia::cmd::CommandState& state) const;
    void UpdateConfigureHardware(orvia::cmd::CommandState& state) const;
    void UpdateItvEventWindow(orvia::cmd::CommandState& state) const;
    void UpdateGlobalKeyframesState(orvia::cmd::CommandState& state) const;
    void UpdateSelectionGuides(orvia::cmd::CommandState& state) const;
    void UpdateMacroDisplay(uint32_t command, orvia::cmd::CommandState& state) const;
    void UpdateHtmlBrowserWindow(orvia::cmd::CommandState& state) const;
    void UpdateHtmlViewCommand(uint32_t command, orvia::cmd::CommandState& state) const;
    void UpdateBrowserBarCommand(uint32_t command, orvia::cmd::CommandState& state) const;
    // The rules editor's item: there with the editor only.
    void UpdateConditionalTransitions(orvia::cmd::CommandState& state) const;
    // The transition picker's and fallback's items: there with the timeline's
    // dialogs only, enabled while the canvas has a scene.
    void UpdateTransitionDialogs(orvia::cmd::CommandState& state) const;

    orvia::CMainFrame& m_frame;
    COrviaStatusBar* m_statusBar = nullptr;
    std::unique_ptr<orvia::ui::CFrameAccelerators> m_accelerators;
    std::unique_ptr<CStatusBarLoadProgress> m_loadProgress;
    std::unique_ptr<CStatusBarPreload> m_preloadBar;
    std::unique_ptr<orvia::ui::CPluginEventFallback> m_pluginEvents;
    CMsgStatusDlgBar* m_messageStatus = nullptr;
    QMessageBox* m_errorWindow = nullptr;
    CMDIClientWnd* m_mdiClient = nullptr;
    CMainMenuBar* m_menuBar = nullptr;
    CMfcglView* m_canvasView = nullptr;
    QMdiSubWindow* m_canvasFrame = nullptr;
    QPointer<QMdiSubWindow> m_propertySheetFrame;
    QPointer<orvia::ui::CWideFindReplace> m_findReplace; // the dialog deletes itself
    CChildFrame* m_childFrame = nullptr;
    CCanvasFrameLock* m_canvasLock = nullptr; // owned by the canvas frame
    int32_t m_moreInfoCount = 0;
    std::vector<QToolBar*> m_toolBars;
    QComboBox* m_urlBox = nullptr;
    std::vector<QString> m_lastSaved;
    bool m_windowLayoutReset = false;
    std::vector<uint32_t> m_forwarded;
    ApplicationCommands m_applicationCommands;
    std::function<void()> m_applyPlayoutMenus;
    orvia::ui::CPlayoutMenus m_playoutMenus;
    // The tools and alignment bars' visibility when play-out mode was entered.
    bool m_toolsBarWasShown = false;
    bool m_alignmentBarWasShown = false;
    CVLWaitMsgDlg* m_waitPrompt = nullptr;
    int32_t m_gridHorizontal = 20;
    int32_t m_gridVertical = 20;
    bool m_gridHorizontalOn = false;
    bool m_gridVerticalOn = false;
    orvia::ui::LayoutRect m_safeTitle;
    QString m_versionText;
    QString m_positionText;
    int32_t m_cgMode = 0;
    int32_t m_objectMode = 1;
    int32_t m_currentTool = 0;
    int32_t m_selectedTool = 0;
    int32_t m_statusEvents = 0;
    bool m_playoutMode = false;
    bool m_inIdleUpdate = false;
    bool m_automated = false;
    bool m_forwardingLanguage = false;
    bool m_closing = false;   // the close is asking its questions
    bool m_closeDone = false; // the close went through: the window goes
    bool m_fullScreen = false;
    bool m_insertMode = true;
    bool m_profileLoading = false;
    bool m_fileDialogOpen = false;
    std::function<bool(QFileDialog&)> m_profileFileAnswer;
    bool m_squeezeLibraryLoaded = false;
    QTimer* m_playlistClock = nullptr;
    QToolBar* m_fontBar = nullptr; // made by the font bar's subsystem

    std::mutex m_postedLock; // guards m_postedText and m_postPending
    QString m_postedText;
    bool m_postPending = false;
    std::atomic<int32_t> m_postsQueued{0};
};
