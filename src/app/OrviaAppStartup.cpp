// The start-up sequence of the application object, in the order the system
// comes up. Each step is one member; the one step whose subsystem is not
// built (the style sheet's own document) calls PendingSubsystem.

#include "output/manager/FrameBufferMgr.h"
#include "ui/BarDocking.h"
#include "ui/sdboard/BlixPanel.h"
#include "output/sdboard/FrameBufferKor.h"
#include "output/sdboard/ZarnLeBoardCtlr.h"
#include "app/DisplaySetup.h"
#include "app/SdBoardCommandsAdapter.h"
#include "app/MainStatusLineAdapter.h"
#include "app/ActiveCanvasViewSizeAdapter.h"
#include "app/DataObjectAutomation.h"
#include "app/DataTargetUpdateQueue.h"
#include "devices/ClipDevicePlays.h"
#include "devices/ClipDeviceSet.h"
#include "app/ClipPanelAdapter.h"
#include "app/RecordTargetOwners.h"
#include "devices/zarn/ZarnHardware.h"
#include "ui/clipdevices/ZarnRendererHardware.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/clipserver/ClipServerStillOpener.h"
#include "ui/clipdevices/ClipFileChooserDialog.h"
#include "ui/clipdevices/StillStoreImportRunner.h"
#include "app/OrviaApp.h"

#include "app/CharacterMovies.h"
#include "app/MovieLayerSlots.h"
#include "app/EffectCanvasView.h"
#include "views/ViewCanvasPixels.h"
#include "app/MovieServices.h"
#include "app/ClockEffectSeed.h"
#include "app/SystemVideoHardware.h"
#include "output/effectsboard/VexoClipBoardObject.h"
#include "app/TemplateTextUndo.h"
#include "app/Templates3DViews.h"
#include "app/TextStyleSource3D.h"
#include "app/GpiServices.h"
#include "app/PlaybackEventServices.h"
#include "events/chain/PlaybackEventCodec.h"
#include "media/movie/EmbeddedMovieSource.h"
#include "media/decoders/grabbers/FfmpegStartup.h"

#include "app/AutomationRootFactory.h"
#include "app/AutomationRootHost.h"
#include "app/CanvasTimelineControl.h"
#include "app/CaptureCanvasHost.h"
#include "app/ElementCanvasHost.h"
#include "app/FbxImportViewHost.h"
#include "app/FbxSceneStoreAdapter.h"
#include "plugins/properties/PluginPropertyService.h"
#include "app/SceneFileOpeners.h"
#include "models3d/fbx/FbxLegacyAnimationReader.h"
#include "models3d/fbx/FbxNodeLinks.h"
#include "models3d/primitive/MeshTextureLayers.h"
#include "models3d/primitive/StandardProperties.h"
#include "app/InstalledKeyboardLayouts.h"
#include "app/MessageKindReaders.h"
#include "macros/editor/MacroDocTemplate.h"
#include "mainframe/MessageFileKind.h"
#include "app/MetadataImageLibrary.h"
#include "app/MetadataNamespaceLibrary.h"
#include "automation/appproxies/image/ImageObjectMaker.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/fonteditor/FontEditorBusClient.h"
#include "automation/root/InstalledFonts.h"
#include "automation/root/PlaylistLock.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/server/AutomationServer.h"
#include "automation/ports/ServerLifetime.h"
#include "xmltemplates/builder/XmlTemplateUpdater.h"
#include "app/XmlMovieObjects.h"

#include "app/CommandLineFile.h"
#include "text/engine2d/glyphs/GlyphPageStore.h"
#include "ui/boards/EffectsBoardDialogs.h"
#include "ui/transitiondialogs/ConditionalTransitionWindows.h"
#include "ui/dialogs/FlipbookRegionDialogs.h"
#include "ui/dialogs/PauseDialogRunner.h"
#include "ui/dialogs/CanvasPanels.h"
#include "ui/dialogs/TimelineDialogsRunner.h"
#include "ui/dialogs/NumericEntryRunner.h"
#include "ui/dialogs/DataObjectParamsRunner.h"
#include "touch/dialogs/HotSpotDialogs.h"
#include "touch/dialogs/HotSpotDlg.h"
#include "ui/ports/ConditionalTransitions.h"
#include "views/ports/ObjectChangedPanels.h"
#include "app/KeyboardLayoutListAdapter.h"
#include "ui/properties/CurrentOutputAlignment.h"
#include "ui/properties/PlayoutPages.h"
#include "ui/AssetFileChooser.h"
#include "ui/controls/CustomColourSets.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/DataSourceSetup.h"
#include "ui/QtInputState.h"
#include "app/ClockTimerPageLink.h"
#include "ui/ClockTimerControl.h"
#include "ui/MoviePropertiesEditor.h"
#include "ui/TallMovieWarningDialog.h"
#include "ui/effectdialogs/DefaultEffectsEditor.h"
#include "ui/effectdialogs/SplineEditor.h"
#include "ui/effectdialogs/TextEffectsEditor.h"

#include "app/AutomatedClientWatch.h"
#include "app/XcbWindowProbe.h"
#include "app/FileTypeRegistration.h"
#include "app/ParameterLibrary.h"
#include "app/FirstReadWarmUp.h"
#include "app/AutomationRegistration.h"
#include "app/MainFrameImageHost.h"
#include "app/ModelFileImport.h"
#include "app/SpellingLanguages.h"
#include "ui/spelling/CanvasSpellCheck.h"
#include "ui/ports/SpellingDictionary.h"
#include "views/ports/SpellCheck.h"
#include "app/OpenGLReport.h"
#include "app/OrviaGuiApplication.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginHostOutputs.h"
#include "plugins/clipdevice/PluginClipDeviceList.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/PluginObjectMovieLayers.h"
#include "plugins/objects3d/PluginObjectTextureLayers.h"
#include "plugins/objects3d/dialogs/PluginObjectPicker.h"
#include "plugins/objects3d/dialogs/PluginPropPageMaker.h"
#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/properties/CustomProperties.h"
#include "views/ports/ObjectPropertyMenu.h"
#include "plugins/itv/ITVEventDocTemplate.h"
#include "plugins/customviews/CustomDocTemplate.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "ui/PluginEventFallback.h"
#include "platform/log/PendingSubsystem.h"
#include "app/QuickTimeStartup.h"
#include "app/PrimitiveKinds.h"
#include "app/ProcessPriority.h"
#include "app/QtImageClipboard.h"
#include "app/QtMonitorLayout.h"
#include "app/QtOutputWindowSurfaces.h"
#include "app/QtSceneClipboard.h"
#include "app/RemoteControlHost.h"
#include "app/RulesHostLink.h"
#include "transitions/network/NetworkPortSettings.h"
#include "ui/transitiondialogs/NetworkSettingsCommand.h"
#include "app/SoftwareRendererThreads.h"
#include "app/MetadataRuleLibrary.h"
#include "core/crash/CrashHandler.h"
#include "core/lock/LockSettings.h"
#include "document/RecentFileList.h"
#include "document/CurrentTime.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "scene/ports/ModifierKeys.h"
#include "scene/ports/TimelineControlHost.h"
#include "document/TimelineDoc.h"
#include "document/export/ExportFileTypes.h"
#include "document/message/DocumentStreamSections.h"
#include "document/timed/TimedEventMapFactory.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "document/undo/UndoHost.h"
#include "gl/DualGL.h"
#include "gl/GLCapabilities.h"
#include "gl/WGLWnd.h"
#include "mainframe/FrameBufferChannelControl.h"
#include "mainframe/MainFrame.h"
#include "output/ports/BoardSettingsDialogs.h"
#include "output/ports/OutputVideoFormats.h"
#include "ui/KeyRouter.h"
#include "app/ShellOpenBus.h"
#include "ui/accel/KeyNames.h"
#include "ui/KeypadKeyFilter.h"
#include "ui/PlaybackKeyFilter.h"
#include "app/WindowCommands.h"
#include "platform/messaging/WindowMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/AdvancedModeClose.h"
#include "ui/ports/ItvEventWindows.h"
#include "ui/OrviaStatusBar.h"
#include "mainframe/MainFrameOutputLink.h"
#include "app/AutomationRunMode.h"
#include "mainframe/MainFrameOutputStatus.h"
#include "mainframe/MainFrameStatusLine.h"
#include "mainframe/ports/FrameBufferStatusView.h"
#include "objects2d/ports/ImageClipboard.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "media/playrange/PlayRangePixelRing.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/textfx/TextEffectMaker.h"
#include "effects/cuts/CutEffectFactory.h"
#include "effects/image/ImageEffectMaker.h"
#include "output/playout/TransportMgr.h"
#include "output/FrameBufferManager.h"
#include "output/OutputTextWindowHost.h"
#include "app/LegacyMessageTranslatorAdapter.h"
#include "automation/ports/LegacyMessageTranslator.h"
#include "mainframe/ports/LegacyFetch.h"
#include "ui/legacy/LegacyExchange.h"
#include "views/legacy/VnxFontSet.h"
#include "output/audio/AlarmSoundPlayer.h"
#include "platform/egl/EglDisplay.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "assetdb/OdbcDataSources.h"
#include "assetbrowser/BrowserDataSourceList.h"
#include "assetbrowser/datasources/DataSourceSelectionRunner.h"
#include "assetbrowser/dblink/DbLinkDialogRunner.h"
#include "ui/effectdialogs/OffscreenFontSample.h"
#include "assetbrowser/AssetBrowserDatabase.h"
#include "assetbrowser/catalogues/QueltaReady.h"
#include "assetbrowser/catalogues/TimelineClipServerNames.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "assetdb/DragRecordTokens.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "mainframe/MixerEffectsLibrary.h"
#include "render/SurfaceTexturePoolService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "templates3d/characters/CharacterTextureLayers.h"
#include "templates3d/fborender/TemplateFboRenderer.h"
#include "platform/threads/UiThread.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

// The canvas view's way to the main window's conditional-transition panel
// (through the installed conditional transitions) and hot-spot panel (the
// application's hot-spot dialogs, once touch editing made them).
class StartupObjectChangedPanels : public orvia::views::IObjectChangedPanels
{
public:
    using HotSpotDialogs = std::function<orvia::touch::CHotSpotDialogs*()>;
    explicit StartupObjectChangedPanels(HotSpotDialogs hotSpots) : m_hotSpots(std::move(hotSpots)) {}
    void RefreshConditionalTransitions() override
    {
        if (auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>())
            transitions->RefreshTransitionDialog();
    }
    void RefreshHotSpots() override
    {
        orvia::touch::CHotSpotDialogs* dialogs = m_hotSpots ? m_hotSpots() : nullptr;
        if (dialogs && dialogs->Dialog())
            dialogs->Dialog()->Refresh();
    }

private:
    HotSpotDialogs m_hotSpots;
};

} // namespace

namespace {

QString Section(const char* name)
{
    return QString::fromLatin1(name);
}

int ProfileInt(const char* section, const char* entry, int defaultValue)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(Section(section), Section(entry), defaultValue);
}

bool DisplayPresent()
{
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

} // namespace

bool COrviaApp::InitInstance()
{
    m_lifeStage = LifeStage::Started;
    StartShutdownSignals();
    StartFramework();
    CLogger::Instance().Log(1, "Main", "Starting Orvia");
    // The crash handler, with the application's clean-up before it ends the process.
    CCrashHandler::InstallProcessHandlers(&COrviaApp::EmergencyCleanup);
    m_crashHandlerInstalled = true;
    ReadCommandLineMode();
    m_freshProfile = !HasUserSettings();
    ApplyProcessPriority();
    FindProgramFolder();
    StartLogging();
    InitializeTouchLibraries();
    if (const int acted = HandleRegistrationSwitches(); acted != 0) {
        m_startupExitCode = acted > 0 ? 0 : 1;
        return false;
    }
    DecideAutomation();
    InstallPromptHooks();
    if (CheckOtherInstance())
        return false;
    OpenSplash();
    orvia::app::StartQuickTime([this](const QString& text) { m_splash.Show(text.toUtf8().constData()); });
    StartPlatformServices();
    ReadLockSetting();
    RegisterKinds();
    StartMainFrame();
    StartPlugins();
    StartDeviceLibraries();
    StartPlaylists();
    RestoreWindows();
    StartMacrosAndDevices();
    CreateCanvas();
    StartFrameBuffers();
    ShowMainWindow();
    StartRemoteControl();
    FinishWindows();
    ReadViewAdjust();
    StartNetworkTransitions();
    ReportOpenGL();
    m_parameterLibrary->LoadApplicationParameters(orvia::CParameterLibrary::ApplicationParametersPath());
    if (!ProcessShellCommand())
        return false;
    StartShellOpenBus();
    ReadLateSettings();
    SignalStartupEvent();
    return true;
}

// The Qt application (offscreen when headless or without a display), the
// thread's crash handlers and the crash report settings.
void COrviaApp::StartFramework()
{
    m_headless = m_commandLine.Headless() || !DisplayPresent();
    if (m_headless && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Before anything starts OpenGL: the software renderer reads it then.
    m_softwareRendererThreads = orvia::ChooseSoftwareRendererThreads(orvia::ServiceOrDefault<CRegistryStore>());
    m_qtApp = std::make_unique<orvia::OrviaGuiApplication>(m_argc, m_argv);
    orvia::UiThread::Initialize();
    // Opening the display loads the driver, the longest step of start-up: it
    // runs beside the steps up to the frame buffers' GPU set-up.
    m_glWarmUp = std::thread([] { orvia::ServiceOrDefault<orvia::EglDisplay>(); });
    m_crashHandler = std::make_unique<CCrashHandler>();
    CCrashHandler::SerializeSettings(true);
    CCrashHandler::InstallThreadHandlers();
    // The display outputs, before anything asks for a GPU output.
    m_displays = std::make_unique<orvia::CDisplaySetup>();
    m_displays->Start(m_headless);
}

void COrviaApp::ReadCommandLineMode()
{
    m_editingSystemMode = m_commandLine.EditingSystemMode();
    // The scenes lay themselves out as clips for the editing system's client.
    CSceneGraph::SetEditingSystemMode(m_editingSystemMode);
    // The editing system waits on this event to learn that Orvia crashed.
    if (m_editingSystemMode && !m_advancedModeEvent.Open("AdvancedModeEvent"))
        CLogger::Instance().Log(3, "Main", "AdvancedModeEvent not found");
}

void COrviaApp::ApplyProcessPriority()
{
    m_priorityText = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(Section("Settings"), Section("Process Priority"));
    orvia::ApplyProcessPriority(orvia::ParseProcessPriority(m_priorityText));
}

// The folder of the executable, with its trailing separator; empty when the
// path cannot be read.
void COrviaApp::FindProgramFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return;
    std::string exe(path, static_cast<size_t>(n));
    m_programFolder = exe.substr(0, exe.rfind('/') + 1);
}

// "ENABLE LOGGING" switches logging as the menu's switch does; the command
// line and the priority are logged once it is on.
void COrviaApp::StartLogging()
{
    CLogger& logger = CLogger::Instance();
    const bool wanted = ProfileInt("Preference", "ENABLE LOGGING", logger.IsEnabled() ? 1 : 0) == 1;
    if (wanted != logger.IsEnabled())
        ToggleLogging();
    if (!logger.IsEnabled())
        return;
    logger.Log(1, "SplashScreen", "Command line = %s", m_commandLine.UpperCased().c_str());
    if (!m_priorityText.isEmpty())
        logger.Log(3, "SplashScreen", "Process priority %s", m_priorityText.toUtf8().constData());
}

// "-REGISTER" / "-UNREGISTER": 1 when registered or unregistered, -1 when
// that failed (start-up ends either way), 0 without such a switch.
int COrviaApp::HandleRegistrationSwitches()
{
    const bool unregister = m_commandLine.Unregister();
    const bool reg = m_commandLine.Register();
    if (!reg && !unregister)
        return 0;
    char message[160];
    int32_t result = 0;
    if (reg) {
        result = orvia::RegisterAutomationServer(m_programFolder + "orvia");
        if (result == 0)
            std::snprintf(message, sizeof message, "Successfully Registered Orvia PlugIn");
        else
            std::snprintf(message, sizeof message, "Error Registering Orvia PlugIn: %x", static_cast<unsigned>(result));
    } else {
        result = orvia::UnregisterAutomationServer();
        if (result == 0)
            std::snprintf(message, sizeof message, "Successfully Unregistered Orvia PlugIn");
        else
            std::snprintf(message, sizeof message, "Error Unregistering Orvia PlugIn: %x",
                          static_cast<unsigned>(result));
    }
    CLogger::Instance().Log(1, "Main", "%s", message);
    std::printf("%s\n", message);
    if (!m_commandLine.Silent()) {
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_headless);
        DoMessageBox(QString::fromLatin1(message), orvia::MB_OK);
    }
    return result == 0 ? 1 : -1;
}

// Started by the automation bus, forced as a server, or in the editing-system
// mode: automated, the main window stays hidden.
void COrviaApp::DecideAutomation()
{
    m_automated = m_commandLine.StartedByAutomation() || m_editingSystemMode || m_commandLine.ForceServer();
    m_uiHidden = m_automated;
    // The session bus names itself to a program it starts for a client.
    m_startedByBus = m_automated && qEnvironmentVariable("DBUS_STARTER_BUS_TYPE") == QLatin1String("session");
}

// The opens a second start of this user hands over on the session bus, once
// the program is up (not for a program that runs for an automation client).
void COrviaApp::StartShellOpenBus()
{
    if (m_automated)
        return;
    m_shellOpen = std::make_unique<CShellOpenBus>();
    if (!m_shellOpen->Start([this](const QString& path) { return OpenDocumentFileW(path, false) != OpenResult::Nothing; }))
        m_shellOpen.reset();
}

// Another Orvia of this user: "Orvia is already running!" with Abort, Retry
// and Ignore. True when start-up must end (Abort).
bool COrviaApp::CheckOtherInstance()
{
    if (orvia::ServiceOrDefault<CRegistryStore>().GetDword(Section("Preference"), Section("IGNORE OTHER ORVIAS"), 0) != 0)
        return false;
    if (m_instanceLock.TryAcquire() || !m_instanceLock.OtherRunning())
        return false;
    // The bus starts a program only for a client that no running one
    // serves (a single-use server has its client): it runs beside the other.
    if (m_startedByBus) {
        CLogger::Instance().Log(3, "Main",
                                "Another Orvia runs (process %d); this one was started for a client of the bus",
                                static_cast<int>(m_instanceLock.OtherPid()));
        return false;
    }
    CLogger::Instance().Log(7, "Main", "Another Orvia runs (process %d)", static_cast<int>(m_instanceLock.OtherPid()));
    // A file named on the command line goes to the running Orvia, and this start ends.
    if (const QString file = m_commandLine.FileName(); !file.isEmpty() && !m_automated) {
        QString why;
        const std::string utf8 = file.toStdString();
        if (CShellOpenBus::HandOver(file, &why)) {
            CLogger::Instance().Log(3, "Main", "Handed \"%s\" to the running Orvia (process %d)", utf8.c_str(),
                                    static_cast<int>(m_instanceLock.OtherPid()));
            std::printf("Opened \"%s\" in the running Orvia\n", utf8.c_str());
            m_startupExitCode = 0;
            return true;
        }
        CLogger::Instance().Log(7, "Main", "The running Orvia did not take \"%s\": %s", utf8.c_str(),
                                why.toUtf8().constData());
    }
    for (;;) {
        orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("Orvia is already running!\n"), orvia::MB_ABORTRETRYIGNORE | orvia::MB_TOPMOST);
        request.caption = QStringLiteral("Warning!");
        const int answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        if (answer == orvia::IDRETRY) {
            if (m_instanceLock.WaitAndAcquire(5000))
                return false;
            continue;
        }
        if (m_instanceLock.OtherRunning())
            orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(Section("OrviaStatus"), Section("Exit"), 1);
        if (answer == orvia::IDABORT)
            std::printf("Orvia is already running!\n");
        return answer == orvia::IDABORT;
    }
}

// The splash shows the start-up texts, except when automated outside the
// editing-system mode.
void COrviaApp::OpenSplash()
{
    // After the splash, a text goes to the main window's status line in
    // green while the window is shown and not minimised, else to the log.
    m_splash.SetAfterSplash([this](const QString& text) {
        if (!m_mainFrame || !m_mainFrame->isVisible() || m_mainFrame->isMinimized())
            return false;
        m_mainFrame->SetStatusText(text, orvia::ui::kColorGreen);
        return true;
    });
    // A window with a display; the texts go to the log and the standard
    // output headless.
    if (!m_automated || m_editingSystemMode)
        m_splash.Open(!m_headless);
    // The output back-ends tell which board they boot through it.
    orvia::InstallService<orvia::IStartupSplash>(&m_splash);
    // The help is a local HTML file beside the program.
    m_helpFile = QString::fromStdString(m_programFolder) + QStringLiteral("Orvia.html");
}

// Macros, the document manager, OLE, sockets, the automation module, the
// rich-edit set-up and the recent-file list.
void COrviaApp::StartPlatformServices()
{
    EnableMacroEngine();
    // The automation objects need no module set-up of their own: their bus
    // server is started with the class objects (RegisterClassObjects) and serves
    // its calls on this, the user-interface, thread.
    // The automation client's window or process, once it names one: when it
    // goes away, the program closes on its own loop.
    m_clientWatch = std::make_unique<orvia::CAutomatedClientWatch>([this] {
        QMetaObject::invokeMethod(m_qtApp.get(), [this] { OnClientGone(); }, Qt::QueuedConnection);
    });
    // A client's window is an X11 window, looked for on a connection of the
    // watch's own (a headless program has no Qt display connection).
    m_clientWatch->SetWindowProbe(orvia::CXcbWindowProbe::ForWatch(std::make_shared<orvia::CXcbWindowProbe>()));
    // The data provider's parameter lists: every scene's message
    // parameters, and the lists scripts handle (the application's own is
    // read near the end of start-up).
    m_parameterLibrary = std::make_unique<orvia::CParameterLibrary>();
    orvia::InstallService<orvia::IParameterListFactory>(m_parameterLibrary.get());
    orvia::InstallService<orvia::automation::IParameterLibrary>(m_parameterLibrary.get());
    // The data objects' parameters dialog on the message's list and the application's.
    m_dataObjectParameters = std::make_unique<orvia::ui::CDataObjectParamsRunner>(
        m_parameterLibrary->ApplicationTable(), orvia::CParameterLibrary::ApplicationParametersPath());
    orvia::InstallService<orvia::views::IDataObjectParameters>(m_dataObjectParameters.get());
    // The main window's panels an automation client's change shows anew.
    m_objectChangedPanels =
        std::make_unique<StartupObjectChangedPanels>([this] { return m_hotSpotDialogs.get(); });
    orvia::InstallService<orvia::views::IObjectChangedPanels>(m_objectChangedPanels.get());
    // The recent files are the canvas document's list, read as it is made.
}

// "LockSTL": read once, before the first shared container is built; logs
// "LockSTL enabled" or "LockSTL disabled".
void COrviaApp::ReadLockSetting()
{
    orvia::LockSettings::Load();
}

// The kinds that messages hold and the services of the engines: the GL
// objects GL() hands out, text windows and their host, 2D images, the
// characters of advanced text effects, cameras and lights, the image
// clipboard.
void COrviaApp::RegisterKinds()
{
    CDualGL::Register();
    orvia::RegisterPrimitiveKinds();
    m_textWindowHost = std::make_unique<orvia::COutputTextWindowHost>();
    orvia::InstallService<orvia::ITextWindowHost>(m_textWindowHost.get());
    // The legacy character generator's exchange: its font set is the text
    // windows' legacy font table; the fetch and the message translator.
    m_legacyFonts = std::make_unique<orvia::legacy::CVnxFontSet>();
    m_textWindowHost->SetLegacyFontTable(m_legacyFonts.get());
    orvia::InstallService<orvia::ILegacyFontTable>(m_legacyFonts.get());
    // The browser's legacy font slots over the set, which the font keys reach.
    m_legacyFontSlots = std::make_unique<orvia::assetbrowser::CVaranoxFontSlots>();
    m_legacyFontSlots->WatchFontSet();
    orvia::InstallService<orvia::ILegacyFontKeys>(m_legacyFontSlots.get());
    // The live records and frames the asset browser's drags name by token.
    m_dragTokens = std::make_unique<orvia::assetdb::CDragRecordTokens>();
    orvia::InstallService<orvia::assetdb::CDragRecordTokens>(m_dragTokens.get());
    m_legacyExchange = std::make_unique<orvia::ui::CLegacyExchange>();
    orvia::InstallService<orvia::ILegacyFetch>(m_legacyExchange.get());
    m_legacyTranslator = std::make_unique<orvia::CLegacyMessageTranslatorAdapter>();
    orvia::InstallService<orvia::automation::ILegacyMessageTranslator>(m_legacyTranslator.get());
    // Before the first text window: every window of the program draws its
    // glyphs from these pages.
    m_glyphPages = std::make_shared<CGlyphPageStore>();
    orvia::InstallService<CGlyphPageStore>(m_glyphPages.get());
    // Each output's frame clock.
    m_transports = std::make_unique<orvia::CTransportMgr::Factory>();
    orvia::InstallService<orvia::IOutputTransportFactory>(m_transports.get());
    m_imageClipboard = std::make_unique<orvia::QtImageClipboard>();
    orvia::InstallService<orvia::IImageClipboard>(m_imageClipboard.get());
    m_interfaceLock = std::make_unique<orvia::ui::CInterfaceLock>(m_automated ? orvia::ui::CInterfaceLock::kDockingLocked : 0);
    orvia::InstallService<orvia::ui::CInterfaceLock>(m_interfaceLock.get());
    m_monitors = std::make_unique<orvia::QtMonitorLayout>();
    orvia::InstallService<orvia::IMonitorLayout>(m_monitors.get());
    // A headless program runs without windows: the window outputs keep
    // their models only.
    if (!m_headless) {
        m_outputWindowSurfaces = std::make_unique<orvia::QtOutputWindowSurfaces>();
        orvia::InstallService<orvia::IOutputWindowSurfaces>(m_outputWindowSurfaces.get());
    }
    m_sceneClipboard = std::make_unique<orvia::QtSceneClipboard>();
    orvia::InstallService<orvia::ISceneClipboard>(m_sceneClipboard.get());
    m_surfaceTextures = std::make_unique<orvia::SurfaceTexturePoolService>();
    orvia::InstallService<orvia::ISurfaceTexturePool>(m_surfaceTextures.get());
    m_alarmSounds = std::make_unique<orvia::CAlarmSoundPlayer>();
    orvia::InstallService<orvia::IAlarmSound>(m_alarmSounds.get());
    // Object texture layers: the 3D characters' first, then the meshes'.
    m_meshLayers = std::make_unique<orvia::CMeshTextureLayers>();
    m_characterLayers = std::make_unique<orvia::CCharacterTextureLayers>(m_meshLayers.get());
    orvia::InstallService<orvia::IObjectTextureLayers>(m_characterLayers.get());
    m_pluginLayers = std::make_unique<orvia::plugins::CPluginObjectTextureLayers>(m_characterLayers.get());
    orvia::InstallService<orvia::IObjectTextureLayers>(m_pluginLayers.get());
    m_templateTargets = std::make_unique<orvia::CTemplateFboRenderer>();
    orvia::InstallService<orvia::IOutputTemplateRenderer>(m_templateTargets.get());
    m_modelImport = std::make_unique<orvia::CModelFileImport>();
    orvia::InstallService<orvia::views::I3DObjectImport>(m_modelImport.get());
    // FBX files: the import's canvas, the scenes kept with messages, the
    // open by name of scene files.
    static orvia::CFbxImportViewHost fbxImportHost;
    orvia::InstallService<orvia::IFbxImportHost>(&fbxImportHost);
    static orvia::CFbxSceneStoreAdapter fbxScenes;
    orvia::InstallService<orvia::IFbxSceneStore>(&fbxScenes);
    // The objects' custom properties: each play item's store, carried
    // through the message files.
    static orvia::plugins::CPluginPropertyService pluginProperties;
    orvia::InstallService<orvia::IPropertyManagerFactory>(&pluginProperties);
    orvia::InstallService<orvia::IPluginProperties>(&pluginProperties);
    // The definitions of the objects' internal named properties.
    orvia::InstallService<orvia::IPropertyDefinitions>(&pluginProperties);
    orvia::RegisterStandardProperties(&pluginProperties);
    static orvia::CSceneFileOpeners sceneFileOpeners;
    orvia::InstallService<orvia::IFileOpeners>(&sceneFileOpeners);
    // The custom font editor, a program of its own on the session bus.
    static orvia::automation::CFontEditorBusClient fontEditors;
    orvia::InstallService<orvia::IFontEditorServer>(&fontEditors);
    static orvia::fbx::FbxNodeLinks fbxNodeLinks;
    orvia::InstallService<orvia::IImportedNodeLinks>(&fbxNodeLinks);
    // The FBX block of transformations written by earlier versions.
    static orvia::fbx::FbxLegacyAnimationReader legacyFbxAnimation;
    orvia::InstallService<orvia::ILegacyFbxAnimation>(&legacyFbxAnimation);
    // The timeline's clip bars ask the clip servers which clips are theirs
    // and how short a cut list may be.
    static orvia::assetbrowser::CTimelineClipServerNames timelineClipServers;
    orvia::InstallService<orvia::views::ITimelineClipServers>(&timelineClipServers);
    m_spacingAreas = std::make_unique<orvia::CSpacingAreaMemory>();
    orvia::InstallService<orvia::CSpacingAreaMemory>(m_spacingAreas.get());
    m_eventChains = std::make_unique<CPlaybackEventCodec>();
    orvia::InstallService<orvia::IEventChainCodec>(m_eventChains.get());
    // The conditional-transition rules look at the canvas document's outputs.
    static orvia::CRulesHostLink rulesHost;
    rulesHost.Attach([this] { return GetTimelineDoc(); });
    orvia::InstallService<orvia::IRulesHost>(&rulesHost);
    // Network transitions start and stop through the same host, and the
    // network settings dialog edits them.
    orvia::InstallService<orvia::transitions::INetworkTransitionsControl>(&rulesHost);
    static orvia::ui::CNetworkSettingsCommand networkSettings;
    orvia::InstallService<orvia::ui::INetworkTransitionSettings>(&networkSettings);
    m_playbackEvents = std::make_unique<orvia::CPlaybackEventServices>(
        [](void* app) { return static_cast<COrviaApp*>(app)->GetMainFrame(); }, this);
    orvia::InstallService<orvia::IPlaybackEventHost>(m_playbackEvents.get());
    // Values of data targets reach the scene through the main frame and the
    // canvas view, on the user-interface thread.
    m_dataTargetUpdates = std::make_unique<orvia::CDataTargetUpdateQueue>([this](uintptr_t entry) {
        orvia::CMainFrame* frame = GetMainFrame();
        return frame && orvia::PostMessage(frame->Receiver(), orvia::msg::UWM_TEMPLATE_UPDATE_ENTRY, entry, 0);
    });
    orvia::InstallService<orvia::IDataTargetUpdates>(m_dataTargetUpdates.get());
    orvia::InstallService<orvia::views::IForwardedViewMessages>(m_dataTargetUpdates.get());
    m_dataObjects = std::make_unique<orvia::CDataObjectAutomation>();
    orvia::InstallService<orvia::automation::IDataObjects>(m_dataObjects.get());
    m_gpi = std::make_unique<orvia::CGpiServices>(m_playbackEvents.get());
    orvia::InstallService<orvia::IOutputGpiManager>(m_gpi.get());
    orvia::InstallService<orvia::IGpiPauses>(m_gpi.get());
    orvia::InstallService<orvia::IPauseGpi>(m_gpi.get());
    orvia::InstallService<orvia::IClockTimerGpi>(m_gpi.get());
    orvia::InstallService<orvia::ITransitionGpi>(&m_gpi->GetTransitionBinding());
    orvia::InstallService<orvia::ui::IGlobalGpis>(&m_gpi->GetGlobalGpis());
    // Movies decode through FFmpeg when the libraries loaded are the ones
    // the program was built with.
    orvia::InitializeFFmpeg();
    m_movieServices = std::make_unique<orvia::CMovieServices>();
    orvia::InstallService<orvia::IObjectMediaUpdates>(m_movieServices.get());
    orvia::InstallService<orvia::ui::IMovieDefaults>(m_movieServices.get());
    orvia::InstallService<orvia::IMediaObjects>(m_movieServices.get());
    // The kind of video hardware a take or swap asks about, as the
    // settings name it at this start.
    static orvia::CSystemVideoHardware videoHardware;
    videoHardware.Determine();
    orvia::InstallService<orvia::IVideoHardware>(&videoHardware);
    // The image effects' layouts and particle systems seed from the clock.
    static orvia::CClockEffectSeed effectSeed;
    orvia::InstallService<orvia::IEffectRandomSeed>(&effectSeed);
    // Media nodes find their linked audio node through the board clip
    // object's properties.
    static orvia::CVexoClipBoardObject clipBoardObject;
    orvia::InstallService<orvia::IClipBoardObject>(&clipBoardObject);
    // Text windows place movies in their text.
    static orvia::CEmbeddedMovieSource embeddedMovies;
    orvia::InstallService<orvia::IEmbeddedMovieSource>(&embeddedMovies);
    // The image effects' settings dialogs preview on the active canvas view.
    static orvia::CEffectCanvasView effectCanvasView;
    orvia::InstallService<orvia::IEffectCanvasView>(&effectCanvasView);
    // Exports, the legacy stills and the dialogs read the canvas view's
    // picture back; the view is the running program's at each read.
    static orvia::CViewCanvasPixels canvasPixels([] {
        const COrviaApp* app = orvia::Service<COrviaApp>();
        return app ? app->GetCanvasView() : nullptr;
    });
    orvia::InstallService<orvia::ICanvasPixels>(&canvasPixels);
    // The 3D text templates as the canvas view and the document's font bar
    // reach them; neither keeps state.
    static orvia::CTemplates3DViews templateViews;
    orvia::InstallService<orvia::views::I3DTemplates>(&templateViews);
    static orvia::CTextStyleSource3D textStyles;
    orvia::InstallService<orvia::ITextStyleSource>(&textStyles);
    // Typed edits of 3D templates go into the open canvas document's history.
    static orvia::CTemplateTextUndo templateUndo;
    orvia::InstallService<orvia::ITemplateTextUndo>(&templateUndo);
    // The rings of play-range frames an editing system takes from a play
    // item (the editing-system mode); the maker keeps no state.
    static orvia::CPlayRangeRingMaker playRangeRings;
    orvia::InstallService<orvia::IPlayRangeRingFactory>(&playRangeRings);
    // The automation's board commands to the older SD boards (ExecuteLECommand).
    static orvia::CSdBoardCommandsAdapter sdBoardCommands;
    orvia::InstallService<orvia::automation::ISdBoardCommands>(&sdBoardCommands);
    // The outputs' progress texts in the main frame's status line (the SD
    // boards' crawl and roll transfer).
    static orvia::CMainStatusLineAdapter mainStatusLine;
    orvia::InstallService<orvia::IMainStatusLine>(&mainStatusLine);
    // The active canvas view's size, where the boards' transfer places its window.
    static orvia::CActiveCanvasViewSizeAdapter activeCanvasViewSize;
    orvia::InstallService<orvia::IActiveCanvasViewSize>(&activeCanvasViewSize);
    // The SD mix objects' mixer library, loaded at its first use.
    static orvia::CMixerEffectsLibrary sdMixer(orvia::CMixerEffectsLibrary::FromSettings());
    sdMixer.SetEnabled(orvia::CMixerEffectsLibrary::EnabledFromSettings());
    orvia::InstallService<orvia::ISDMixerLibrary>(&sdMixer);
    m_movieLayers = std::make_unique<orvia::CMovieLayerSlots>();
    orvia::InstallService<orvia::IMovieLayers>(m_movieLayers.get());
    m_characterMovies = std::make_unique<orvia::CCharacterMovieSource>();
    orvia::InstallService<orvia::ICharacterMovieSource>(m_characterMovies.get());
    // The plug-in objects' movie layers, which the surface page gives the movie dialog's settings.
    static orvia::plugins::CPluginObjectMovieLayers pluginObjectMovies;
    orvia::InstallService<orvia::ui::IPluginObjectMovies>(&pluginObjectMovies);
    RegisterClassObjects();
}

// The automation classes: the root object reaches the application through
// its host; a program that runs for an automation client also serves root
// objects to the user's other processes on the session bus.
void COrviaApp::RegisterClassObjects()
{
    m_automationHost = std::make_unique<orvia::CAutomationRootHost>(*this);
    orvia::InstallService<orvia::automation::IRootObjectHost>(m_automationHost.get());
    orvia::InstallService<orvia::automation::IFrameBufferHost>(m_automationHost.get());
    orvia::InstallService<orvia::automation::IMessageHost>(m_automationHost.get());
    orvia::InstallService<orvia::automation::IOutputChannelHost>(m_automationHost.get());
    orvia::InstallService<orvia::ui::IAdvancedModeClose>(m_automationHost.get());
    orvia::InstallService<orvia::automation::CActiveCanvasProxyList>(&m_automationHost->CanvasProxies());
    // The text windows' element proxies: the maker keeps no state.
    static orvia::automation::CElementProxyMaker elementProxies;
    orvia::InstallService<orvia::IElementProxyMaker>(&elementProxies);
    // The image objects of the root object, the elements and the flip-book pages.
    static orvia::automation::CImageObjectMaker imageObjects;
    orvia::InstallService<orvia::automation::IImageObjects>(&imageObjects);
    // The scenes' objects, as the Scene members hand them out.
    static orvia::automation::CSceneProxyFactory sceneProxies;
    orvia::InstallService<orvia::ISceneProxyFactory>(&sceneProxies);
    // Each scene's own proxy (its key-frame edits reach a macro being
    // recorded through it) and the nodes' proxies.
    orvia::InstallService<orvia::ISceneOwnProxyFactory>(&sceneProxies);
    static orvia::automation::CNodeProxyFactory nodeProxies;
    orvia::InstallService<orvia::INodeProxyFactory>(&nodeProxies);
    // The canvas view as those proxies reach it, looked up at each call.
    static orvia::CElementCanvasHost elementCanvas;
    orvia::InstallService<orvia::automation::IElementCanvas>(&elementCanvas);
    // The canvas a captured board picture is placed on, looked up at each call.
    static orvia::CCaptureCanvasHost captureCanvas;
    orvia::InstallService<orvia::ICaptureCanvas>(&captureCanvas);
    // The user's input languages, as a 3D template's default language is chosen.
    static orvia::CInstalledKeyboardLayouts keyboardLayouts;
    orvia::InstallService<orvia::automation::IKeyboardLayouts>(&keyboardLayouts);
    // The same layouts for the preferences' "Default Language", and the
    // pause options dialog the "Events" page's "Modify Pause" opens.
    static orvia::CKeyboardLayoutListAdapter keyboardLayoutList(keyboardLayouts);
    orvia::InstallService<orvia::ui::IKeyboardLayoutList>(&keyboardLayoutList);
    static orvia::ui::CPauseDialogRunner pauseDialogs;
    orvia::InstallService<orvia::ui::IPauseDialog>(&pauseDialogs);
    // The canvas view's squeeze and auto-hide tool windows.
    static orvia::ui::CCanvasPanels canvasPanels;
    orvia::InstallService<orvia::views::IEditorToolWindows>(&canvasPanels);
    // The timeline's dialogs: Modify Animation Length, the transition picker
    // and the fallback transition (also the main frame's menu items).
    static orvia::ui::CTimelineDialogsRunner timelineDialogs;
    orvia::InstallService<orvia::views::ITimelineDialogs>(&timelineDialogs);
    // The numeric entry box the canvas view's "Enter Scaling Increment" asks with.
    static orvia::ui::CNumericEntryRunner numericEntry;
    orvia::InstallService<orvia::views::INumericEntry>(&numericEntry);
    // The lock automation clients and the playlist take turns on the playlist with.
    static orvia::automation::CPlaylistLock playlistLock;
    orvia::InstallService<orvia::automation::CPlaylistLock>(&playlistLock);
    // The font files scripts add for this run.
    static orvia::automation::CInstalledFonts installedFonts;
    orvia::InstallService<orvia::automation::CInstalledFonts>(&installedFonts);
    // The export's file kinds, which plug-ins extend from their OnInitialize.
    static orvia::CExportFileTypes exportFileTypes;
    orvia::InstallService<orvia::CExportFileTypes>(&exportFileTypes);
    m_automationHost->CanvasViewChanged(m_canvasView);
    if (!m_automated)
        return;
    m_automationServer = std::make_unique<orvia::automation::CAutomationServer>();
    // "Multiple Use Server" 0: each client has a program of its own; the
    // editing system always shares the one it started.
    m_automationServer->SetSingleUse(!m_editingSystemMode && ProfileInt("Settings", "Multiple Use Server", 0) == 0);
    orvia::InstallService<orvia::automation::IServerLifetime>(m_automationHost.get());
    if (m_automationServer->Start()) {
        orvia::InstallService<orvia::ui::IAutomationClients>(m_automationServer.get());
    } else {
        orvia::InstallService<orvia::automation::IServerLifetime>(nullptr);
        m_automationServer.reset();
    }
}

// The main frame. Its thread is the user-interface thread that the rest of
// the system tests against.
void COrviaApp::StartMainFrame()
{
    // The main frame's preferences, asset folders and read road, with or
    // without a display; it is the document's message frame either way.
    m_frameCore = std::make_unique<orvia::CMainFrame>();
    m_frameCore->SetAutomated(m_automated);
    // The text engines find a face's file by its name.
    m_frameCore->BuildFontNameToFileMap();
    m_runMode = std::make_unique<orvia::CAutomationRunMode>();
    m_runMode->SetUnderAutomationClient(m_automated);
    orvia::InstallService<orvia::IAutomationRunMode>(m_runMode.get());
    orvia::InstallService<orvia::CMainFrame>(m_frameCore.get());
    orvia::InstallService<orvia::CPreferences>(&m_frameCore->Preferences());
    orvia::InstallService<orvia::IMessageFrame>(m_frameCore.get());
    orvia::InstallService<orvia::ISelectionStatus>(m_frameCore.get());
    orvia::InstallService<orvia::ITemplateDataRecorder>(m_frameCore.get());
    orvia::InstallService<orvia::IOutputPreferences>(m_frameCore.get());
    orvia::InstallService<orvia::IMainFrameOutputFlag>(m_frameCore.get());
    orvia::InstallService<orvia::IOutputVideoFormats>(m_frameCore.get());
    orvia::InstallService<orvia::CLastMessageRead>(&m_frameCore->LastMessageRead());
    auto imageHost = std::make_unique<orvia::CMainFrameImageHost>(*m_frameCore);
    orvia::InstallService<orvia::IImageHost>(imageHost.get());
    orvia::InstallService<orvia::ITemplateMediaFolders>(imageHost.get());
    m_imageHost = std::move(imageHost);
    m_clockTimers = std::make_unique<orvia::CClockTimerControl>();
    orvia::InstallService<orvia::IClockTimerDialog>(m_clockTimers.get());
    // The canvas view's clock/timer dialog: the properties window's clock/timer page.
    m_clockTimerPage = std::make_unique<orvia::CClockTimerPageLink>([this] { return m_propertiesFrame; });
    orvia::InstallService<orvia::views::IClockTimerDialog>(m_clockTimerPage.get());
    // The spell checks, with the user dictionary the preferences name.
    m_spelling = std::make_unique<orvia::ui::CSpellingLibrary>(orvia::SystemDictionaryFolders(),
                                                               orvia::UserSpellingLanguages());
    m_spelling->SetUserDictionary(m_frameCore->Preferences().SpellPath());
    orvia::InstallService<orvia::ui::ISpellingDictionary>(m_spelling.get());
    m_spellCheck = std::make_unique<orvia::ui::CCanvasSpellCheck>(*m_spelling);
    orvia::InstallService<orvia::views::ISpellCheck>(m_spellCheck.get());
    // The "_Timer <action>" settings every message carries.
    m_clockTimers->RegisterTimerActionProperties();
    // The readers of the file kinds besides canvas messages.
    m_messageKinds = std::make_unique<orvia::CMessageKindReaders>();
    m_messageKinds->Add(orvia::filekind::kClockTimer,
                        [this](const QString& path) { return m_clockTimers->ReadClockTimerMessage(path); });
    // A macro file read as a message: its macros join the library and its
    // auto-run macro runs, as the macro file at start-up does.
    m_messageKinds->Add(orvia::filekind::kMacro,
                        [](const QString& path) { return orvia::macros::RunMacroDocument(path, false); });
    orvia::InstallService<orvia::IMessageKindReader>(m_messageKinds.get());
    m_movieProperties = std::make_unique<orvia::ui::CMoviePropertiesEditor>();
    orvia::InstallService<orvia::views::IMovieProperties>(m_movieProperties.get());
    // The canvas view's "Flipbook Region" dialogs.
    static CFlipbookRegionDialogs flipbookDialogs;
    orvia::InstallService<orvia::views::IFlipbookDialog>(&flipbookDialogs);
    m_tallMovieWarning = std::make_unique<orvia::ui::CTallMovieWarningDialog>();
    orvia::InstallService<orvia::ITallMovieWarning>(m_tallMovieWarning.get());
    m_fileDialogMemory = std::make_unique<orvia::ui::CFileDialogMemory>();
    orvia::InstallService<orvia::ui::CFileDialogMemory>(m_fileDialogMemory.get());
    m_customColours = std::make_unique<orvia::ui::CCustomColourSets>();
    orvia::InstallService<orvia::ui::CCustomColourSets>(m_customColours.get());
    m_assetFiles = std::make_unique<orvia::ui::CAssetFileChooser>();
    orvia::InstallService<orvia::views::IAssetFileChooser>(m_assetFiles.get());
    m_dataSourceSetup = std::make_unique<orvia::ui::CDataSourceSetup>();
    orvia::InstallService<orvia::IDataSourceSetup>(m_dataSourceSetup.get());
    m_timelineControl = std::make_unique<orvia::CCanvasTimelineControl>(*this);
    orvia::InstallService<orvia::ITimelineControlHost>(m_timelineControl.get());
    m_inputState = std::make_unique<CQtInputState>(QCoreApplication::instance());
    orvia::InstallService<orvia::IModifierKeys>(m_inputState.get());
    m_defaultEffects = std::make_unique<orvia::ui::CDefaultEffectsEditor>();
    orvia::InstallService<orvia::views::IDefaultEffectsDialog>(m_defaultEffects.get());
    orvia::InstallService<orvia::IOutputEffectEditor>(m_defaultEffects.get());
    m_textEffectsDialog = std::make_unique<orvia::ui::CTextEffectsEditor>();
    orvia::InstallService<orvia::views::ITextEffectsDialog>(m_textEffectsDialog.get());
    auto outputLink = std::make_unique<orvia::CMainFrameOutputLink>(*m_frameCore);
    orvia::InstallService<orvia::IOutputStatusRefresh>(outputLink.get());
    m_outputLink = std::move(outputLink);
    orvia::InstallService<orvia::IOutputMainWindow>(m_outputLink.get());
    m_outputStatus = std::make_unique<orvia::CMainFrameOutputStatus>(*m_frameCore);
    orvia::InstallService<orvia::IOutputEraseStatus>(m_outputStatus.get());
    m_statusLine = std::make_unique<orvia::CMainFrameStatusLine>(*m_frameCore);
    orvia::InstallService<orvia::IMainFrameStatus>(m_statusLine.get());
    if (HasWindows()) {
        // The main window's creation makes the hidden rules editor through it.
        m_ruleEditor = std::make_unique<orvia::ui::CConditionalTransitionWindows>();
        orvia::InstallService<orvia::ui::IConditionalTransitions>(m_ruleEditor.get());
        CreateMainWindow();
        InstallKeyRouter();
        // A modal editor needs a desktop: a headless program opens none.
        m_splineEditor = std::make_unique<orvia::ui::CSplineEditor>();
        orvia::InstallService<orvia::ISplineEditor>(m_splineEditor.get());
        m_playoutPages = std::make_unique<CPlayoutPages>();
        orvia::InstallService<orvia::views::IDockedPages>(m_playoutPages.get());
        m_screenAlignment = std::make_unique<CCurrentOutputAlignment>();
        orvia::InstallService<orvia::ui::INodeScreenAlignment>(m_screenAlignment.get());
    } else {
        CLogger::Instance().Log(1, "Main", "Headless: the main frame runs without a main window");
    }
    CLogger::SetMainWindowThreadId(orvia::UiThread::Id());
    orvia::InstallService<CCurrentTime>(m_currentTime.get());
    m_mainFrameStarted = true;
}

// Every key of the program's windows passes the key router first: the
// playing messages' keys, the keypad, and the keys meant for the canvas.
void COrviaApp::InstallKeyRouter()
{
    if (!m_keyFilter || !m_keypadFilter)
        return;
    orvia::CKeyRouter::Links links;
    links.canvasView = [this] { return m_canvasView; };
    links.isShortcut = [this](const QKeyEvent& press) {
        orvia::KeyMessage message;
        message.message = orvia::msg::WM_KEYDOWN;
        message.virtualKey = orvia::ui::VirtualKeyOfPress(press);
        const Qt::KeyboardModifiers held = press.modifiers();
        message.modifiers = (held & Qt::ShiftModifier ? orvia::kAccelShift : 0u) |
                            (held & Qt::ControlModifier ? orvia::kAccelControl : 0u) |
                            (held & Qt::AltModifier ? orvia::kAccelAlt : 0u);
        return message.virtualKey != 0 && IsAppAccelerator(message, nullptr);
    };
    m_keyRouter = std::make_unique<orvia::CKeyRouter>(*m_frameCore, *m_keyFilter, *m_keypadFilter, std::move(links));
    QApplication::instance()->installEventFilter(m_keyRouter.get());
    // The layout the operator types with follows the input method's language.
    QInputMethod* input = QGuiApplication::inputMethod();
    m_frameCore->SetActiveKeyboardLayout(orvia::CMainFrame::LayoutOfLocale(input->locale().name()));
    // The change is handled after the signal's other receivers, as a posted
    // notice is.
    QObject::connect(
        input, &QInputMethod::localeChanged, m_keyRouter.get(),
        [this, input] {
            m_frameCore->OnInputLanguageChanged(input->locale().name());
            // The text edit page and the conditional-transition dialog hear of it.
            if (m_mainFrame)
                m_mainFrame->ForwardInputLanguageChange();
        },
        Qt::QueuedConnection);
}

// The default browser data source "Browser": the desktop database in the
// data folder, made at the first run, registered unless the user pointed
// "Browser" at another database; then the databases for automation and the
// data sources for the "Browser" preference page.
void COrviaApp::RegisterBrowserDataSource()
{
    const QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().DataFolder());
    QString error;
    if (!orvia::assetdb::RegisterDefaultDataSource(folder, &error))
        CLogger::Instance().Log(7, "SplashScreen", "Browser data source not registered: %s", qPrintable(error));
    m_browserDatabase = std::make_unique<orvia::assetbrowser::CAssetBrowserDatabase>();
    orvia::InstallService<orvia::automation::IBrowserDatabase>(m_browserDatabase.get());
    m_browserDataSources = std::make_unique<orvia::assetbrowser::CBrowserDataSourceList>();
    orvia::InstallService<orvia::ui::IBrowserDataSources>(m_browserDataSources.get());
    // Every "DB Link" button, and "Select/create data&base".
    m_dbLinkDialog = std::make_unique<orvia::assetbrowser::CDbLinkDialogRunner>();
    orvia::InstallService<orvia::ui::IDbLinkDialog>(m_dbLinkDialog.get());
    m_dataSourceSelection = std::make_unique<orvia::assetbrowser::CDataSourceSelectionRunner>();
    orvia::InstallService<orvia::ui::IDataSourceSelection>(m_dataSourceSelection.get());
    // The clip server's browse-ready event, made signalled: the browser
    // windows' thumbnail runs take their turn at the server through it.
    m_queltaReady = std::make_unique<orvia::assetbrowser::CQueltaReady>();
    m_queltaReady->SetReady();
    orvia::InstallService<orvia::assetbrowser::CQueltaReady>(m_queltaReady.get());
    m_fontSampleDrawer = std::make_unique<COffscreenFontSample>();
    orvia::InstallService<orvia::assetdb::IFontSampleDrawer>(m_fontSampleDrawer.get());
}

void COrviaApp::StartPlugins()
{
    // The scene settings' names, kinds and defaults, for the property pages and automation.
    m_sceneSettings = std::make_unique<orvia::SceneSettingCatalogue>();
    orvia::RegisterSceneSettings(*m_sceneSettings);
    m_sceneSettings->SetValue(QStringLiteral("_VersionAndBuild"),
                              orvia::Variant::FromString(orvia::GetProgramVersionAndBuild()));
    orvia::InstallService<orvia::SceneSettingCatalogue>(m_sceneSettings.get());
    LoadPlugins();
    // The desktop opens message, playlist and macro files with this program.
    if (!ProgramFolder().empty())
        orvia::RegisterFileTypes(ProgramFolder() + "orvia");
    RegisterBrowserDataSource();
    SetLandscapeDefault();
    // The still store's import, which the main window's "Import from &Still
    // Store" runs; each dialog makes its own connections on this thread, so
    // nothing waits for a ready signal of the store.
    m_stillStoreImport = std::make_unique<CStillStoreImportRunner>();
    orvia::InstallService<orvia::ui::IStillStoreImport>(m_stillStoreImport.get());
}

// Every plug-in library of the "Plugins" folder beside the program, loaded
// on the user-interface thread; the host then takes the program's events,
// the menus' plug-in items and the canvas mouse.
void COrviaApp::LoadPlugins()
{
    // The object classes and custom properties first: plug-ins register
    // theirs while they initialise.
    m_objectClasses = std::make_unique<orvia::plugins::CRegisteredObjectManager>();
    orvia::InstallService<orvia::automation::IObjectClasses>(m_objectClasses.get());
    m_customProperties = std::make_unique<orvia::plugins::CCustomProperties>();
    orvia::InstallService<orvia::automation::IPluginRegistrations>(m_customProperties.get());
    orvia::InstallService<orvia::views::IObjectPropertyMenu>(m_customProperties.get());
    m_customObjectEvents =
        std::make_unique<orvia::plugins::CCustomObjectEvents>(*m_objectClasses, m_customProperties.get());
    orvia::InstallService<orvia::ICustomPrimitiveHost>(m_customObjectEvents.get());
    m_pluginHost = std::make_unique<orvia::plugins::CPluginHost>(ProgramFolder());
    m_pluginHost->SetClientModes([this] { return m_editingSystemMode; }, [this] { return m_automated; });
    if (m_mainFrame) {
        if (orvia::ui::CPluginEventFallback* fallback = m_mainFrame->GetPluginEventFallback())
            m_pluginHost->SetFallbackReceiver(fallback->Receiver());
    }
    // Installed first: plug-ins reach some of the services while they initialise.
    // The plug-ins' own windows open in the main window's window area.
    if (m_mainFrame) {
        auto* area = m_mainFrame->findChild<QMdiArea*>();
        m_pluginHost->CustomDocuments().SetFrameArea(area);
        // The ITV event control opens there too, placed by its stored layout.
        orvia::plugins::CITVEventDocTemplate& itv = m_pluginHost->ITVEventDocuments();
        itv.SetFrameArea(area);
        itv.SetFramePlacement([frame = m_mainFrame.get()](QMdiSubWindow* child) { frame->PlaceITVEvent(child); });
        orvia::InstallService<orvia::ui::IItvEventWindows>(&itv);
    }
    m_pluginHost->InstallServices();
    // Device-library outputs find their associated plug-in through it.
    m_pluginOutputs = std::make_unique<orvia::plugins::CPluginHostOutputs>(*m_pluginHost);
    orvia::InstallService<orvia::IOutputPlugins>(m_pluginOutputs.get());
    // Clips naming a plug-in play on the clip device it serves.
    m_pluginClipDevices = std::make_unique<orvia::plugins::CPluginClipDeviceList>(*m_pluginHost);
    orvia::InstallService<orvia::devices::IPluginClipDevices>(m_pluginClipDevices.get());
    // The board outputs' "Advanced..." opens the effects boards' settings through it.
    m_boardDialogs = std::make_unique<CEffectsBoardDialogs>();
    orvia::InstallService<orvia::IBoardSettingsDialogs>(m_boardDialogs.get());
    // The registrations give containers their defaults; the plug-ins'
    // object kinds get their root objects from the factory.
    orvia::InstallService<orvia::plugins::CCustomProperties>(m_customProperties.get());
    static orvia::CAutomationRootFactory automationRoots;
    orvia::InstallService<orvia::IAutomationRootFactory>(&automationRoots);
    SearchPlugins();
    StartHtmlViews();
}

// The "Plugins" folder beside the program, sub-folders included: each file
// goes first to the object plug-in manager, else to the plug-in host as a
// COM plug-in. A program whose folder is not known searches nothing.
void COrviaApp::SearchPlugins()
{
    StartObjectLibraries();
    if (ProgramFolder().empty() || !m_pluginHost)
        return;
    m_splash.Show("Searching for Plugins...");
    orvia::plugins::CPluginExObjManager* objectLibraries = m_objectLibraries.get();
    m_pluginHost->LoadPluginFolder([objectLibraries](const QString& path) {
        return objectLibraries && objectLibraries->LoadObjectLibrary(path);
    });
    m_splash.Show("");
}

// The object library manager, made before the folder is searched: the
// search's first offer of every file, plug-in objects' libraries by GUID
// when a message is read, and the canvas's plug-in objects by name.
void COrviaApp::StartObjectLibraries()
{
    const std::string folder = m_pluginHost ? m_pluginHost->PluginsFolder() : std::string();
    m_objectLibraries = std::make_unique<orvia::plugins::CPluginExObjManager>(folder);
    orvia::InstallService<orvia::plugins::CPluginExObjManager>(m_objectLibraries.get());
    orvia::InstallService<orvia::views::IPluginObjects>(m_objectLibraries.get());
    m_objectPicker = std::make_unique<orvia::plugins::CPluginObjectPicker>(*m_objectLibraries);
    orvia::InstallService<orvia::views::IPluginObjectPicker>(m_objectPicker.get());
    m_pluginPages = std::make_unique<orvia::plugins::CPluginPropPageMaker>();
    orvia::InstallService<orvia::ui::IPluginPropertyPages>(m_pluginPages.get());
}

// The HTML document type (template 701): pages inside the main window, the
// address box's and save-all's views, the root object's ShowInBrowser and
// pages opened by name.
void COrviaApp::StartHtmlViews()
{
    m_htmlViews = std::make_unique<orvia::plugins::CHTMLBrowserTemplate>();
    m_htmlViews->SetMainWindow(m_mainFrame.get());
    orvia::InstallService<orvia::plugins::CHTMLBrowserTemplate>(m_htmlViews.get());
    orvia::InstallService<orvia::ui::IHtmlBrowser>(m_htmlViews.get());
    orvia::InstallService<orvia::automation::IHtmlBrowserWindow>(m_htmlViews.get());
}

// The playlist document type (template 149): one playlist at a time in the
// main window's child area, opened by name (".ply", ".cpl") and by
// Window > Playlist; the main window's playlist layouts and clock.
void COrviaApp::StartPlaylists()
{
    m_playlists = std::make_unique<orvia::playlist::CPlaylistDocTemplate>();
    m_playlists->SetMainWindow(m_mainFrame.get());
    orvia::InstallService<orvia::playlist::CPlaylistDocTemplate>(m_playlists.get());
    orvia::InstallService<orvia::ui::IPlaylistWindows>(m_playlists.get());
    // The open playlist's take control, waits and look.
    orvia::InstallService<orvia::playlist::CPlaylistWindowLink>(&m_playlists->WindowLink());
    orvia::InstallService<orvia::IPlaylistWindow>(&m_playlists->WindowLink());
    orvia::InstallService<orvia::IPlaylistWaits>(&m_playlists->WindowLink());
    orvia::InstallService<orvia::playlist::CPlayListTheme>(&m_playlists->Theme());
    orvia::InstallService<orvia::automation::IPlaylistTheme>(&m_playlists->Theme());
    // A frame buffer's playlist take reaches the main frame through it.
    orvia::InstallService<orvia::IPlaylistLinePlayer>(&m_playlists->LinePlayer());
    orvia::InstallService<orvia::playlist::CPlayListClipGate>(&m_playlists->ClipGate());
    orvia::InstallService<orvia::IClipPlayGate>(&m_playlists->ClipGate());
    // The root object's OpenPlaylist, ActivePlaylist, CreatePlaylist and CreateCustomPlaylist.
    orvia::InstallService<orvia::automation::IPlaylistDocuments>(&m_playlists->Documents());
}

// Fresh profiles show the three docking windows; otherwise each shows when
// its window key was saved.
void COrviaApp::RestoreWindows()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    // Browsers (one for a fresh profile, else the saved ones) are restored
    // by their subsystem; the HTML views saved at the last exit open again.
    StartBrowserWindows();
    // The ITV event control, with the interactive-TV engine plug-in.
    if (m_pluginHost)
        m_pluginHost->RestoreITVEventControl();
    if (const int htmlViews = ProfileInt("HTMLViews", "Count", 0); htmlViews > 0 && m_htmlViews)
        m_htmlViews->RestoreViews(htmlViews);
    m_shown.sceneGraph = m_freshProfile || store.KeyExists(QStringLiteral("Scene Graph"));
    m_shown.timeline = m_freshProfile || store.KeyExists(QStringLiteral("Time Line"));
    m_shown.sceneTree = m_freshProfile || store.KeyExists(QStringLiteral("Scene Tree"));
    m_shown.keyframeGraph = store.KeyExists(QStringLiteral("Key Frame"));
}

void COrviaApp::StartMacrosAndDevices()
{
    m_splash.Show("Reading hardware settings from registry...");
    // Older set-ups are converted and written back in the newer form, which
    // the frame buffers read when they start; the safe-title area follows.
    if (m_frameCore) {
        m_frameCore->RestoreBoardSetup(nullptr, nullptr);
        m_frameCore->LoadSaveSafeTitle(true);
    }
    m_splash.Show("Searching for Clip Devices...");
    // The audio device plays on the ALSA device the setting names.
    QString audioOutput = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString("Settings", "Audio Hardware Device").trimmed();
    if (audioOutput.isEmpty())
        audioOutput = QStringLiteral("default");
    m_clipDevices = std::make_unique<orvia::devices::CClipDeviceSet>(
        [device = audioOutput.toStdString()] { return orvia::MakeAlsaPcmSinkFor(device); });
    orvia::InstallService<orvia::IClipDevices>(&m_clipDevices->Service());
    orvia::InstallService<orvia::IAudioHardware>(m_clipDevices.get());
    // The renderer boards' configuration as user profiles store and load it.
    orvia::InstallService<orvia::IRendererConfiguration>(m_clipDevices.get());
    // The clip server: its DDR for the configuration dialog, its stills for the 2D images.
    orvia::InstallService<orvia::devices::CClipServerDdrHardware>(&m_clipDevices->ClipServerDdr());
    orvia::InstallService<orvia::IStillStoreOpener>(&m_clipDevices->StillOpener());
    // The board clip player's and the audio device's file picker.
    orvia::InstallService<orvia::devices::IClipFileChooser>(
        m_clipDevices->KeepFileChooser(std::make_unique<CClipFileChooserDialog>()));
    CLogger::Instance().Log(7, "Main", "Clip devices started: %d", static_cast<int>(m_clipDevices->Initialize()));
    // The renderer boards' global GPIs read their messages through the GPI
    // manager's host. The boards give their inputs once their device is
    // here; until then no GPI is an input and nothing is armed.
    orvia::InstallService<orvia::devices::CGlobalGpiControl>(
        &m_clipDevices->StartGlobalGpis(m_playbackEvents.get(), m_clipDevices->ZarnGpiInputs()));
    // The Zarn boards: the main window hears their GPI notices (it was made
    // before them, so it is registered here), the pauses use their GPIs.
    m_rendererHardware = std::make_unique<orvia::ui::CZarnRendererHardware>(m_clipDevices->Zarn());
    orvia::InstallService<orvia::ui::IRendererHardware>(m_rendererHardware.get());
    if (m_mainFrame && !m_rendererHardware->HasMessageWindow())
        m_rendererHardware->SetMessageWindow(m_mainFrame.get());
    if (m_gpi)
        m_gpi->SetZarnHardware(&m_clipDevices->Zarn());
    // The playlists' GPI waits of the ordinary mode.
    orvia::InstallService<orvia::devices::CZarnHardware>(&m_clipDevices->Zarn());
    // The clip control panels' document type over the devices.
    m_clipPanels = std::make_unique<orvia::CClipPanelAdapter>(*m_clipDevices, m_mainFrame.get());
    m_splash.Show("Initializing User Interface...");
    StartMacroEngine();
}

// The one canvas document, published as the scene's document and as the
// undo histories' host.
void COrviaApp::CreateCanvas()
{
    // Every scene made from here on keeps its named transitions.
    m_transformEvents = std::make_unique<CTransformEventsFactory>();
    orvia::InstallService<orvia::ITransformEventsFactory>(m_transformEvents.get());
    // Every primitive made or read from here on gets its object effects.
    m_objectEffects = std::make_unique<CObjectEffectFactory>();
    orvia::InstallService<orvia::IObjectEffectFactory>(m_objectEffects.get());
    // Every text window animates its characters with the advanced text effects.
    m_textEffects = std::make_unique<CTextEffectMaker>();
    orvia::InstallService<orvia::ITextEffectMaker>(m_textEffects.get());
    // Every frame buffer made from here on makes its cut effects by name.
    m_cutEffects = std::make_unique<orvia::CCutEffectFactory>();
    orvia::InstallService<orvia::IOutputCutEffectFactory>(m_cutEffects.get());
    // Every software play loads its message's pauses and clips by frame.
    m_timedEvents = std::make_unique<CTimedEventMapFactory>();
    orvia::InstallService<orvia::ITimedEventMapFactory>(m_timedEvents.get());
    // Every image read from here on gets its image effect.
    m_imageEffects = std::make_unique<orvia::CImageEffectMaker>();
    orvia::InstallService<orvia::IImageEffectMaker>(m_imageEffects.get());
    // Every scene registers with the metadata library as it is made: the
    // library is loaded before the document's first scene.
    LoadMetadataBrowser();
    m_xmpRules = std::make_unique<orvia::CMetadataRuleLibrary>(m_metadata);
    orvia::InstallService<orvia::IXmpRuleLibrary>(m_xmpRules.get());
    m_metadataNamespaces = std::make_unique<orvia::CMetadataNamespaceLibrary>(m_metadata);
    orvia::InstallService<orvia::automation::IMetadataNamespaces>(m_metadataNamespaces.get());
    m_imageMetadata = std::make_unique<orvia::CMetadataImageLibrary>(m_metadata);
    orvia::InstallService<orvia::IImageMetadata>(m_imageMetadata.get());
    // The document's sections of the scene streams that messages carry; they
    // keep the load diagnostics, which the new canvas starts afresh.
    m_streamSections = std::make_unique<orvia::CDocumentStreamSections>();
    orvia::InstallService<orvia::ISceneStreamSections>(m_streamSections.get());
    m_document = std::make_unique<CTimelineDoc>();
    m_document->OnNewDocument();
    LoadStdProfileSettings(CRecentFileList::kDefaultSize);
    orvia::InstallService<CTimelineDoc>(m_document.get());
    orvia::InstallService<orvia::ISceneDocument>(m_document.get());
    orvia::InstallService<orvia::IUndoHost>(m_document.get());
    // XMLUpdate builds its descriptions into this document.
    m_xmlTemplateUpdater = std::make_unique<orvia::xmltemplates::CXmlTemplateUpdater>();
    orvia::InstallService<orvia::automation::IXmlTemplateUpdate>(m_xmlTemplateUpdater.get());
    m_xmlMovieObjects = std::make_unique<orvia::CXmlMovieObjects>();
    orvia::InstallService<orvia::xmltemplates::IMovieObjects>(m_xmlMovieObjects.get());
    // The document's Close asks the application to close it.
    InstallDocumentOwner();
    // The style document's window is the properties window: it opens with
    // the canvas, and closes again when a saved profile kept it closed.
    orvia::PendingSubsystem("Style sheet", "OpenStyleDocument");
    if (HasWindows() && CreatePropertiesWindow()) {
        m_shown.propertySheet = true;
        if (!m_freshProfile && !orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("Property Sheet")) && !m_uiHidden) {
            m_shown.propertySheet = false;
            ShowWindows(orvia::WindowKind::Properties, false);
        }
    }
    m_basicWindowsOnly = false;
}

// The frame-buffer manager: board search, the start of each channel, the GPU
// set-up (OpenGL on the process's display), the 3D canvas set-up.
void COrviaApp::StartSdBoardController()
{
    auto* manager = m_document ? dynamic_cast<orvia::CFrameBufferMgr*>(m_document->GetFrameBufferMgr()) : nullptr;
    if (!manager || m_sdBoardController)
        return;
    bool found = false;
    for (int32_t board = 0; board <= orvia::CZarnLeBoardCtlr::kLastChannel; ++board)
        found = found || manager->FindFrameBufferByBoard(board, orvia::CFrameBufferMgr::kKindSd) != nullptr;
    if (!found)
        return;
    // Looked up at each call: the outputs may be rebuilt by the hardware sheet.
    m_sdBoardController = std::make_unique<orvia::CZarnLeBoardCtlr>(
        [manager](int32_t board) {
            return dynamic_cast<orvia::CFrameBufferKor*>(
                manager->FindFrameBufferByBoard(board, orvia::CFrameBufferMgr::kKindSd));
        },
        [] { return orvia::ui::CBlixPanel::GetCurrentBoardNum(); });
    orvia::InstallService<orvia::ISdBoardController>(m_sdBoardController.get());
}

void COrviaApp::StartFrameBuffers()
{
    // The custom properties need no load here: nothing of them is stored,
    // and the plug-ins have registered theirs anew as they connected.
    orvia::IFrameBufferManager* frameBuffers = m_document->GetFrameBufferMgr();
    // The renderer board's libraries, from the folder the settings name (none
    // when it names none: the renderer then answers its defaults).
    orvia::ServiceOrDefault<CDualGL>().ZarnGL()->LoadFunctionTable();
    // Shared frames an Orvia that ended left behind (127 MB for a 1080 output
    // of 16 frames) are removed before the outputs make their own.
    orvia::CFrameBufferSharedMemory::ReclaimStale();
    StartStreamingInputs();
    frameBuffers->SearchBoards();
    // The message status rows follow the outputs the search found.
    if (orvia::IFrameBufferStatusView* status = orvia::Service<orvia::IFrameBufferStatusView>())
        status->Fill(frameBuffers);
    frameBuffers->StartFrameBuffers();
    StartSdBoardController();
    StartBoardTools();
    if (m_clipPanels)
        m_clipPanels->InstallRecordTarget();
    // The record dialog's timers, macros and playlist, above the targets before.
    m_recordTargetOwners = std::make_unique<orvia::CRecordTargetOwners>(m_clockTimers.get(), m_playlists.get());
    m_recordTargetOwners->Install();
    // Each output with a board record takes its video format.
    m_frameCore->LoadVideoFormats(false, -1, frameBuffers);
    StartOpenGL();
    frameBuffers->SetupGpu();
    frameBuffers->Init3D();
    orvia::WarmUpFirstRead(orvia::CFrameBufferChannelControl::RealManagerOf(*m_document));
    // The document's output commands reach the channels through this.
    if (orvia::CFrameBufferMgr* manager = orvia::CFrameBufferChannelControl::RealManagerOf(*m_document)) {
        m_channelControl = std::make_unique<orvia::CFrameBufferChannelControl>(*m_document, *manager);
        orvia::InstallService<orvia::IOutputChannelControl>(m_channelControl.get());
    }
}

void COrviaApp::ShowMainWindow()
{
    if (HasWindows()) {
        CreateCanvasView();
        OpenSavedEditingWindows();
        // The saved play-out mode takes the menus and windows once.
        if (m_mainFrame && m_mainFrame->IsPlayoutMode())
            ApplyPlayoutMenus();
    } else {
        // Headless there are no menus or windows for play-out mode to strip.
        BindOutputsWithoutView();
    }
    if (m_uiHidden)
        m_splash.Show("Hiding Orvia UI for automated use...");
}

void COrviaApp::StartRemoteControl()
{
    m_splash.Show("Initializing Vexlan...");
    // The remote commands reach the main frame's read road.
    m_remote = std::make_unique<orvia::RemoteControlHost>(*m_frameCore);
    m_remote->Start(orvia::ServiceOrDefault<CRegistryStore>(), orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
    InstallTemplateFieldReport(m_remote.get());
}

void COrviaApp::FinishWindows()
{
    // The status bar is repainted while the main window shows.
    if (m_mainFrame && m_mainFrame->isVisible() && m_mainFrame->GetStatusBar())
        m_mainFrame->GetStatusBar()->update();
    m_splash.Show("Checking for off-screen windows...");
    if (m_mainFrame)
        m_mainFrame->BringChildrenIntoView();
    m_windowTable = orvia::BuildWindowTable(m_shown);
    CreateWindowCommands();
    m_splash.Close();
}

void COrviaApp::ReadViewAdjust()
{
    m_viewAdjust = static_cast<int32_t>(orvia::ServiceOrDefault<CRegistryStore>().GetDword(
        Section("Preference"), Section("XY VIEW ADJUST"), static_cast<uint32_t>(m_viewAdjust)));
}

void COrviaApp::StartNetworkTransitions()
{
    if (!orvia::transitions::NetworkTransitionsEnabled())
        return;
    auto* control = orvia::Service<orvia::transitions::INetworkTransitionsControl>();
    if (!control)
        return;
    // The defaults, then the stored ports; a failure is not acted on.
    orvia::transitions::NetworkPortSettings ports;
    ports.Load();
    control->StartNetworkTransitions(ports);
}

// Brings OpenGL up on the process's display and reports the renderer.
bool COrviaApp::StartOpenGL()
{
    if (m_glWarmUp.joinable())
        m_glWarmUp.join();
    orvia::EglDisplay& display = orvia::ServiceOrDefault<orvia::EglDisplay>();
    const orvia::EglDisplay::GLInfo info = display.IsValid() ? display.GetGLInfo() : orvia::EglDisplay::GLInfo{};
    if (info.renderer.empty()) {
        std::fprintf(stderr, "orvia: OpenGL is not available: %s\n", display.Error().c_str());
        CLogger::Instance().Log(15, "Main", "OpenGL is not available: %s", display.Error().c_str());
        return false;
    }
    CWGLWnd::EnsureProbed();
    std::printf("OpenGL renderer: %s (%s, %s)\n", info.renderer.c_str(), info.vendor.c_str(), info.version.c_str());
    std::fflush(stdout);
    CLogger::Instance().Log(1, "Main", "OpenGL renderer %s, vendor %s, version %s", info.renderer.c_str(),
                            info.vendor.c_str(), info.version.c_str());
    // Only the software renderer has drawing threads to choose.
    if (info.renderer.find("llvmpipe") != std::string::npos)
        CLogger::Instance().Log(1, "Main", "Software renderer drawing threads: %u", m_softwareRendererThreads);
    return true;
}

// Missing OpenGL features are reported and start-up goes on.
void COrviaApp::ReportOpenGL()
{
    if (!orvia::CapabilitiesRead())
        return;
    const std::string missing = orvia::MissingOpenGLFeatures(orvia::Capabilities(), 0);
    if (!missing.empty())
        DoMessageBox(QString::fromStdString(missing), orvia::MB_ICONSTOP);
}

// The file named on the command line, opened by name as every file is (the
// open counts as unattended meanwhile). A file that opens nothing is logged
// as not opened; start-up goes on either way.
bool COrviaApp::ProcessShellCommand()
{
    m_inShellCommand = true;
    m_splash.Show("Processing startup info...");
    const QString file = m_commandLine.FileName();
    // Only a regular file that opens goes to the readers: a folder, a FIFO
    // or a device would keep start-up waiting.
    const QString problem = file.isEmpty() ? QString() : orvia::CommandLineFile::Problem(file);
    if (!file.isEmpty() && (!problem.isEmpty() || OpenDocumentFileW(file, false) == OpenResult::Nothing)) {
        // A file that cannot be opened never ends start-up.
        const std::string utf8 = file.toStdString();
        CLogger::Instance().Log(7, "SplashScreen", "Could not open file \"%s\" from command line", utf8.c_str());
        std::printf("Could not open file \"%s\" from command line\n", utf8.c_str());
        if (!problem.isEmpty()) {
            const std::string reason = problem.toStdString();
            CLogger::Instance().Log(7, "SplashScreen", "\"%s\": %s", utf8.c_str(), reason.c_str());
        }
    }
    m_inShellCommand = false;
    if (HasWindows())
        ShowOpenedMessage();
    return true;
}

void COrviaApp::ReadLateSettings()
{
    m_autoFollowSingleTake = ProfileInt("Settings", "Auto Follow Single Take", m_autoFollowSingleTake);
    m_advancedVlOrdering = ProfileInt("Settings", "Advanced VL Ordering Options", m_advancedVlOrdering);
}

// A launcher that started Orvia for automation waits on "OrviaStartupEvent".
void COrviaApp::SignalStartupEvent()
{
    if (!m_uiHidden)
        return;
    orvia::NamedEvent event;
    if (event.Open("OrviaStartupEvent")) {
        CLogger::Instance().Log(1, "SplashScreen", "Setting Orvia Startup Event");
        event.Set();
    } else {
        CLogger::Instance().Log(3, "SplashScreen", "Orvia Startup Event not found");
    }
}

void COrviaApp::SetLandscapeDefault()
{
    const QString printer = orvia::CPrinterSetup::DefaultPrinterName();
    if (m_printerSetup.SetLandscapeDefault(printer)) {
        CLogger::Instance().Log(1, "Main", "Printer set-up: landscape on \"%s\"", printer.toUtf8().constData());
    } else {
        CLogger::Instance().Log(1, "Main", "Printer set-up: no default printer");
    }
}
