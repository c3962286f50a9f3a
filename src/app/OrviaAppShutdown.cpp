// The shutdown sequence of the application object. Steps that may throw run
// under catch-alls of their own; an exception in any other step skips the
// rest of the sequence, the clean-exit marker included, so that the next
// start sees that the last run did not end cleanly.

#include "app/DisplaySetup.h"
#include "app/DataObjectAutomation.h"
#include "app/ClipPanelAdapter.h"
#include "app/DataTargetUpdateQueue.h"
#include "app/OrviaApp.h"
#include "app/RecordTargetOwners.h"

#include "automation/ports/BrowserDatabase.h"
#include "assetbrowser/BrowserDataSourceList.h"
#include "assetbrowser/datasources/DataSourceSelectionRunner.h"
#include "assetbrowser/dblink/DbLinkDialogRunner.h"
#include "ui/effectdialogs/OffscreenFontSample.h"
#include "assetbrowser/AssetBrowserDatabase.h"
#include "assetbrowser/catalogues/QueltaReady.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "assetdb/DragRecordTokens.h"
#include "devices/ClipDevicePlays.h"
#include "devices/ClipDeviceSet.h"
#include "devices/zarn/ZarnHardware.h"
#include "ui/BarDocking.h"
#include "ui/ports/RendererHardware.h"
#include "ui/ports/StillStoreImport.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/ports/ClipFileChooser.h"
#include "objects2d/ports/StillStore.h"
#include "macros/selection/SelectionFactory.h"
#include "macros/state/MacroHost.h"
#include "app/ShellOpenBus.h"

#include "core/ports/CaptureCanvas.h"
#include "app/ports/FileOpeners.h"
#include "plugins/clipdevice/PluginClipDeviceList.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/PluginObjectTextureLayers.h"
#include "views/ports/PluginObjects.h"
#include "ui/ports/PluginPropertyPages.h"
#include "document/ports/FbxSceneStore.h"
#include "document/ports/PluginProperties.h"
#include "scene/ports/PropertyManagerFactory.h"
#include "models3d/ports/FbxImportHost.h"
#include "models3d/ports/PropertyDefinitions.h"
#include "models3d/primitive/MeshTextureLayers.h"
#include "scene/ports/ImportedNodeLinks.h"
#include "scene/ports/LegacyFbxAnimation.h"
#include "ui/boards/EffectsBoardDialogs.h"
#include "ui/transitiondialogs/ConditionalTransitionWindows.h"
#include "ui/controls/BalloonMessages.h"

#include "app/CharacterMovies.h"
#include "app/MovieLayerSlots.h"
#include "app/MovieServices.h"
#include "effects/ports/EffectRandomSeed.h"
#include "output/ports/VideoHardware.h"
#include "scene/ports/ClipBoardObject.h"
#include "app/GpiServices.h"
#include "app/PlaybackEventServices.h"
#include "events/chain/PlaybackEventCodec.h"

#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/ports/EffectPreviewCanvas.h"
#include "text/ports/TextFlowMovies.h"
#include "effects/textfx/TextEffectMaker.h"
#include "effects/cuts/CutEffectFactory.h"
#include "effects/image/ImageEffectMaker.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/MessageHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/InstalledFonts.h"
#include "automation/root/PlaylistLock.h"
#include "automation/server/AutomationServer.h"
#include "automation/ports/ServerLifetime.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "automation/ports/KeyboardLayouts.h"
#include "automation/ports/MetadataNamespaces.h"
#include "text/ports/ElementProxyMaker.h"
#include "output/ports/BoardSettingsDialogs.h"
#include "output/ports/OutputTransport.h"
#include "output/ports/PlayTimedEvents.h"
#include "output/ports/SceneProxyFactory.h"
#include "output/ports/MonitorLayout.h"
#include "output/ports/OutputWindowSurface.h"

#include "mainframe/FrameBufferChannelControl.h"
#include "mainframe/MainFrame.h"

#include "app/AutomatedClientWatch.h"
#include "app/CanvasDocumentOwner.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginHostOutputs.h"
#include "ui/ports/AdvancedModeClose.h"
#include "ui/ports/ItvEventWindows.h"
#include "plugins/objects/CustomObjectEvents.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/properties/CustomProperties.h"
#include "scene/ports/PrimitivePlugins.h"
#include "views/ports/ObjectPropertyMenu.h"
#include "platform/log/PendingSubsystem.h"
#include "app/QtImageClipboard.h"
#include "app/QtSceneClipboard.h"
#include "app/RemoteControlHost.h"
#include "transitions/ports/NetworkTransitionsControl.h"
#include "touch/TouchLibraries.h"
#include "touch/ports/MonitorPower.h"
#include "transitions/ports/RulesHost.h"
#include "ui/ports/NetworkTransitionSettings.h"
#include "app/MetadataImageLibrary.h"
#include "app/MetadataNamespaceLibrary.h"
#include "app/MetadataRuleLibrary.h"
#include "app/ModelFileImport.h"
#include "output/audio/AlarmSoundPlayer.h"
#include "render/SurfaceTexturePoolService.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "core/crash/GuardedCall.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/export/ExportFileTypes.h"
#include "app/QuickTimeStartup.h"
#include "document/message/DocumentStreamSections.h"
#include "document/timed/TimedEventMapFactory.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "document/undo/UndoHost.h"
#include "objects2d/ports/ImageClipboard.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "output/FrameBufferManager.h"
#include "output/OutputTextWindowHost.h"
#include "app/LegacyMessageTranslatorAdapter.h"
#include "automation/ports/LegacyMessageTranslator.h"
#include "mainframe/ports/LegacyFetch.h"
#include "ui/legacy/LegacyExchange.h"
#include "views/legacy/VnxFontSet.h"
#include "platform/egl/EglDisplay.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "templates3d/characters/CharacterTextureLayers.h"
#include "text/engine2d/glyphs/GlyphPageStore.h"
#include "templates3d/fborender/TemplateFboRenderer.h"

#include <cstdio>

namespace {

const orvia::CatchAllOptions kShutdownGuard{"Main", false, nullptr};

} // namespace

int COrviaApp::ExitInstance()
{
    m_lifeStage = LifeStage::ShutDown;
    // No open is handed over to a program on its way out.
    m_shellOpen.reset();
    if (m_glWarmUp.joinable())
        m_glWarmUp.join();
    orvia::GuardedCall("Display collection release", [this] {
        if (m_displays)
            m_displays->Stop();
    }, kShutdownGuard);
    try {
        ReleaseSystem();
        RecordCleanExit();
    } catch (...) {
        orvia::LogCaughtException("COrviaApp::ExitInstance", kShutdownGuard);
    }
    if (m_headless)
        std::printf("Shutting down.\n");
    orvia::EglDisplay::Terminate();
    CLogger::Shutdown(true);
    // The shutdown is done: a signal from here on no longer forces it.
    m_shutdownSignals.reset();
    return 0;
}

void COrviaApp::ReleaseSystem()
{
    // No board boots on the way out: the back-ends' texts no longer reach the splash.
    orvia::InstallService<orvia::IStartupSplash>(nullptr);
    ShutdownSubsystems();
    // Help balloons still open close with the windows they point at.
    orvia::ui::CloseAllBalloons();
    DetachCanvasView();
    ReleaseStreamingInputs();
    ReleaseCanvas();
    ReleaseDeviceLibraries();
    ReleaseMainFrame();
    orvia::InstallService<orvia::ui::IConditionalTransitions>(nullptr);
    m_ruleEditor.reset();
    UnloadMetadataLibrary();
    m_windowTable.clear();
}

// Left to the members' own destructors, the document would go before the
// canvas outputs that still hold its frame buffers joined to the window and
// the text windows' host, and the services would be left pointing at what
// went.
void COrviaApp::ReleaseWithoutExit()
{
    if (m_lifeStage != LifeStage::Started)
        return;
    m_lifeStage = LifeStage::ShutDown;
    CLogger::Instance().Log(7, "Main", "The application goes without its shutdown: it takes the system down now");
    if (m_glWarmUp.joinable())
        m_glWarmUp.join();
    try {
        ReleaseSystem();
    } catch (...) {
        orvia::LogCaughtException("COrviaApp::~COrviaApp", kShutdownGuard);
    }
}

void COrviaApp::ShutdownSubsystems()
{
    // No watch reports its client once the shutdown runs.
    m_clientWatch.reset();
    InstallTemplateFieldReport(nullptr);
    if (m_remote)
        orvia::GuardedCall("Remote control shutdown", [this] { m_remote->Stop(); }, kShutdownGuard);
    // The network transitions end before the frame buffers they serve.
    orvia::GuardedCall(
        "Network transitions stop",
        [] {
            if (auto* control = orvia::Service<orvia::transitions::INetworkTransitionsControl>())
                control->StopNetworkTransitions();
        },
        kShutdownGuard);
    orvia::GuardedCall("Touch input shutdown", [this] { ShutdownTouchLibraries(); }, kShutdownGuard);
    orvia::GuardedCall("Clip devices shutdown", [this] { ShutdownClipDevices(); }, kShutdownGuard);
    orvia::GuardedCall("Macros stop", [this] { StopMacros(); }, kShutdownGuard);
    orvia::GuardedCall("Outputs stop", [this] { StopOutputsBeforePlugins(); }, kShutdownGuard);
    orvia::GuardedCall("Plug-ins release", [this] { ReleasePlugins(); }, kShutdownGuard);
    RevokeClassObjects();
}

// The automation server leaves the bus, giving back every object its
// clients held, before the application's parts go.
void COrviaApp::RevokeClassObjects()
{
    if (m_automationServer) {
        orvia::InstallService<orvia::ui::IAutomationClients>(nullptr);
        orvia::InstallService<orvia::automation::IServerLifetime>(nullptr);
        m_automationServer->Stop();
        m_automationServer.reset();
    }
    orvia::InstallService<orvia::IElementProxyMaker>(nullptr);
    orvia::InstallService<orvia::IRulesHost>(nullptr);
    orvia::InstallService<orvia::transitions::INetworkTransitionsControl>(nullptr);
    orvia::InstallService<orvia::ui::INetworkTransitionSettings>(nullptr);
    orvia::InstallService<orvia::automation::IImageObjects>(nullptr);
    orvia::InstallService<orvia::ISceneProxyFactory>(nullptr);
    orvia::InstallService<orvia::automation::IElementCanvas>(nullptr);
    orvia::InstallService<orvia::ICaptureCanvas>(nullptr);
    orvia::InstallService<orvia::automation::IKeyboardLayouts>(nullptr);
    orvia::InstallService<orvia::automation::CPlaylistLock>(nullptr);
    orvia::InstallService<orvia::automation::CInstalledFonts>(nullptr);
    orvia::InstallService<orvia::CExportFileTypes>(nullptr);
    orvia::app::StopQuickTime();
    orvia::InstallService<orvia::automation::IOutputChannelHost>(nullptr);
    orvia::InstallService<orvia::ui::IAdvancedModeClose>(nullptr);
    orvia::InstallService<orvia::automation::CActiveCanvasProxyList>(nullptr);
    orvia::InstallService<orvia::automation::IMessageHost>(nullptr);
    orvia::InstallService<orvia::automation::IFrameBufferHost>(nullptr);
    orvia::InstallService<orvia::automation::IRootObjectHost>(nullptr);
}

// The canvas document and the engines' services are withdrawn before they go.
void COrviaApp::ReleaseCanvas()
{
    StopBrowserWindows();
    orvia::InstallService<orvia::SceneSettingCatalogue>(nullptr);
    orvia::InstallService<orvia::ISurfaceTexturePool>(nullptr);
    orvia::InstallService<orvia::ISceneStreamSections>(nullptr);
    DestroyCanvasDocument();
    m_documentOwner.reset();
    // The hot spots and overlay layers went with the document.
    m_touchLibraries.reset();
    orvia::InstallService<orvia::touch::IMonitorPower>(nullptr);
    m_monitorPower.reset();
    orvia::InstallService<CCurrentTime>(nullptr);
    // The document's scenes have left the metadata library.
    orvia::InstallService<orvia::IXmpRuleLibrary>(nullptr);
    m_xmpRules.reset();
    orvia::InstallService<orvia::automation::IMetadataNamespaces>(nullptr);
    m_metadataNamespaces.reset();
    orvia::InstallService<orvia::IImageMetadata>(nullptr);
    m_imageMetadata.reset();
    orvia::InstallService<orvia::IImageClipboard>(nullptr);
    orvia::InstallService<orvia::ui::CInterfaceLock>(nullptr);
    orvia::InstallService<orvia::IMonitorLayout>(nullptr);
    orvia::InstallService<orvia::IOutputWindowSurfaces>(nullptr);
    orvia::InstallService<orvia::IAlarmSound>(nullptr);
    m_alarmSounds.reset();
    orvia::InstallService<orvia::IObjectTextureLayers>(nullptr);
    orvia::InstallService<orvia::IOutputTemplateRenderer>(nullptr);
    orvia::InstallService<orvia::views::I3DObjectImport>(nullptr);
    orvia::InstallService<orvia::IFbxImportHost>(nullptr);
    orvia::InstallService<orvia::IFbxSceneStore>(nullptr);
    orvia::InstallService<orvia::IPropertyManagerFactory>(nullptr);
    orvia::InstallService<orvia::IPluginProperties>(nullptr);
    orvia::InstallService<orvia::IPropertyDefinitions>(nullptr);
    orvia::InstallService<orvia::IFileOpeners>(nullptr);
    orvia::InstallService<orvia::IImportedNodeLinks>(nullptr);
    orvia::InstallService<orvia::ILegacyFbxAnimation>(nullptr);
    m_modelImport.reset();
    m_pluginLayers.reset();
    m_characterLayers.reset();
    m_templateTargets.reset();
    m_meshLayers.reset();
    orvia::InstallService<orvia::CSpacingAreaMemory>(nullptr);
    m_spacingAreas.reset();
    orvia::InstallService<CGlyphPageStore>(nullptr);
    // What the shared glyph pages hold after the run (their bound shows in a
    // program that ran for days).
    if (m_glyphPages)
        CLogger::Instance().Log(1, "Main",
                                "Glyph pages at exit: %d (%d of fonts no window uses), %zu glyphs, %llu drawn",
                                m_glyphPages->PageCount(), m_glyphPages->UnusedPageCount(), m_glyphPages->EntryCount(),
                                static_cast<unsigned long long>(m_glyphPages->RenderedCount()));
    m_glyphPages.reset();
    orvia::InstallService<orvia::IOutputGpiManager>(nullptr);
    orvia::InstallService<orvia::IGpiPauses>(nullptr);
    orvia::InstallService<orvia::IPauseGpi>(nullptr);
    orvia::InstallService<orvia::IClockTimerGpi>(nullptr);
    orvia::InstallService<orvia::ITransitionGpi>(nullptr);
    orvia::InstallService<orvia::ui::IGlobalGpis>(nullptr);
    m_gpi.reset();
    orvia::InstallService<orvia::automation::IDataObjects>(nullptr);
    orvia::InstallService<orvia::automation::IBrowserDatabase>(nullptr);
    orvia::InstallService<orvia::ui::IBrowserDataSources>(nullptr);
    orvia::InstallService<orvia::ui::IDbLinkDialog>(nullptr);
    orvia::InstallService<orvia::ui::IDataSourceSelection>(nullptr);
    orvia::InstallService<orvia::assetdb::IFontSampleDrawer>(nullptr);
    orvia::InstallService<orvia::assetbrowser::CQueltaReady>(nullptr);
    m_queltaReady.reset();
    m_dataObjects.reset();
    orvia::InstallService<orvia::IDataTargetUpdates>(nullptr);
    orvia::InstallService<orvia::views::IForwardedViewMessages>(nullptr);
    m_dataTargetUpdates.reset();
    orvia::InstallService<orvia::IPlaybackEventHost>(nullptr);
    m_playbackEvents.reset();
    orvia::InstallService<orvia::IEventChainCodec>(nullptr);
    m_eventChains.reset();
    orvia::InstallService<orvia::IObjectMediaUpdates>(nullptr);
    orvia::InstallService<orvia::ui::IMovieDefaults>(nullptr);
    orvia::InstallService<orvia::IMediaObjects>(nullptr);
    orvia::InstallService<orvia::IEffectCanvasView>(nullptr);
    orvia::InstallService<orvia::IEmbeddedMovieSource>(nullptr);
    orvia::InstallService<orvia::IVideoHardware>(nullptr);
    orvia::InstallService<orvia::IEffectRandomSeed>(nullptr);
    orvia::InstallService<orvia::IClipBoardObject>(nullptr);
    orvia::InstallService<orvia::IMovieLayers>(nullptr);
    m_movieLayers.reset();
    orvia::InstallService<orvia::ICharacterMovieSource>(nullptr);
    m_characterMovies.reset();
    m_movieServices.reset();
    orvia::InstallService<orvia::ISceneClipboard>(nullptr);
    orvia::InstallService<orvia::automation::ILegacyMessageTranslator>(nullptr);
    m_legacyTranslator.reset();
    orvia::InstallService<orvia::ILegacyFetch>(nullptr);
    m_legacyExchange.reset();
    if (m_textWindowHost)
        m_textWindowHost->SetLegacyFontTable(nullptr);
    orvia::InstallService<orvia::assetdb::CDragRecordTokens>(nullptr);
    m_dragTokens.reset();
    orvia::InstallService<orvia::ILegacyFontKeys>(nullptr);
    m_legacyFontSlots.reset();
    orvia::InstallService<orvia::ILegacyFontTable>(nullptr);
    m_legacyFonts.reset();
    orvia::InstallService<orvia::ITextWindowHost>(nullptr);
    m_imageClipboard.reset();
    m_interfaceLock.reset();
    m_sceneClipboard.reset();
    m_textWindowHost.reset();
    orvia::InstallService<orvia::IOutputTransportFactory>(nullptr);
    m_transports.reset();
    m_streamSections.reset();
    orvia::InstallService<orvia::ITransformEventsFactory>(nullptr);
    m_transformEvents.reset();
    orvia::InstallService<orvia::IObjectEffectFactory>(nullptr);
    m_objectEffects.reset();
    orvia::InstallService<orvia::ITextEffectMaker>(nullptr);
    m_textEffects.reset();
    orvia::InstallService<orvia::IOutputCutEffectFactory>(nullptr);
    m_cutEffects.reset();
    orvia::InstallService<orvia::ITimedEventMapFactory>(nullptr);
    m_timedEvents.reset();
    orvia::InstallService<orvia::IImageEffectMaker>(nullptr);
    m_imageEffects.reset();
}

void COrviaApp::RecordCleanExit()
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("OrviaStatus"), QStringLiteral("Exit"), 1);
    CLogger::Instance().Log(1, "Main", "Clean exit recorded");
}

// The outputs stop before the plug-ins go: a play still running hands each
// frame's event to the plug-in host on its own thread, and would reach it
// while its plug-ins unload.
void COrviaApp::StopOutputsBeforePlugins()
{
    CTimelineDoc* document = GetTimelineDoc();
    if (orvia::IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr)
        manager->StopAll();
}

// The host's services withdrawn, then every plug-in deleted, then the object classes.
void COrviaApp::ReleasePlugins()
{
    // No custom-object event reaches a plug-in once they start to go.
    orvia::InstallService<orvia::ICustomPrimitiveHost>(nullptr);
    m_customObjectEvents.reset();
    orvia::InstallService<orvia::IAutomationRootFactory>(nullptr);
    orvia::InstallService<orvia::IBoardSettingsDialogs>(nullptr);
    m_boardDialogs.reset();
    if (m_pluginHost) {
        orvia::InstallService<orvia::ui::IItvEventWindows>(nullptr);
        orvia::InstallService<orvia::IOutputPlugins>(nullptr);
        m_pluginOutputs.reset();
        orvia::InstallService<orvia::devices::IPluginClipDevices>(nullptr);
        m_pluginClipDevices.reset();
        m_pluginHost->WithdrawServices();
        m_pluginHost->UnloadAllPlugins();
        m_pluginHost.reset();
    }
    // The object libraries stay loaded (m_objectLibraries) until the
    // application goes; nothing new reaches them.
    orvia::InstallService<orvia::views::IPluginObjects>(nullptr);
    orvia::InstallService<orvia::views::IPluginObjectPicker>(nullptr);
    orvia::InstallService<orvia::ui::IPluginPropertyPages>(nullptr);
    orvia::InstallService<orvia::plugins::CPluginExObjManager>(nullptr);
    // The registrations are remade at every start: they go with the plug-ins.
    orvia::InstallService<orvia::automation::IPluginRegistrations>(nullptr);
    orvia::InstallService<orvia::views::IObjectPropertyMenu>(nullptr);
    orvia::InstallService<orvia::plugins::CCustomProperties>(nullptr);
    m_customProperties.reset();
    // The classes hold the plug-ins' methods: they go after the plug-ins.
    orvia::InstallService<orvia::automation::IObjectClasses>(nullptr);
    m_objectClasses.reset();
}

void COrviaApp::ShutdownClipDevices()
{
    // The record targets chained above the clip panel's go first.
    m_recordTargetOwners.reset();
    // The panels go before the devices they drive.
    m_clipPanels.reset();
    if (!m_clipDevices)
        return;
    orvia::InstallService<orvia::IClipDevices>(nullptr);
    orvia::InstallService<orvia::IAudioHardware>(nullptr);
    orvia::InstallService<orvia::IRendererConfiguration>(nullptr);
    orvia::InstallService<orvia::devices::CGlobalGpiControl>(nullptr);
    // The pauses' waits on the Zarn boards end before the boards close.
    if (m_gpi)
        m_gpi->SetZarnHardware(nullptr);
    orvia::InstallService<orvia::devices::CZarnHardware>(nullptr);
    if (orvia::Service<orvia::ui::IRendererHardware>() == m_rendererHardware.get())
        orvia::InstallService<orvia::ui::IRendererHardware>(nullptr);
    orvia::InstallService<orvia::devices::CClipServerDdrHardware>(nullptr);
    orvia::InstallService<orvia::IStillStoreOpener>(nullptr);
    orvia::InstallService<orvia::ui::IStillStoreImport>(nullptr);
    orvia::InstallService<orvia::devices::IClipFileChooser>(nullptr);
    m_clipDevices->Shutdown();
}
