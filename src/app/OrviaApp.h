#pragma once

// COrviaApp: the application object. InitInstance brings the whole system up
// in a fixed order (each step in OrviaAppStartup.cpp names what it does), Run
// runs the user-interface thread's loop, ExitInstance takes the system down
// in order and, as its last own step, records the clean exit ("Exit" = 1 in
// section "OrviaStatus").
//
// Headless (--headless, or no display) the same object runs on Qt's
// offscreen platform: no window is shown, prompts are answered unattended
// and logged, the splash texts go to the log and the standard output.
// SIGINT or SIGTERM ends the program, with or without a display, within
// two seconds whatever the user-interface thread is doing (CShutdownSignals,
// from the start of InitInstance to the end of ExitInstance).
//
// Steps of subsystems that are not built yet call PendingSubsystem, which
// logs one line and does nothing.
//
// The application publishes itself as a service (Service<COrviaApp>()) for
// the crash handler's clean-up and for code that needs the canvas document.

#include "app/CommandLine.h"
#include "app/FileKinds.h"
#include "app/InstanceLock.h"
#include "app/MetadataLibrary.h"
#include "app/OrviaDocManager.h"
#include "app/PrinterSetup.h"
#include "app/SceneWindowFrames.h"
#include "app/ShutdownSignals.h"
#include "app/SplashStatus.h"
#include "app/WindowCommands.h"
#include "app/WindowTable.h"
#include "output/playout/TransportMgr.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/threads/StopRequest.h"
#include "views/scenes/SceneGraphRefresher.h"
#include "views/ports/GraphEaseOptions.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CAccelMapDlg;
class CSurfacePropPage;
class CPlayoutPages;
class CCurrentOutputAlignment;
class CShellOpenBus;
class CGlyphPageStore;
class CAddEventDialogService;
class CHardwareConfigurationSheet;
class CEffectsBoardDialogs;
class CObjectEffectFactory;
class CTextEffectMaker;
class CPlaybackEventCodec;
class CCanvasBulletParts;
class CAcceleratorManager;
class CCrashHandler;
class CLogger;
class CCurrentTime;
class CMainFrameWnd;
class CMfcglView;
class CQtInputState;
class QMdiSubWindow;
class QWidget;
class CTimelineDoc;
class CTransformEventsFactory;
class CDdeDocumentCommands;
class CTimedEventMapFactory;
class COffscreenFontSample;

namespace orvia {
class CDisplaySetup;
class CEditingWindows;
class CProfileLayoutRestorer;
class CLegacyMessageTranslatorAdapter;
namespace legacy {
class CVnxFontSet;
}
namespace ui {
class CLegacyExchange;
}
class CGpiServices;
class CExternalLibrarySet;
class CExternalStreamingInputs;
class CUnattendedDialogs;
class CPlaybackEventServices;
class CDataTargetUpdateQueue;
class CDataObjectAutomation;
class CAlarmSoundPlayer;
class CCutEffectFactory;
class CImageEffectMaker;
class CModelFileImport;
class CMovieServices;
class CMovieLayerSlots;
class CCharacterMovieSource;
class CAutomationRootHost;
class CCanvasTimelineControl;
namespace assetbrowser {
class CAssetBrowserDatabase;
class CBrowserDataSourceList;
class CDataSourceSelectionRunner;
class CDbLinkDialogRunner;
class CVaranoxFontSlots;
class CBrowserWindowList;
class CQueltaReady;
}
namespace assetdb {
class CDragRecordTokens;
}
namespace automation {
class CAutomationServer;
}
namespace playlist {
class CPlaylistDocTemplate;
}
namespace plugins {
class CPluginExObjManager;
class CPluginObjectPicker;
class CPluginPropPageMaker;
class CPluginObjectTextureLayers;
class CHTMLBrowserTemplate;
class CPluginHost;
class CPluginHostOutputs;
class CPluginClipDeviceList;
class CRegisteredObjectManager;
class CCustomObjectEvents;
class CCustomProperties;
}
class CCharacterTextureLayers;
class CTemplateFboRenderer;
class CMeshTextureLayers;
class CAutomatedClientWatch;
class CParameterLibrary;
class CAutomationRunMode;
class CCanvasDocumentOwner;
class CSpacingAreaMemory;
class CCanvasOutputs;
class CCanvasViewPort;
class CTemplateCanvasView;
class CDocumentDialogs;
class CRowTabDialogs;
namespace ui {
class CKeyframeDialogService;
class IRendererHardware;
class IStillStoreImport;
}
namespace xmltemplates {
class CTemplateUpdateWindows;
class CXmlTemplateUpdater;
}
namespace macros {
class CMacroHost;
class CSelectionFactory;
class CMacroDocTemplate;
class CMacroShotBoxWindow;
class CShotBoxMacroChoices;
}
class CXmlMovieObjects;
class CPreloadTimeDialog;
class CDocumentStreamSections;
class CFrameBufferChannelControl;
class CZarnLeBoardCtlr;
class CMainFrame;
class CMessageNumberField;
class CQtPreferencePages;
class CMetadataRuleLibrary;
class CMetadataImageLibrary;
class CMetadataNamespaceLibrary;
class COutputTextWindowHost;
class IFrameBufferManager;
class IImageHost;
class QtMonitorLayout;
class QtOutputWindowSurfaces;
class IOutputMainWindow;
class IOutputEraseStatus;
class IMainFrameStatus;
class IStringEntryDialog;
namespace views {
class IStretchCenterDialog;
class IDataObjectParameters;
class IObjectChangedPanels;
}
class OrviaGuiApplication;
class CPlaybackKeyFilter;
class CKeypadKeyFilter;
class CKeyRouter;
class CClockTimerControl;
class CClockTimerPageLink;
class CMessageKindReaders;
class CSdBoardTools;
class CClipPanelAdapter;
class CRecordTargetOwners;
namespace ui {
struct AboutSources;
class CPelmarInitRichEdit;
class CTextEditPropPage;
class CPropertyBars;
class CAssetFileChooser;
class CCustomColourSets;
class CFileDialogMemory;
class CDataSourceSetup;
class CDefaultEffectsEditor;
class CTextEffectsEditor;
class CMoviePropertiesEditor;
class CTallMovieWarningDialog;
class CMainFrameWarningBoxes;
class CSplineEditor;
class CSpellingLibrary;
class CCanvasSpellCheck;
}
class CClockTimerKeyFilter;
class CMacroHotKeyFilter;
class CTransitionHotKeyFilter;
namespace devices {
class CClipDeviceSet;
}
class QtImageClipboard;
class QtSceneClipboard;
class RemoteControlHost;
class CRemoteTemplateFieldReport;
class SceneSettingCatalogue;
class SurfaceTexturePoolService;
namespace ui {
class CFontDlgBarMaker;
class CColorPickerDialogs;
class CConditionalTransitionWindows;
class CInterfaceLock;
class CKeyboardLockLights;
class CMessageBoxPresenter;
class CTouchRouter;
} // namespace ui
namespace touch {
class CTouchLibraries;
class IMonitorPower;
class CHotSpotDialogs;
} // namespace touch
} // namespace orvia

class COrviaApp
{
public:
    // The exit code of a loop that a structured exception ended.
    static constexpr int kStructuredFaultExit = 666;

    COrviaApp(int& argc, char** argv);
    ~COrviaApp();
    COrviaApp(const COrviaApp&) = delete;
    COrviaApp& operator=(const COrviaApp&) = delete;

    // True when the system is up; false ends the process (ExitInstance still runs).
    bool InitInstance();
    // The user-interface thread's loop until it quits (or a signal ends it headless).
    int Run();
    // The shutdown sequence; the exit code.
    int ExitInstance();
    // The exit code when InitInstance answered false: 0 after a registration
    // switch acted successfully, 1 otherwise.
    int StartupExitCode() const { return m_startupExitCode; }

    // Runs `loop`; a structured exception (CSeException) that escapes it is
    // reported through the crash handler and answered with 666.
    static int RunGuarded(const std::function<int()>& loop);
    // The crash handler's clean-up before it ends the process.
    static void EmergencyCleanup();

    // Every message box of the application: topmost, broadcast as a status
    // event, logged on "MessageBox" with its answer; the answer.
    int DoMessageBox(const QString& prompt, uint32_t type, uint32_t helpId = 0);
    // The modal-dialog suppressor: while it is on, every prompt is answered
    // unattended and its text goes to the status bar ("Prompt suppressed: ").
    // Answers whether it is on now.
    bool EnableModalSuppressor(bool on);
    // The "Toggle Suppression of Modal Dialogs" command (checked while on).
    void OnToggleModalSuppressor() { EnableModalSuppressor(!IsModalSuppressorOn()); }
    static bool IsModalSuppressorOn();
    // ---- the logging switch (OrviaAppLogging.cpp) ----
    // "Toggle Event Logging" (the Config menu, checked while logging is on;
    // also "ENABLE LOGGING" at start-up and the automation root's toggle).
    // Switched on, it logs "Logger Initialized - Orvia Pro <version>
    // <comments> for <model>" (the model named once for the run), shows
    // "Logging to <file>" on the splash or in the main window's message pane
    // and logs the system's version; a log that cannot start shows "Cannot
    // enable logger!" with the reason and stays off.
    void ToggleLogging();
    // The colour (COLORREF) of the texts of prompts the suppressor answered.
    static constexpr int32_t kSuppressedPromptColor = 0x0000E1;
    // Each idle pass of the loop (see OrviaGuiApplication): the remote
    // interface's play progress first.
    void OnIdle();

    // ---- opening documents by name (OrviaAppOpen.cpp) ----
    // What an open by name gave: a document, a file handled without one
    // (reported only for unattended opens: start-up, macros, automation), or
    // nothing (failure, or an interactive open handled without a document).
    enum class OpenResult { Nothing, Document, Handled };
    // Every open by name ends here: the file goes to the part that owns its
    // kind (FileKinds.h). `quiet` suppresses the warnings of a message open.
    OpenResult OpenDocumentFileW(const QString& path, bool quiet);
    OpenResult OpenFileByType(const QString& path, bool quiet);
    // The start-up file open runs, a macro is executing, the program runs
    // for automation, or the main frame's automation-open flag is set (an
    // open or read an automation client asked for runs).
    bool IsUnattendedOpen() const;
    // File Open (ID_FILE_OPEN): the file chosen in the open dialog, opened by name.
    // The recent-file entries (ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST, newest first).
    void OnFileOpen();
    // Help > About: the About box, run modally.
    void OnAppAbout();
    // What the About box shows and lists.
    orvia::ui::AboutSources AboutBoxSources() const;
    // Opens the entry by name; an entry that does not open leaves the list.
    // Always handled (an id past the list's end is logged).
    bool OnOpenRecentFile(uint32_t command);
    // The recent-file list of `maxRecentFiles` entries, read from the
    // settings (start-up).
    void LoadStdProfileSettings(int maxRecentFiles);
    COrviaDocManager& DocManager() { return m_docManager; }

    // ---- the application's commands (window kinds, basic windows, shortcuts) ----
    // The application's command table (OrviaAppWindows.cpp); the window
    // kinds' commands come after it (CWindowCommands).
    using CommandMap = orvia::cmd::CommandMap<COrviaApp>;
    static std::span<const CommandMap::CommandRow> CommandRows();
    // Whether the application or its window kinds take `command`.
    static bool HandlesCommand(uint32_t command);
    // False when the command is not the application's.
    bool OnCommand(uint32_t command);
    // The update handler's answer; none for a command without one.
    std::optional<orvia::CommandUpdate> OnUpdateCommand(uint32_t command);
    orvia::CPluginMenuCommands& PluginMenuCommands() { return m_pluginMenuCommands; }

    // ---- shortcut keys (OrviaAppShortcuts.cpp) ----
    // "Setup Shortcut Keys" (ID_SHORTCUT_KEYS): the shortcut editor on a copy of the
    // application's shortcut manager; after OK the copy replaces it, the
    // main window's shortcut table is rebuilt from it and the user's keys
    // are stored. `answer` plays the operator (edits the dialog and gives
    // its result); without it the dialog runs modally, or, with prompts
    // suppressed, is not shown. True when the edit was applied.
    bool OnShortcutKeys(const std::function<int(CAccelMapDlg&)>& answer = {});
    // Adds a built-in (locked) shortcut to the manager and the window's table.
    bool AddAccelerator(uint16_t key, uint8_t modifiers, uint16_t command, const QString& text);
    CAcceleratorManager& Accelerators() { return *m_accelerators; }
    // The application's shortcut table: the main window's (empty without one).
    std::vector<orvia::AcceleratorEntry> GetAcceleratorTable() const;
    // A key-down, system key-down or system character message that the table
    // maps to a digit command (ID_FONT_KEY_FIRST to ID_FONT_KEY_LAST: index from ID_FONT_KEY_FIRST, kind 0;
    // ID_SHIFT_FONT_KEY_FIRST to ID_SHIFT_FONT_KEY_LAST: index from ID_SHIFT_FONT_KEY_FIRST, kind 1); never without the
    // main window.
    bool TranslateDigitAccelerator(const orvia::KeyMessage& message, int32_t* index, int32_t* kind) const;
    // A key-down or system key-down message that is one of the table's
    // shortcuts, with its command.
    bool IsAppAccelerator(const orvia::KeyMessage& message, uint32_t* command) const;
    // The settings key below the program's key that holds the user's shortcuts.
    static const QString kShortcutKeysKey;

    // ---- diagnosis and touch (OrviaAppServices.cpp) ----
    // Writes the process-heap report into the user's runtime folder (the
    // program folder when there is none) and answers the file's name; each
    // report takes the next number.
    std::string ReportProcessHeaps();
    // The same for the resource-count report (its open handles).
    std::string ReportProcessHandles();
    // Touch screens act on lift-off (on) or touch-down (off): stored as
    // "OnLiftoff" and "OnTouchdown" in section "Preferences" and handed to
    // the canvas view's touch routing.
    void SetTouchLiftoff(bool on);
    // The touch subsystem: its hot-spot services, overlay layers and sensor
    // families, started early in start-up and ended at exit (the object
    // itself goes after the canvas document, whose transformations hold
    // hot spots and whose outputs hold layers).
    void InitializeTouchLibraries();
    void ShutdownTouchLibraries();
    // The hot-spot dialog's services (made hidden by the main window's
    // creation, shown by the message page), installed before the main
    // window is made and removed with it.
    void InstallHotSpotDialogs(bool on);
    orvia::touch::CTouchLibraries* GetTouchLibraries() const { return m_touchLibraries.get(); }
    // The canvas view's touches (null without a canvas view).
    orvia::ui::CTouchRouter* GetTouchRouter() const { return m_touch.get(); }
    // The main frame's look at key presses (the keypad's Enter reads the current number).
    orvia::CKeypadKeyFilter* GetKeypadFilter() const { return m_keypadFilter.get(); }
    orvia::CKeyRouter* GetKeyRouter() const { return m_keyRouter.get(); }
    // "Reset the keyboard" (ID_RESET_KEYBOARD, OrviaAppKeyboard.cpp): the keys held
    // down are released (on an X display also the server's, and NumLock is
    // switched on), listed in "ZarnKBLog.txt" of the program folder;
    // "Keyboard reset successful, %d keys released" in the status bar. The
    // number released.
    int32_t OnResetKeyboard();
    // The warning boxes of the main frame (the main window's dialogs).
    orvia::ui::CMainFrameWarningBoxes* GetWarningBoxes() const { return m_warningBoxes.get(); }
    // The metadata browser library ("liborvia-metadata.so" in the program
    // folder): loaded again for each new canvas, unloaded at exit; its
    // wrappers answer -1024 while it is missing.
    void LoadMetadataBrowser();
    void UnloadMetadataLibrary() { m_metadata.Unload(); }
    // The general dialogs other parts open: the one-line text entry and the
    // canvas view's stretch-or-centre popup, over `parent` (the main
    // window); withdrawn (null) before the main window goes.
    void InstallGeneralDialogs(QWidget* parent);
    // The canvas document's font tools: the main window's font bar (none: null).
    void InstallFontTools(CMainFrameWnd* window);
    // The template field collections' report of external-update fields,
    // over the remote interface's X command; withdrawn (null) before the
    // remote interface stops.
    void InstallTemplateFieldReport(orvia::RemoteControlHost* remote);
    orvia::CMetadataLibrary& Metadata() { return m_metadata; }
    // The properties window's surface page as the program's surface page
    // (canvas picks choose its surface) and the attribute undo's current
    // surface; null withdraws both before the page goes.
    void InstallSurfacePage(CSurfacePropPage* page);

    // ---- the automation client and the canvas document's close (OrviaAppClose.cpp) ----
    // The controlling program names its window or its process; the program
    // closes when that goes away. True when a process watch started.
    void SetAutomatedClientHwnd(uint64_t window);
    bool SetAutomatedClientProcess(int32_t pid);
    // True once the watched client went away and the program is closing for it.
    bool IsExitingForClient() const { return m_exitingForClient; }
    // The automation server's Shutdown: the program is no longer hidden and
    // its main window closes as the operator's close does, after the reply.
    void OnServerShutdown();
    // No automation client holds an object: a program the bus started for
    // its clients closes so, unless the operator has taken it over (its main
    // window shows).
    void OnLastAutomationObjectReleased();
    // Started by the session bus for a client (its activation file).
    bool IsStartedByBus() const { return m_startedByBus; }
    orvia::CAutomatedClientWatch* GetClientWatch() const { return m_clientWatch.get(); }

    // ---- state ----
    CTimelineDoc* GetTimelineDoc() const { return m_document.get(); }
    // The canvas's current frame shared by every time view.
    CCurrentTime& GetCurrentTime() { return *m_currentTime; }
    const std::vector<orvia::CWindowTableEntry>& GetWindowTable() const { return m_windowTable; }
    // The window of the window table named `caption` brought forward
    // (FrameActivation.h); false when it is not found or hidden.
    bool ActivateFrameByCaption(const QString& caption);
    // The printer set-up the print commands start from.
    const orvia::CPrinterSetup& GetPrinterSetup() const { return m_printerSetup; }
    const orvia::SplashStatus& Splash() const { return m_splash; }
    const orvia::CommandLine& GetCommandLine() const { return m_commandLine; }
    bool IsHeadless() const { return m_headless; }
    // The main frame (with or without its window) and its window (null
    // headless; hidden, never shown, for automation) with the canvas view.
    orvia::CMainFrame* GetMainFrame() const { return m_frameCore.get(); }
    // The remote-control interface; null until it starts and after it stops.
    orvia::RemoteControlHost* GetRemoteControl() const { return m_remote.get(); }
    CMainFrameWnd* GetMainWindow() const { return m_mainFrame.get(); }
    CMfcglView* GetCanvasView() const { return m_canvasView; }
    // The canvas frame's message-number bar; null without the canvas frame.
    orvia::CMessageNumberField* GetMessageNumberField() const { return m_messageNumberField.get(); }
    // The message boxes of the main window (null headless).
    orvia::ui::CMessageBoxPresenter* GetMessageBoxes() const { return m_messageBoxes.get(); }
    // The properties window's child frame (null until it is made).
    QMdiSubWindow* GetPropertiesFrame() const { return m_propertiesFrame; }
    // The timeline window (Window > Show or hide timeline); null until made.
    QMdiSubWindow* GetTimelineFrame() const { return m_timelineFrame; }
    // The "Scene Graph" and "Scene Tree" windows (Window menu); null until made.
    QMdiSubWindow* GetSceneGraphFrame() const { return m_sceneGraphFrame; }
    QMdiSubWindow* GetSceneTreeFrame() const { return m_sceneTreeFrame; }
    // The keyframe graph window (Window > Key Frame); null until made.
    QMdiSubWindow* GetKeyframeGraphFrame() const { return m_keyframeGraphFrame; }
    // The "Template Update" window's opener (Alt+T); null without a main window.
    orvia::xmltemplates::CTemplateUpdateWindows* GetTemplateUpdates() const { return m_templateUpdates.get(); }
    bool IsAutomated() const { return m_automated; }
    // The version text ("Server Version ..." for an automation client) and
    // the build's comment text (their numbers: automation::ParseVersionNumbers).
    void GetVersionString(QString* version, QString* comments) const;
    bool IsUiHidden() const { return m_uiHidden; }
    bool IsFreshProfile() const { return m_freshProfile; }
    const std::string& ProgramFolder() const { return m_programFolder; }
    // True when the product key existed before and has more than two subkeys.
    static bool HasUserSettings();

private:
    // The folder diagnostic reports go to: the user's runtime folder, else
    // the program folder (logged with the `report` kind).
    std::string ReportFolder(const char* report) const;
    // Start-up steps, in order (OrviaAppStartup.cpp).
    void StartFramework();
    void ReadCommandLineMode();
    void ApplyProcessPriority();
    void FindProgramFolder();
    void StartLogging();
    int HandleRegistrationSwitches();
    void DecideAutomation();
    bool CheckOtherInstance();
    // The automation classes registered at start-up and revoked at shutdown.
    void RegisterClassObjects();
    void RevokeClassObjects();
    void OpenSplash();
    void StartPlatformServices();
    void ReadLockSetting();
    void RegisterKinds();
    void StartMainFrame();
    void StartPlugins();
    void RegisterBrowserDataSource();
    // The browser windows: made and restored at start-up, closed before
    // the canvas goes (OrviaAppBrowsers.cpp).
    void StartBrowserWindows();
    void StopBrowserWindows();
    void LoadPlugins();
    void SearchPlugins();
    void StartObjectLibraries();
    void StartHtmlViews();
    // The playlist document type, in the main window's child area.
    void StartPlaylists();
    void ReleasePlaylists();
    void ReleasePlugins();
    // Stops the clip devices and withdraws their service.
    void ShutdownClipDevices();
    void StopOutputsBeforePlugins();
    // The printer set-up's default orientation becomes landscape when a
    // default printer is named (logged either way).
    void SetLandscapeDefault();
    void RestoreWindows();
    void StartMacrosAndDevices();
    // The macros (OrviaAppMacros.cpp): the macro state and its services
    // early, the script engine at the macro step once the main window and
    // the automation classes exist, both gone at shutdown.
    void EnableMacroEngine();
    void StartMacroEngine();
    void StopMacros();
    // The macro documents, the shot box and the start-up macro files.
    void StartMacroDocuments();
    void CreateCanvas();
    void StartFrameBuffers();
    // The device libraries of "Plugins" and their live inputs as the
    // outputs' texture sources (OrviaAppDeviceLibraries.cpp): the library
    // set before the canvas (its board count searches them), the inputs
    // before the board search, both let go after the canvas.
    void StartDeviceLibraries();
    void StartStreamingInputs();
    void ReleaseStreamingInputs();
    void ReleaseDeviceLibraries();
    // The older SD boards' tools panel and its services, after the board search.
    void StartBoardTools();
    // The SD board controller, when the board search found SD-board outputs.
    void StartSdBoardController();
    void ReleaseBoardTools();
    void ShowMainWindow();
    void StartRemoteControl();
    void FinishWindows();
    void ReadViewAdjust();
    void StartNetworkTransitions();
    void ReportOpenGL();
    bool ProcessShellCommand();
    void ReadLateSettings();
    void SignalStartupEvent();
    bool StartOpenGL();

    // The editor's windows (OrviaAppWindows.cpp): made with a display, and
    // for an automation client whatever the display (on the offscreen
    // platform without one), where they stay hidden; a headless program
    // that serves no automation client makes none.
    bool HasWindows() const { return !m_headless || m_automated; }
    // The main window shown, unless it stays hidden for automation.
    void ShowMainWindowUnlessHidden();
    void CreateMainWindow();
    void InstallColourPicker(bool on);
    void CreateCanvasView();
    // Without a canvas view: the frame buffers' text views still join the
    // text windows' host, so that messages on air draw their text.
    void BindOutputsWithoutView();
    void ShowOpenedMessage();
    void DetachCanvasView();
    void ReleaseMainFrame();
    void ReleaseHtmlViews();
    void OnIdleWindows();
    void CreateWindowCommands();
    // The properties window of the canvas document (one at most); false
    // without the main window or a document.
    bool CreatePropertiesWindow();
    bool CreateTimelineWindow();
    // The scene windows of the canvas document (OrviaAppSceneWindows.cpp).
    bool CreateSceneGraphWindow();
    bool CreateSceneTreeWindow();
    // File Print: the scene graph, when it is the active window, is printed.
    void OnFilePrint();
    bool CreateKeyframeGraphWindow();
    void OpenSavedEditingWindows();
    // A fresh profile's first start: the scene graph, scene tree and
    // timeline open, unless the environment setting below is "0".
    void OpenFirstStartEditingWindows();
    static constexpr const char* kFirstStartWindowsSetting = "ORVIA_FIRST_START_WINDOWS";
    static bool ShowsFirstStartWindows();
    // The layout restore after a profile load and the editing windows
    // around a read, as services (OrviaAppLayoutRestore.cpp).
    void InstallLayoutRestore(bool on);
    // The new-document commands and the canvas toggle (OrviaAppNewCanvas.cpp).
    void OnFileNew();
    void OnNewCanvas();
    void OnNewStyleSheet();
    void OnNewPlaylist();
    void OnToggleCanvases();
    void RestartFindReplace();
    // Tells a window of the window table that the layout was restored.
    void SendLayoutRestored(QWidget& window);
    // The windows and the menu bar as play-out mode wants them.
    void ApplyPlayoutMenus();
    int CountWindows(orvia::WindowKind kind) const;
    void ShowWindows(orvia::WindowKind kind, bool shown);
    // Touches on the canvas view go to its outputs.
    void CreateTouchRouting();
    // Fills the shortcut manager from the main window's built-in table and
    // the user's stored keys.
    void SetUpShortcutKeys();
    // ID_TOGGLE_FRAMEBUFFER_OPTION: shows or hides the output window of the
    // canvas view's current frame buffer (its display option, option 3 on
    // and 2 off); enabled with a canvas view, checked while the option is on.
    void ToggleFrameBufferOption();
    // "Setup Shortcut Keys" from a menu or key: the dialog runs for the operator.
    void OnShortcutKeysCommand();
    // The ITV event control's window shown, or a new one opened.
    void OnItvEventWindow();
    orvia::CommandUpdate UpdateFrameBufferOption() const;

    // The canvas document as its owner closes it (OrviaAppClose.cpp).
    void InstallDocumentOwner();
    // Close (ID_FILE_CLOSE) let the document go: its windows leave it, it closes and
    // is destroyed; the program runs on without a canvas document.
    void CloseCanvasDocument();
    // The document's services withdrawn, the document closed and destroyed.
    void DestroyCanvasDocument();
    // The watched client went away (on the user-interface thread): the
    // program leaves automation and closes as its main window's close does.
    void OnClientGone();
    // The main window's ordinary close, then the loop's end (a hidden window
    // ends no loop by closing); nothing more when the close was refused.
    void CloseAsOperatorWould();
    // "Logging to <file>" where the operator sees it now.
    void ShowLogFile(CLogger& logger);

    // Shutdown steps (OrviaAppShutdown.cpp).
    // Every step that takes the system down, in order, short of the clean
    // exit's record.
    void ReleaseSystem();
    // The destructor's shutdown of a system that ExitInstance did not take
    // down (an exception out of the loop, a caller that gave up): the same
    // steps, no clean exit recorded.
    void ReleaseWithoutExit();
    void ShutdownSubsystems();
    void ReleaseCanvas();
    void RecordCleanExit();
    // Starts taking SIGINT and SIGTERM (the first step of InitInstance).
    void StartShutdownSignals();

    void InstallPromptHooks();
    // On the user-interface thread: the text of a suppressed prompt in
    // status pane 0, or in the position pane when another thread asked it.
    void ShowSuppressedPrompt(const QString& text, bool positionPane);
    // Message boxes on the main window while it exists.
    void InstallMessageBoxes();
    void InstallWarningBoxes();
    void InstallTemplateUpdates();
    void InstallKeyRouter();
    void StartShellOpenBus();
    // Open by name (OrviaAppOpen.cpp): a message file into the canvas; an
    // HTML page that mirrors a message opens the message.
    OpenResult OpenMessageByName(const QString& path, bool quiet);
    OpenResult OpenHtmlPage(const QString& path);
    // A kind another owner opens (IFileOpeners), the result by the kind's rule.
    OpenResult OpenByOwner(orvia::FileKind kind, const QString& path);
    // A COLLADA scene imported into the active canvas view.
    OpenResult ImportColladaByName(const QString& path);

    int& m_argc;
    char** m_argv;
    orvia::CommandLine m_commandLine;
    std::unique_ptr<CCrashHandler> m_crashHandler;
    // The object libraries of the "Plugins" folder: kept until every other
    // member has gone, since the objects of a scene call into them until
    // they are destroyed.
    std::unique_ptr<orvia::plugins::CPluginExObjManager> m_objectLibraries;
    // Add a 3D Primitive's picker over those libraries.
    std::unique_ptr<orvia::plugins::CPluginObjectPicker> m_objectPicker;
    // The properties window's "3D Primitive" page.
    std::unique_ptr<orvia::plugins::CPluginPropPageMaker> m_pluginPages;
    std::unique_ptr<orvia::OrviaGuiApplication> m_qtApp;
    // The main frame: preferences, canvas standard and reads of messages,
    // with or without a display.
    std::unique_ptr<orvia::CMainFrame> m_frameCore;
    // The 2D images' view of the application (the IImageHost service).
    std::unique_ptr<orvia::IImageHost> m_imageHost;
    std::unique_ptr<orvia::CClockTimerControl> m_clockTimers;
    // The canvas view's clock/timer dialog (the properties window's page).
    std::unique_ptr<orvia::CClockTimerPageLink> m_clockTimerPage;
    // The spell checks' engine (the user dictionary's service) and the
    // canvas's Spell Check command.
    std::unique_ptr<orvia::ui::CSpellingLibrary> m_spelling;
    std::unique_ptr<orvia::ui::CCanvasSpellCheck> m_spellCheck;
    // The readers of the file kinds besides canvas messages (after the
    // clock/timer control, which reads one of them).
    std::unique_ptr<orvia::CMessageKindReaders> m_messageKinds;
    // The older SD boards' tools (squeezeback), made at hardware set-up.
    std::unique_ptr<orvia::CSdBoardTools> m_boardTools;
    // The canvas view's "Media Properties" for its movie commands.
    std::unique_ptr<orvia::ui::CMoviePropertiesEditor> m_movieProperties;
    std::unique_ptr<orvia::ui::CTallMovieWarningDialog> m_tallMovieWarning;
    // The main frame's warning boxes on the main window (IWarningDialogs).
    std::unique_ptr<orvia::ui::CMainFrameWarningBoxes> m_warningBoxes;
    std::unique_ptr<orvia::ui::CAssetFileChooser> m_assetFiles;
    // What the file dialog with preview remembers between runs, and the fill
    // buttons' two sets of custom colours.
    std::unique_ptr<orvia::ui::CFileDialogMemory> m_fileDialogMemory;
    std::unique_ptr<orvia::ui::CCustomColourSets> m_customColours;
    // "Configure Default Effects" for the canvas view, and the outputs' effect editor.
    std::unique_ptr<orvia::ui::CDefaultEffectsEditor> m_defaultEffects;
    std::unique_ptr<orvia::ui::CTextEffectsEditor> m_textEffectsDialog;
    // The spline windows' editor; only a program with windows has one.
    std::unique_ptr<orvia::ui::CSplineEditor> m_splineEditor;
    // The playout pages the canvas view keeps in step (IDockedPages).
    std::unique_ptr<CPlayoutPages> m_playoutPages;
    // The XYZ page's screen alignment through the current output.
    std::unique_ptr<CCurrentOutputAlignment> m_screenAlignment;
    // The main frame as the frame buffers' main window (the
    // IOutputMainWindow service: a loading scene list reads its messages).
    std::unique_ptr<orvia::IOutputMainWindow> m_outputLink;
    // The main frame's status of the outputs the document erases (the
    // IOutputEraseStatus service).
    std::unique_ptr<orvia::IOutputEraseStatus> m_outputStatus;
    // The main frame's status line as a message's loops write to it (the
    // IMainFrameStatus service).
    std::unique_ptr<orvia::IMainFrameStatus> m_statusLine;
    // Its window when there is a display (a face of m_frameCore).
    std::unique_ptr<CMainFrameWnd> m_mainFrame;
    CMfcglView* m_canvasView = nullptr; // owned by the main window's canvas child frame
    QMdiSubWindow* m_propertiesFrame = nullptr; // owned by the main window's child-window area
    QMdiSubWindow* m_timelineFrame = nullptr;   // owned by the main window's child-window area
    QMdiSubWindow* m_keyframeGraphFrame = nullptr; // owned by the main window's child-window area
    std::unique_ptr<orvia::views::IGraphEaseOptions> m_graphEase; // the keyframe graph's ease dialog
    orvia::CSceneWindowFrames m_sceneWindows;   // the main window's ISceneWindows
    QMdiSubWindow* m_sceneGraphFrame = nullptr; // owned by the main window's child-window area
    QMdiSubWindow* m_sceneTreeFrame = nullptr;  // owned by the main window's child-window area
    // The canvas view's refresh of the scene graph (views::ISceneView).
    orvia::scenes::CSceneGraphRefresher m_sceneGraphRefresher;
    // The document's frame buffers joined to the canvas view and the text windows' host.
    std::unique_ptr<orvia::CCanvasOutputs> m_canvasOutputs;
    std::unique_ptr<orvia::CPlaybackKeyFilter> m_keyFilter;
    std::unique_ptr<orvia::CTransitionHotKeyFilter> m_hotKeyFilter;
    std::unique_ptr<orvia::CMacroHotKeyFilter> m_macroHotKeys;
    std::unique_ptr<orvia::CKeypadKeyFilter> m_keypadFilter;
    // The one application filter the keys pass first (after the two above).
    std::unique_ptr<orvia::CKeyRouter> m_keyRouter;
    // Serves the opens a second start hands over (the session bus's "Orvia.Shell").
    std::unique_ptr<CShellOpenBus> m_shellOpen;
    std::unique_ptr<orvia::CClockTimerKeyFilter> m_clockKeyFilter;
    // Cancels the modal dialogs of a program hidden for automation.
    std::unique_ptr<orvia::CUnattendedDialogs> m_unattendedDialogs;
    // Shows the prompts as message boxes while the main window exists.
    std::shared_ptr<orvia::ui::CMessageBoxPresenter> m_messageBoxes;
    // The keyboard and mouse state the document's selection and the reads
    // ask for (with windows), and the modifier keys the animation model
    // asks for (the whole run).
    std::unique_ptr<CQtInputState> m_inputState;
    // The keyboards' lock lights the status bar shows (the IKeyboardLocks service).
    std::unique_ptr<orvia::ui::CKeyboardLockLights> m_keyboardLocks;
    // The operator's choice of a data object's source (the data source dialog).
    std::unique_ptr<orvia::ui::CDataSourceSetup> m_dataSourceSetup;
    // The canvas as the ITV event and SD mix objects ask about it.
    std::unique_ptr<orvia::CCanvasTimelineControl> m_timelineControl;
    // The application's shortcut keys (made with the application).
    std::unique_ptr<CAcceleratorManager> m_accelerators;
    // Touches on the canvas view, handed to its outputs.
    std::unique_ptr<orvia::ui::CTouchRouter> m_touch;
    std::unique_ptr<orvia::touch::CTouchLibraries> m_touchLibraries;
    std::unique_ptr<orvia::touch::IMonitorPower> m_monitorPower;
    std::unique_ptr<orvia::touch::CHotSpotDialogs> m_hotSpotDialogs;
    // The bullet entries' text parts, made on the canvas while it exists.
    std::unique_ptr<CCanvasBulletParts> m_bulletParts;
    // The canvas view as the main frame's reads and plays use it.
    std::unique_ptr<orvia::CCanvasViewPort> m_canvasPort;
    // The canvas view as the 3D templates reach it, while the view exists.
    std::unique_ptr<orvia::CTemplateCanvasView> m_templateCanvasView;
    // The canvas frame's message-number bar as the document uses it.
    std::unique_ptr<orvia::CMessageNumberField> m_messageNumberField;
    // The document's dialogs on the main window.
    std::unique_ptr<orvia::CDocumentDialogs> m_documentDialogs;
    // The canvas view's row and row-tab dialogs on the main window.
    std::unique_ptr<orvia::CRowTabDialogs> m_rowTabDialogs;
    // The "Template Update" window of the canvas document (ui's ITemplateUpdateWindow).
    std::unique_ptr<orvia::xmltemplates::CTemplateUpdateWindows> m_templateUpdates;
    // XMLUpdate's job: the scene builder on the canvas document.
    std::unique_ptr<orvia::xmltemplates::CXmlTemplateUpdater> m_xmlTemplateUpdater;
    // The movie objects its descriptions make where autocreate allows.
    std::unique_ptr<orvia::CXmlMovieObjects> m_xmlMovieObjects;
    std::unique_ptr<orvia::CPreloadTimeDialog> m_preloadDialog;
    std::unique_ptr<orvia::ui::CKeyframeDialogService> m_keyframeDialogs;
    // The preference pages of "Modify preferences" on the main window.
    std::unique_ptr<orvia::CQtPreferencePages> m_preferencePages;
    // The scenes' add-transition dialog on the main window.
    std::unique_ptr<CAddEventDialogService> m_addEventDialog;
    // The "Hardware Configuration" sheet (its "Setup GPI" page) on the main window.
    std::unique_ptr<CHardwareConfigurationSheet> m_hardwareSheet;
    // The one-line text entry and the stretch-or-centre popup (OrviaAppServices.cpp).
    std::unique_ptr<orvia::IStringEntryDialog> m_stringEntry;
    std::unique_ptr<orvia::views::IStretchCenterDialog> m_stretchCenter;
    // The wide rich-edit fields' shared state, the text edit page and the
    // document commands a field hands on (OrviaAppServices.cpp).
    std::unique_ptr<orvia::ui::CPelmarInitRichEdit> m_richEditInit;
    std::unique_ptr<orvia::ui::CTextEditPropPage> m_textEditPage;
    std::unique_ptr<CDdeDocumentCommands> m_ddeCommands;
    // The canvas views' editing bars (the "2D Text Template" bar).
    std::unique_ptr<orvia::ui::CPropertyBars> m_propertyBars;
    // The font bar's maker, the main window's creation asks it for its bar.
    std::unique_ptr<orvia::ui::CFontDlgBarMaker> m_fontBars;
    // The main frame's "Color Select" dialog and its services.
    std::unique_ptr<orvia::ui::CColorPickerDialogs> m_colourPickers;
    // The main window's conditional-transition editor (ui::IConditionalTransitions).
    std::unique_ptr<orvia::ui::CConditionalTransitionWindows> m_ruleEditor;
    // The File Open dialog.
    COrviaDocManager m_docManager;
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<CCurrentTime> m_currentTime;
    std::unique_ptr<orvia::COutputTextWindowHost> m_textWindowHost;
    // The legacy character generator's exchange: the font set (the text
    // windows' legacy font table), the fetch and the message translator.
    std::unique_ptr<orvia::legacy::CVnxFontSet> m_legacyFonts;
    std::unique_ptr<orvia::ui::CLegacyExchange> m_legacyExchange;
    std::unique_ptr<orvia::CLegacyMessageTranslatorAdapter> m_legacyTranslator;
    std::unique_ptr<orvia::CTransportMgr::Factory> m_transports;
    std::unique_ptr<orvia::QtImageClipboard> m_imageClipboard;
    // The interface-lock word: docking is locked while a client drives the program.
    std::unique_ptr<orvia::ui::CInterfaceLock> m_interfaceLock;
    // The monitors a saved window placement must lie on (IMonitorLayout).
    std::unique_ptr<orvia::QtMonitorLayout> m_monitors;
    // The machine's display outputs (the display collection service).
    std::unique_ptr<orvia::CDisplaySetup> m_displays;
    // The window outputs' on-screen windows (IOutputWindowSurfaces).
    std::unique_ptr<orvia::QtOutputWindowSurfaces> m_outputWindowSurfaces;
    std::unique_ptr<orvia::CDocumentStreamSections> m_streamSections;
    // The document's output commands on the real frame-buffer manager.
    std::unique_ptr<orvia::CFrameBufferChannelControl> m_channelControl;
    // The SD boards as automation's video capture reaches them (made when
    // the board search found SD-board outputs).
    std::unique_ptr<orvia::CZarnLeBoardCtlr> m_sdBoardController;
    std::unique_ptr<orvia::QtSceneClipboard> m_sceneClipboard;
    // Gives every scene its transition manager.
    std::unique_ptr<CTransformEventsFactory> m_transformEvents;
    // Makes the object effects that primitives load and attach.
    std::unique_ptr<CObjectEffectFactory> m_objectEffects;
    // Makes the text windows' advanced text effects.
    std::unique_ptr<CTextEffectMaker> m_textEffects;
    // The frame buffers' cut effects by name (the output's factory service).
    std::unique_ptr<orvia::CCutEffectFactory> m_cutEffects;
    // The frame buffers' timed-event maps (the output's factory service).
    std::unique_ptr<CTimedEventMapFactory> m_timedEvents;
    // The 2D images' effects by kind (the images' maker service).
    std::unique_ptr<orvia::CImageEffectMaker> m_imageEffects;
    std::unique_ptr<orvia::SceneSettingCatalogue> m_sceneSettings;
    std::unique_ptr<orvia::SurfaceTexturePoolService> m_surfaceTextures;
    // The spacing area last given to an auto-spacing group.
    std::unique_ptr<orvia::CSpacingAreaMemory> m_spacingAreas;
    // The glyph pages every text window of the program shares (its windows
    // co-own it: the last of them to go ends it).
    std::shared_ptr<CGlyphPageStore> m_glyphPages;
    // Stores, reads and copies the chains of playback events of event keys.
    std::unique_ptr<CPlaybackEventCodec> m_eventChains;
    // Where playback events and GPI assignments lead in the program.
    std::unique_ptr<orvia::CPlaybackEventServices> m_playbackEvents;
    std::unique_ptr<orvia::CDataTargetUpdateQueue> m_dataTargetUpdates;
    std::unique_ptr<orvia::CDataObjectAutomation> m_dataObjects;
    // The asset browser's databases as automation reaches them.
    std::unique_ptr<orvia::assetbrowser::CAssetBrowserDatabase> m_browserDatabase;
    // The browser's data sources as the "Browser" preference page edits them.
    std::unique_ptr<orvia::assetbrowser::CBrowserDataSourceList> m_browserDataSources;
    // The database link dialog of every "DB Link" button, and the
    // data-source selection of "Select/create data&base".
    std::unique_ptr<orvia::assetbrowser::CDbLinkDialogRunner> m_dbLinkDialog;
    std::unique_ptr<orvia::assetbrowser::CDataSourceSelectionRunner> m_dataSourceSelection;
    // The legacy font slots the font keys reach, and the tokens of browser drags.
    std::unique_ptr<orvia::assetbrowser::CVaranoxFontSlots> m_legacyFontSlots;
    std::unique_ptr<orvia::assetdb::CDragRecordTokens> m_dragTokens;
    // The browser windows (OrviaAppBrowsers.cpp).
    std::unique_ptr<orvia::assetbrowser::CBrowserWindowList> m_browserWindows;
    // The font tools' sample for the browser's font-style pictures.
    std::unique_ptr<COffscreenFontSample> m_fontSampleDrawer;
    std::unique_ptr<orvia::assetbrowser::CQueltaReady> m_queltaReady;
    // The GPI manager as the outputs, pauses and clocks reach it.
    std::unique_ptr<orvia::CGpiServices> m_gpi;
    // Plays down timers' alarm sounds.
    std::unique_ptr<orvia::CAlarmSoundPlayer> m_alarmSounds;
    // The movie updates and movie defaults (installed as services).
    std::unique_ptr<orvia::CMovieServices> m_movieServices;
    std::unique_ptr<orvia::CMovieLayerSlots> m_movieLayers;
    std::unique_ptr<orvia::CCharacterMovieSource> m_characterMovies;
    // The 3D characters' texture layers that the outputs draw templates into.
    std::unique_ptr<orvia::CCharacterTextureLayers> m_characterLayers;
    // 3D templates drawn into frame-buffer objects of their own.
    std::unique_ptr<orvia::CTemplateFboRenderer> m_templateTargets;
    std::unique_ptr<orvia::CMeshTextureLayers> m_meshLayers;   // after the characters' part, which hands on to it
    // The plug-in objects' texture layers, in front of the characters' part.
    std::unique_ptr<orvia::plugins::CPluginObjectTextureLayers> m_pluginLayers;
    // The canvas view's import of 3D object files.
    std::unique_ptr<orvia::CModelFileImport> m_modelImport;
    std::unique_ptr<orvia::RemoteControlHost> m_remote;
    std::unique_ptr<orvia::CRemoteTemplateFieldReport> m_fieldReport;
    // The application as the automation root object sees it.
    std::unique_ptr<orvia::CAutomationRootHost> m_automationHost;
    // The macro state and entry points, and the canvas views' maker of
    // selection objects, while macros run.
    std::unique_ptr<orvia::macros::CMacroHost> m_macros;
    std::unique_ptr<orvia::macros::CSelectionFactory> m_selectionFactory;
    // The macro documents and the macro shot box's window, while macros run.
    std::unique_ptr<orvia::macros::CMacroDocTemplate> m_macroDocuments;
    std::unique_ptr<orvia::macros::CMacroShotBoxWindow> m_shotBoxWindow;
    std::unique_ptr<orvia::macros::CShotBoxMacroChoices> m_macroChoices;
    // The automation server on the session bus, while it runs.
    std::unique_ptr<orvia::automation::CAutomationServer> m_automationServer;
    // The application as the canvas document's owner (the IDocumentOwner service).
    std::unique_ptr<orvia::CCanvasDocumentOwner> m_documentOwner;
    // Watches the automation client's window or process.
    std::unique_ptr<orvia::CAutomatedClientWatch> m_clientWatch;
    // The data provider's parameter lists (scenes' and scripts').
    std::unique_ptr<orvia::CParameterLibrary> m_parameterLibrary;
    std::unique_ptr<orvia::views::IDataObjectParameters> m_dataObjectParameters;
    std::unique_ptr<orvia::views::IObjectChangedPanels> m_objectChangedPanels;
    // Whether a play's start gate runs for an automation client (a service).
    std::unique_ptr<orvia::CAutomationRunMode> m_runMode;
    // The plug-ins of the "Plugins" folder, loaded after the main frame exists.
    std::unique_ptr<orvia::plugins::CPluginHost> m_pluginHost;
    // The plug-ins as the output back-ends find them (IOutputPlugins).
    std::unique_ptr<orvia::plugins::CPluginHostOutputs> m_pluginOutputs;
    std::unique_ptr<orvia::plugins::CPluginClipDeviceList> m_pluginClipDevices;
    // The effects boards' advanced settings dialog (IBoardSettingsDialogs).
    std::unique_ptr<CEffectsBoardDialogs> m_boardDialogs;
    std::unique_ptr<orvia::CExternalLibrarySet> m_deviceLibraries;
    std::unique_ptr<orvia::CExternalStreamingInputs> m_streamingInputs;
    // The object classes the plug-ins register, kept until the plug-ins went.
    std::unique_ptr<orvia::plugins::CRegisteredObjectManager> m_objectClasses;
    // The custom properties the plug-ins register, kept until the plug-ins went.
    std::unique_ptr<orvia::plugins::CCustomProperties> m_customProperties;
    // The document's custom objects' events to their classes' plug-in methods.
    std::unique_ptr<orvia::plugins::CCustomObjectEvents> m_customObjectEvents;
    // The HTML document type, from the plug-ins' start until the main window goes.
    std::unique_ptr<orvia::plugins::CHTMLBrowserTemplate> m_htmlViews;
    // The playlist document type, from start-up until the main window goes.
    std::unique_ptr<orvia::playlist::CPlaylistDocTemplate> m_playlists;
    std::thread m_glWarmUp; // opens the process's EGL display while start-up goes on
    orvia::InstanceLock m_instanceLock;
    // The editing system's "AdvancedModeEvent", opened at start-up in the
    // editing-system mode so that the crash clean-up only has to set it.
    orvia::NamedEvent m_advancedModeEvent;
    orvia::SplashStatus m_splash;
    orvia::WindowShownFlags m_shown;
    std::vector<orvia::CWindowTableEntry> m_windowTable;
    std::unique_ptr<orvia::CWindowCommands> m_windowCommands;
    // The layout a loaded profile keeps, and the editing windows around a
    // read (OrviaAppLayoutRestore.cpp).
    std::unique_ptr<orvia::CProfileLayoutRestorer> m_layoutRestore;
    std::unique_ptr<orvia::CEditingWindows> m_editingWindows;
    orvia::CPluginMenuCommands m_pluginMenuCommands;
    std::string m_programFolder;
    QString m_helpFile;
    QString m_priorityText;
    int32_t m_viewAdjust = 0;
    int32_t m_heapReportCount = 0;
    int32_t m_handleReportCount = 0;
    orvia::CMetadataLibrary m_metadata;
    orvia::CPrinterSetup m_printerSetup;
    // The metadata library as the scenes reach it (after m_metadata: it
    // refers to it).
    std::unique_ptr<orvia::CMetadataRuleLibrary> m_xmpRules;
    std::unique_ptr<orvia::CMetadataNamespaceLibrary> m_metadataNamespaces;
    // The metadata library as the main frame's after-read hook reaches it.
    std::unique_ptr<orvia::CMetadataImageLibrary> m_imageMetadata;
    // The program's stop request (a service): raised by the first shutdown
    // signal, polled by long loads.
    orvia::StopRequest m_stopRequest;
    std::unique_ptr<orvia::CShutdownSignals> m_shutdownSignals;
    int m_autoFollowSingleTake = 0;
    int m_advancedVlOrdering = 0;
    int m_startupExitCode = 1;
    bool m_headless = false;
    // The software renderer's drawing threads chosen at start-up (0: none,
    // each frame drawn by the thread that draws it).
    uint32_t m_softwareRendererThreads = 0;
    bool m_editingSystemMode = false;
    bool m_freshProfile = false;
    bool m_automated = false;
    bool m_uiHidden = false;
    bool m_startedByBus = false;
    bool m_exitingForClient = false;
    // The hardware model the log's first line names, read at the first switch-on.
    QString m_systemModelName;
    bool m_basicWindowsOnly = true;
    bool m_inShellCommand = false;
    bool m_crashHandlerInstalled = false;
    bool m_mainFrameStarted = false;
    // The clip devices, made at the device search of start-up.
    std::unique_ptr<orvia::devices::CClipDeviceSet> m_clipDevices;
    std::unique_ptr<orvia::CClipPanelAdapter> m_clipPanels;
    // The record dialog's clock/timer, macro and playlist targets, chained
    // above the clip panel's; they go before it.
    std::unique_ptr<orvia::CRecordTargetOwners> m_recordTargetOwners;
    // The Zarn device as the main window's renderer hardware.
    std::unique_ptr<orvia::ui::IRendererHardware> m_rendererHardware;
    // The still store's import dialog service.
    std::unique_ptr<orvia::ui::IStillStoreImport> m_stillStoreImport;
    // How far the system's life has come.
    enum class LifeStage { Constructed, Started, ShutDown };
    LifeStage m_lifeStage = LifeStage::Constructed;
};
