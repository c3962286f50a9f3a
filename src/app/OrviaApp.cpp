#include "app/DisplaySetup.h"
#include "app/OrviaApp.h"
#include "app/EditingWindows.h"
#include "app/ProfileLayoutRestorer.h"
#include "app/ClipPanelAdapter.h"
#include "app/RecordTargetOwners.h"
#include "devices/ClipDeviceSet.h"
#include "output/sdboard/ZarnLeBoardCtlr.h"
#include "ui/BarDocking.h"
#include "ui/ports/RendererHardware.h"
#include "ui/ports/StillStoreImport.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/selection/SelectionFactory.h"
#include "macros/controls/ShotBoxMacroChoices.h"
#include "macros/shotbox/MacroShotBoxWindow.h"
#include "macros/state/MacroHost.h"
#include "app/CanvasTimelineControl.h"
#include "plugins/host/PluginHost.h"
#include "output/ports/OutputPluginEvents.h"
#include "plugins/host/PluginHostOutputs.h"
#include "plugins/clipdevice/PluginClipDeviceList.h"
#include "ui/boards/EffectsBoardDialogs.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/ExternalStreamingInputs.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/PluginObjectTextureLayers.h"
#include "plugins/objects3d/dialogs/PluginObjectPicker.h"
#include "plugins/objects3d/dialogs/PluginPropPageMaker.h"
#include "assetbrowser/BrowserDataSourceList.h"
#include "assetbrowser/datasources/DataSourceSelectionRunner.h"
#include "assetbrowser/frame/BrowserWindowList.h"
#include "assetbrowser/dblink/DbLinkDialogRunner.h"
#include "ui/effectdialogs/OffscreenFontSample.h"
#include "assetbrowser/AssetBrowserDatabase.h"
#include "assetbrowser/catalogues/QueltaReady.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "assetdb/DragRecordTokens.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/properties/CustomProperties.h"

#include "app/ModelFileImport.h"
#include "app/CharacterMovies.h"
#include "app/MovieLayerSlots.h"
#include "app/MovieServices.h"
#include "app/GpiServices.h"
#include "app/DataObjectAutomation.h"
#include "app/DataTargetUpdateQueue.h"
#include "app/PlaybackEventServices.h"
#include "events/chain/PlaybackEventCodec.h"

#include "app/AutomationRunMode.h"

#include "app/AutomatedClientWatch.h"
#include "app/ParameterLibrary.h"
#include "app/AutomationRootHost.h"
#include "automation/AutomationWaits.h"
#include "automation/server/AutomationServer.h"
#include "app/CanvasDocumentOwner.h"
#include "app/MetadataImageLibrary.h"
#include "app/MetadataNamespaceLibrary.h"
#include "app/MetadataRuleLibrary.h"
#include "app/OrviaGuiApplication.h"
#include "app/QtImageClipboard.h"
#include "app/QtMonitorLayout.h"
#include "app/QtOutputWindowSurfaces.h"
#include "app/QtSceneClipboard.h"
#include "app/RemoteControlHost.h"
#include "remote/VLCmdProcess.h"
#include "app/RemoteTemplateFieldReport.h"
#include "app/ClockTimerKeyFilter.h"
#include "app/MacroHotKeyFilter.h"
#include "app/TransitionHotKeyFilter.h"
#include "app/UnattendedDialogs.h"
#include "core/crash/CrashHandler.h"
#include "core/crash/SeException.h"
#include "output/ports/OutputMainWindow.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/OutputEraseStatus.h"
#include "scene/ports/MainFrameStatus.h"
#include "document/timed/TimedEventMapFactory.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/textfx/TextEffectMaker.h"
#include "effects/cuts/CutEffectFactory.h"
#include "effects/image/ImageEffectMaker.h"
#include "mainframe/FrameBufferChannelControl.h"
#include "mainframe/MainFrame.h"
#include "objects2d/ports/ImageHost.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "output/OutputTextWindowHost.h"
#include "app/LegacyMessageTranslatorAdapter.h"
#include "ui/legacy/LegacyExchange.h"
#include "views/legacy/VnxFontSet.h"
#include "output/audio/AlarmSoundPlayer.h"
#include "templates3d/characters/CharacterTextureLayers.h"
#include "templates3d/fborender/TemplateFboRenderer.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "render/SurfaceTexturePoolService.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "models3d/primitive/MeshTextureLayers.h"
#include "scene/ports/StringEntryDialog.h"
#include "views/ports/DroppedPicturePlacement.h"
#include "views/ports/DataObjectParameters.h"
#include "views/ports/ObjectChangedPanels.h"
#include "app/DdeDocumentCommands.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/properties/PropertyBars.h"
#include "ui/transitiondialogs/ConditionalTransitionWindows.h"
#include "ui/AssetFileChooser.h"
#include "ui/KeyRouter.h"
#include "app/ShellOpenBus.h"
#include "ui/MainFrameWarningBoxes.h"
#include "ui/controls/CustomColourSets.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/spelling/CanvasSpellCheck.h"
#include "ui/spelling/SpellingLibrary.h"
#include "ui/CanvasBulletParts.h"
#include "ui/CanvasViewPort.h"
#include "ui/FontDlgBarMaker.h"
#include "ui/colour/ColorPickerDialogs.h"
#include "ui/KeyboardLockLights.h"
#include "app/TemplateCanvasView.h"
#include "ui/DocumentDialogs.h"
#include "ui/PreloadTimeDialog.h"
#include "ui/RowTabDialogs.h"
#include "ui/keyframes/KeyframeDialogService.h"
#include "ui/MessageNumberField.h"
#include "ui/QtPreferencePages.h"
#include "ui/eventdialogs/AddEventDialogService.h"
#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/MainFrameWnd.h"
#include "app/MessageKindReaders.h"
#include "app/SdBoardTools.h"
#include "app/ClockTimerPageLink.h"
#include "ui/ClockTimerControl.h"
#include "ui/MoviePropertiesEditor.h"
#include "ui/TallMovieWarningDialog.h"
#include "ui/KeypadKeyFilter.h"
#include "ui/PlaybackKeyFilter.h"
#include "ui/DataSourceSetup.h"
#include "ui/QtInputState.h"
#include "ui/TouchRouter.h"
#include "touch/TouchLibraries.h"
#include "touch/dialogs/HotSpotDialogs.h"
#include "touch/ports/MonitorPower.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/effectdialogs/DefaultEffectsEditor.h"
#include "ui/effectdialogs/SplineEditor.h"
#include "ui/properties/CurrentOutputAlignment.h"
#include "ui/properties/PlayoutPages.h"
#include "ui/effectdialogs/TextEffectsEditor.h"
#include "views/CanvasOutputs.h"
#include "xmltemplates/builder/XmlTemplateUpdater.h"
#include "app/XmlMovieObjects.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"


#include <cstdio>


COrviaApp::COrviaApp(int& argc, char** argv)
    : m_argc(argc), m_argv(argv), m_commandLine(std::vector<std::string>(argv + 1, argv + argc)),
      m_accelerators(std::make_unique<CAcceleratorManager>()), m_currentTime(std::make_unique<CCurrentTime>())
{
    orvia::InstallService<COrviaApp>(this);
    orvia::InstallService<orvia::StopRequest>(&m_stopRequest);
}

COrviaApp::~COrviaApp()
{
    ReleaseWithoutExit();
    m_shutdownSignals.reset();
    orvia::InstallService<orvia::StopRequest>(nullptr);
    orvia::InstallService<COrviaApp>(nullptr);
    m_clientWatch.reset();
    m_document.reset();
    orvia::InstallService<orvia::IParameterListFactory>(nullptr);
    orvia::InstallService<orvia::automation::IParameterLibrary>(nullptr);
    orvia::InstallService<orvia::views::IDataObjectParameters>(nullptr);
    orvia::InstallService<orvia::views::IObjectChangedPanels>(nullptr);
    m_objectChangedPanels.reset();
    m_dataObjectParameters.reset();
    m_parameterLibrary.reset();
    m_accelerators.reset();
    m_qtApp.reset();
    m_crashHandler.reset();
}

bool COrviaApp::HasUserSettings()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    return store.KeyExists(QString()) && store.EnumKeys(QString()).size() > 2;
}

int COrviaApp::Run()
{
    if (!m_qtApp)
        return 1;
    if (m_headless) {
        std::printf("Orvia is ready: it runs headless and waits for SIGINT or SIGTERM.\n");
        std::fflush(stdout);
    } else if (m_mainFrame) {
        std::printf("Orvia is ready: its main window is shown.\n");
        std::fflush(stdout);
    }
    m_qtApp->SetIdleTask([this] { OnIdle(); });
    // A signal that came while the system started ends it before the loop.
    if (m_stopRequest.IsRaised())
        return 0;
    return RunGuarded([this] { return m_qtApp->exec(); });
}

void COrviaApp::StartShutdownSignals()
{
    if (m_shutdownSignals)
        return;
    orvia::automation::SetAutomationShutdown(false);
    auto quit = [] {
        // An automation call waiting without limit (a play to its end) ends
        // at its next pump, so the quit is not held up by it.
        orvia::automation::SetAutomationShutdown(true);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    m_shutdownSignals = std::make_unique<orvia::CShutdownSignals>(m_stopRequest, quit, [this] { RecordCleanExit(); });
}

int COrviaApp::RunGuarded(const std::function<int()>& loop)
{
    try {
        return loop();
    } catch (const CSeException& fault) {
        orvia::OrviaGuiApplication::ReportStructuredFault(fault);
        return kStructuredFaultExit;
    }
}

void COrviaApp::OnIdle()
{
    // The remote command processor examines the plays V commands took to air
    // (each finished one is logged and leaves the list its command waits on).
    if (CVLCmdProcess* remote = orvia::Service<CVLCmdProcess>())
        remote->TrackPlays();
    OnIdleWindows();
}

int COrviaApp::DoMessageBox(const QString& prompt, uint32_t type, uint32_t helpId)
{
    (void)helpId; // the help file is not built
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(prompt, type | orvia::MB_TOPMOST));
}

bool COrviaApp::EnableModalSuppressor(bool on)
{
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(on);
    if (on)
        CLogger::Instance().Log(3, "Main", "Modal Suppressor enabled for %s", "");
    else
        CLogger::Instance().Log(3, "Main", "Modal Suppressor disabled");
    return IsModalSuppressorOn();
}

bool COrviaApp::IsModalSuppressorOn()
{
    return orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed();
}

void COrviaApp::InstallPromptHooks()
{
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetHeadless(m_headless || m_uiHidden);
    // Plug-ins and automation clients see every prompt as a status event.
    prompts.SetStatusHook([](const orvia::PromptRecord& prompt) {
        if (orvia::IOutputPluginEvents* events = orvia::Service<orvia::IOutputPluginEvents>())
            events->FireStatus(prompt.statusKind, prompt.text);
    });
    // The main frame's status bar shows what the suppressor answered: pane 0
    // when the prompt was asked on the user-interface thread, the position
    // pane when another thread asked it; without a main window it is logged.
    prompts.SetSuppressedTextHook([this](const QString& text, bool onUiThread) {
        if (onUiThread) {
            ShowSuppressedPrompt(text, false);
            return;
        }
        QMetaObject::invokeMethod(
            m_qtApp.get(), [this, text] { ShowSuppressedPrompt(text, true); }, Qt::QueuedConnection);
    });
}

void COrviaApp::ShowSuppressedPrompt(const QString& text, bool positionPane)
{
    if (!m_mainFrame) {
        CLogger::Instance().Log(3, "MessageBox", "%s", text.toUtf8().constData());
        return;
    }
    if (positionPane)
        m_mainFrame->PostPositionText(text, kSuppressedPromptColor);
    else
        m_mainFrame->SetStatusText(0, text, kSuppressedPromptColor, false);
}

void COrviaApp::EmergencyCleanup()
{
    // Runs inside the crash handler (possibly in a signal handler): nothing
    // more is logged, and only what is safe there is done: in the
    // editing-system mode the editing system's event, opened at start-up,
    // is set (a store and a wake-up).
    CLogger::Instance().Enable(false);
    COrviaApp* app = orvia::Service<COrviaApp>();
    if (app && app->m_editingSystemMode && app->m_advancedModeEvent.IsValid())
        app->m_advancedModeEvent.Set();
}
