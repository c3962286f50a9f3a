// The editor's windows of the application object: the main frame's window,
// the canvas view on the document's frame buffers, and the key filter that
// hands key presses to playing messages first. They are made when a display
// is present and, whatever the display, for an automation client, whose
// windows exist but are never shown; a headless program of its own leaves
// the same steps pending and its main frame runs without a window.

#include "app/ExportDialogsSetup.h"
#include "app/OperatorDialogsSetup.h"
#include "app/MainFrameImageHost.h"
#include "app/AutomationRootHost.h"
#include "app/CanvasTimelineControl.h"
#include "app/OrviaApp.h"
#include "app/ClipPanelAdapter.h"
#include "ui/clipdevices/ClipPanelTemplate.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "app/MessageKindReaders.h"
#include "app/SdBoardTools.h"
#include "app/SqueezeLibraryLoader.h"
#include "output/manager/FrameBufferMgr.h"

#include "assetbrowser/frame/BrowserWindowList.h"
#include "plugins/html/HTMLBrowserTemplate.h"
#include "app/MacroHotKeyFilter.h"
#include "app/TransitionHotKeyFilter.h"
#include "app/UnattendedDialogs.h"
#include "app/ClockTimerKeyFilter.h"
#include "document/TimelineDoc.h"
#include "output/manager/FrameBufferMgr.h"
#include "views/keyframes/GraphFrame.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineView.h"
#include "ui/effectdialogs/GraphEaseChooser.h"
#include "document/ports/MessageNumberBar.h"
#include "document/ports/OutputEraseStatus.h"
#include "scene/ports/MainFrameStatus.h"
#include "mainframe/MainFrame.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputVideoFormats.h"
#include "output/ports/OutputStatusRefresh.h"
#include "output/ports/AutomationRunMode.h"
#include "mainframe/ports/FrameWindow.h"
#include "objects2d/ports/BulletPartMaker.h"
#include "objects2d/ports/LoadProgress.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "plugins/itv/ITVEventDocTemplate.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ExternalWaitPrompt.h"
#include "document/ports/InputState.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "scene/ports/ModifierKeys.h"
#include "scene/ports/TimelineControlHost.h"
#include "ui/properties/CurrentOutputAlignment.h"
#include "ui/properties/PlayoutPages.h"
#include "ui/AssetFileChooser.h"
#include "ui/controls/CustomColourSets.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/CanvasBulletParts.h"
#include "ui/CanvasViewPort.h"
#include "app/TemplateCanvasView.h"
#include "ui/DocumentDialogs.h"
#include "ui/PreloadTimeDialog.h"
#include "ui/RowTabDialogs.h"
#include "ui/keyframes/KeyframeDialogService.h"
#include "ui/MessageBoxPresenter.h"
#include "ui/QtPreferencePages.h"
#include "ui/ChildFrame.h"
#include "app/ClockTimerPageLink.h"
#include "ui/ClockTimerControl.h"
#include "ui/MoviePropertiesEditor.h"
#include "ui/TallMovieWarningDialog.h"
#include "ui/effectdialogs/DefaultEffectsEditor.h"
#include "ui/effectdialogs/SplineEditor.h"
#include "ui/effectdialogs/TextEffectsEditor.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainFrameWarningBoxes.h"
#include "automation/ports/LegacyMessageTranslator.h"
#include "mainframe/ports/WarningDialogs.h"
#include "ui/MessageNumberField.h"
#include "ui/KeyboardLockLights.h"
#include "ui/KeypadKeyFilter.h"
#include "ui/PlaybackKeyFilter.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleFrame.h"
#include "ui/properties/StyleView.h"
#include "ui/DataSourceSetup.h"
#include "ui/QtInputState.h"
#include "ui/StatusBarLoadProgress.h"
#include "ui/StatusBarPreload.h"
#include "ui/TouchRouter.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/eventdialogs/AddEventDialogService.h"
#include "ui/eventdialogs/HardwareConfigurationSheet.h"
#include "ui/FontDlgBarMaker.h"
#include "ui/colour/ColorPickerDialogs.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"
#include "views/ports/PositionStatus.h"
#include "views/ports/TextEntryFrame.h"
#include "ui/ports/SpellingDictionary.h"
#include "ui/ports/TemplateUpdateWindow.h"
#include "ui/spelling/CanvasSpellCheck.h"
#include "ui/spelling/SpellingLibrary.h"
#include "views/ports/SpellCheck.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The main frame's docking window that says whether a kind of window is a
// basic one (the shot box is the macros window); the template-update
// window has none and never is.
int DockingWindowOf(orvia::WindowKind kind)
{
    using Frame = orvia::CMainFrame;
    switch (kind) {
    case orvia::WindowKind::Browser: return Frame::kDockBrowser;
    case orvia::WindowKind::ClipControl: return Frame::kDockClipControl;
    case orvia::WindowKind::KeyframeGraph: return Frame::kDockKeyframeGraph;
    case orvia::WindowKind::Playlist: return Frame::kDockPlaylist;
    case orvia::WindowKind::Properties: return Frame::kDockProperties;
    case orvia::WindowKind::SceneGraph: return Frame::kDockSceneGraph;
    case orvia::WindowKind::SceneTree: return Frame::kDockSceneTree;
    case orvia::WindowKind::Timeline: return Frame::kDockTimeline;
    case orvia::WindowKind::ShotBox: return Frame::kDockMacros;
    case orvia::WindowKind::TemplateUpdate: break;
    }
    return -1;
}

} // namespace

// The main frame's colour picker: made hidden by the main window's
// creation (IFrameDialogs), reached by the canvas view (IColorPicker) and
// by the main frame's messages (IFrameColourPicker).
void COrviaApp::InstallColourPicker(bool on)
{
    if (on && !m_colourPickers)
        m_colourPickers = std::make_unique<orvia::ui::CColorPickerDialogs>();
    orvia::ui::CColorPickerDialogs* pickers = on ? m_colourPickers.get() : nullptr;
    orvia::InstallService<orvia::ui::IFrameDialogs>(pickers);
    orvia::InstallService<orvia::views::IColorPicker>(pickers);
    orvia::InstallService<orvia::IFrameColourPicker>(pickers);
    if (!on)
        m_colourPickers.reset();
}

void COrviaApp::CreateMainWindow()
{
    if (!m_frameCore)
        return;
    m_mainFrame = std::make_unique<CMainFrameWnd>(*m_frameCore, m_automated);
    m_splash.Show("Initializing toolbars...");
    if (!m_fontBars) {
        m_fontBars = std::make_unique<orvia::ui::CFontDlgBarMaker>();
        orvia::InstallService<orvia::ui::IFontBar>(m_fontBars.get());
    }
    // The main window's creation makes the hidden colour picker through it.
    InstallColourPicker(true);
    // The main window's creation loads the squeezer library through it.
    static orvia::CSqueezeLibraryLoader squeezeLibrary;
    orvia::InstallService<orvia::ui::ISqueezeLibrary>(&squeezeLibrary);
    InstallHotSpotDialogs(true);
    if (!m_mainFrame->OnCreate()) {
        CLogger::Instance().Log(15, "Main", "The main window could not be created");
        m_mainFrame.reset();
        orvia::InstallService<orvia::ui::IFontBar>(nullptr);
        m_fontBars.reset();
        InstallColourPicker(false);
        InstallHotSpotDialogs(false);
        return;
    }
    orvia::InstallService<orvia::IFrameWindow>(m_mainFrame.get());
    orvia::InstallService<orvia::IProfileWindow>(m_mainFrame.get());
    orvia::InstallService<orvia::views::ITextEntryFrame>(m_mainFrame.get());
    orvia::InstallService<orvia::views::ITimelinePlacement>(m_mainFrame.get());
    orvia::InstallService<orvia::views::IPositionStatus>(m_mainFrame.get());
    orvia::InstallService<orvia::ui::ISceneWindows>(&m_sceneWindows);
    // The scene windows move with the canvas frame while they are anchored.
    m_sceneWindows.SetCanvasFrameSource([this] { return m_mainFrame ? m_mainFrame->GetCanvasFrame() : nullptr; });
    m_sceneWindows.SetAnchored(m_frameCore->Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows));
    // The canvas view's lock commands refresh the scene graph through it.
    orvia::InstallService<orvia::views::ISceneView>(&m_sceneGraphRefresher);
    m_graphEase = std::make_unique<orvia::ui::CGraphEaseChooser>();
    orvia::InstallService<orvia::views::IGraphEaseOptions>(m_graphEase.get());
    // The status bar's CAP and NUM panes follow the keyboards' lock lights.
    m_keyboardLocks = std::make_unique<orvia::ui::CKeyboardLockLights>(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(
        QStringLiteral("Settings"), QStringLiteral("Keyboard Lights Folder"), QStringLiteral("/sys/class/leds")));
    orvia::InstallService<orvia::ui::IKeyboardLocks>(m_keyboardLocks.get());
    m_documentDialogs = std::make_unique<orvia::CDocumentDialogs>(m_mainFrame.get());
    m_docManager.SetParent(m_mainFrame.get());
    orvia::InstallService<orvia::IDocumentDialogs>(m_documentDialogs.get());
    orvia::app::InstallExportDialogs(m_mainFrame.get());
    orvia::app::InstallOperatorDialogs(m_mainFrame.get(), [this]() -> orvia::IFrameBufferManager* {
        CTimelineDoc* document = GetTimelineDoc();
        return document ? document->GetFrameBufferMgr() : nullptr;
    });
    m_rowTabDialogs = std::make_unique<orvia::CRowTabDialogs>(m_mainFrame.get());
    orvia::InstallService<orvia::views::IRowTabDialogs>(m_rowTabDialogs.get());
    InstallTemplateUpdates();
    m_preloadDialog = std::make_unique<orvia::CPreloadTimeDialog>(m_mainFrame.get());
    orvia::InstallService<orvia::views::IPreloadTimeDialog>(m_preloadDialog.get());
    m_keyframeDialogs = std::make_unique<orvia::ui::CKeyframeDialogService>(m_mainFrame.get());
    orvia::InstallService<orvia::views::IKeyframeDialogs>(m_keyframeDialogs.get());
    InstallGeneralDialogs(m_mainFrame.get());
    InstallFontTools(m_mainFrame.get());
    m_preferencePages = std::make_unique<orvia::CQtPreferencePages>(m_mainFrame.get());
    orvia::InstallService<orvia::IPreferencePages>(m_preferencePages.get());
    m_addEventDialog = std::make_unique<CAddEventDialogService>(m_mainFrame.get());
    orvia::InstallService<orvia::IAddEventDialog>(m_addEventDialog.get());
    m_hardwareSheet = std::make_unique<CHardwareConfigurationSheet>(m_mainFrame.get());
    m_hardwareSheet->SetOutputsSource([this] {
        CTimelineDoc* document = GetTimelineDoc();
        return document ? dynamic_cast<orvia::CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
    });
    orvia::InstallService<orvia::IHardwareConfiguration>(m_hardwareSheet.get());
    orvia::InstallService<orvia::ui::IHardwareConfigurationSheet>(m_hardwareSheet.get());
    orvia::InstallService<orvia::ILoadProgress>(m_mainFrame->GetLoadProgress());
    orvia::InstallService<orvia::IPreloadStatusBar>(m_mainFrame->GetPreloadStatusBar());
    orvia::InstallService<orvia::IExternalWaitPrompt>(m_mainFrame->GetExternalWaitPrompt());
    // Made at the main frame's start, with or without windows.
    if (m_inputState) {
        orvia::InstallService<orvia::IInputState>(m_inputState.get());
        m_inputState->SetUserInterfaceHiddenQuery([this] { return m_uiHidden; });
        orvia::InstallService<orvia::IUndoCommandInput>(m_inputState.get());
    }
    if (m_dataSourceSetup)
        m_dataSourceSetup->SetParent(m_mainFrame.get());
    SetUpShortcutKeys();
    InstallMessageBoxes();
    InstallWarningBoxes();
    // The playing messages' keys and the keypad's are the key router's
    // (installed with the main frame's start).
    m_keyFilter = std::make_unique<orvia::CPlaybackKeyFilter>();
    m_keypadFilter = std::make_unique<orvia::CKeypadKeyFilter>(*m_frameCore);
    // The macros' hot keys, installed first so that a transition hot key of
    // a scene on air is offered its press before them.
    m_macroHotKeys = std::make_unique<orvia::CMacroHotKeyFilter>([this] {
        return m_accelerators ? m_accelerators->BuildTable() : std::vector<orvia::ui::AccelTableEntry>{};
    });
    QApplication::instance()->installEventFilter(m_macroHotKeys.get());
    orvia::InstallService<orvia::macros::IMacroHotKeyKeys>(m_macroHotKeys.get());
    m_hotKeyFilter = std::make_unique<orvia::CTransitionHotKeyFilter>();
    QApplication::instance()->installEventFilter(m_hotKeyFilter.get());
    m_clockKeyFilter = std::make_unique<orvia::CClockTimerKeyFilter>(*m_frameCore);
    QApplication::instance()->installEventFilter(m_clockKeyFilter.get());
    // Nobody sees the dialogs of a program hidden for its client.
    if (m_uiHidden) {
        m_unattendedDialogs = std::make_unique<orvia::CUnattendedDialogs>(
            [this] { return m_uiHidden && !(m_mainFrame && m_mainFrame->isVisible()); });
        QApplication::instance()->installEventFilter(m_unattendedDialogs.get());
    }
}

// The main frame's warning boxes on the main window. The "Skip Warnings"
// choice is kept in the profile and handed to the legacy translator.
void COrviaApp::InstallWarningBoxes()
{
    auto skipHook = [](int32_t skip) {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString section = QStringLiteral("VNXFNTSaveOptions");
        const QString entry = QStringLiteral("SkipWarnings");
        if (store.GetProfileInt(section, entry, 0) != skip)
            store.WriteProfileInt(section, entry, skip);
        if (auto* translator = orvia::Service<orvia::automation::ILegacyMessageTranslator>())
            translator->SaveWarningPref(skip);
    };
    m_warningBoxes = std::make_unique<orvia::ui::CMainFrameWarningBoxes>(
        m_mainFrame.get(), orvia::ServiceOrDefault<CRegistryStore>(),
        [this]() -> QWidget* { return m_mainFrame ? m_mainFrame->GetCanvasFrame() : nullptr; }, skipHook);
    orvia::InstallService<orvia::IWarningDialogs>(m_warningBoxes.get());
    m_frameCore->SetHelpFile(m_helpFile);
}

// Prompts show as boxes on the main window; the canvas view's render
// context is lent out while one is up.
void COrviaApp::InstallMessageBoxes()
{
    orvia::ui::CMessageBoxPresenter::ContextLender lender;
    lender.release = [this] { return m_canvasView && m_canvasView->LendContext(); };
    lender.restore = [this] {
        if (m_canvasView)
            m_canvasView->EnsureContextCurrent();
    };
    m_messageBoxes = std::make_shared<orvia::ui::CMessageBoxPresenter>(m_mainFrame.get(), std::move(lender));
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(m_messageBoxes);
}

void COrviaApp::CreateCanvasView()
{
    if (!m_mainFrame || !m_document)
        return;
    m_splash.Show("Initializing canvas...");
    auto* view = new CMfcglView(m_document.get());
    if (!view->OnCreate()) {
        CLogger::Instance().Log(7, "Main", "The canvas view has no render context");
        delete view;
        BindOutputsWithoutView();
        ShowMainWindowUnlessHidden();
        return;
    }
    m_canvasView = view;
    if (m_automationHost)
        m_automationHost->CanvasViewChanged(view);
    m_mainFrame->AddCanvasView(view);
    if (orvia::IFrameBufferManager* manager = m_document->GetFrameBufferMgr()) {
        m_canvasOutputs = std::make_unique<orvia::CCanvasOutputs>(*manager, m_frameCore->GetCanvasCS());
        m_canvasOutputs->Bind(view);
        view->AttachFrameBuffer(m_canvasOutputs->CurrentFrameBuffer());
    }
    view->ApplyBackgroundSettings();
    m_canvasPort = std::make_unique<orvia::CCanvasViewPort>(*view);
    orvia::InstallService<orvia::ICanvasView>(m_canvasPort.get());
    m_templateCanvasView = std::make_unique<orvia::CTemplateCanvasView>(*view);
    orvia::InstallService<orvia::ITemplateCanvasView>(m_templateCanvasView.get());
    if (CChildFrame* frame = m_mainFrame->GetChildFrame()) {
        m_messageNumberField = std::make_unique<orvia::CMessageNumberField>(frame->MessageNumberField(), *m_document);
        orvia::InstallService<orvia::IMessageNumberBar>(m_messageNumberField.get());
        // The box takes its stored width and colour.
        m_mainFrame->LoadSaveMessageCounter(false);
    }
    m_bulletParts = std::make_unique<CCanvasBulletParts>();
    orvia::InstallService<orvia::IBulletPartMaker>(m_bulletParts.get());
    CreateTouchRouting();
    ShowMainWindowUnlessHidden();
    // The canvas frame took its stored size while the client area had not
    // been laid out; the main window's first show shrinks or grows it with
    // the area, and a start that saved that size would give the next start
    // another. Shown, it takes the stored size again.
    if (m_mainFrame->isVisible())
        m_mainFrame->RestoreCanvasLayout();
    // The canvas view's frame is the active child window.
    if (QMdiSubWindow* frame = m_mainFrame->GetCanvasFrame(); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
}

void COrviaApp::ShowMainWindowUnlessHidden()
{
    if (m_mainFrame && !m_uiHidden)
        m_mainFrame->show();
}

void COrviaApp::CreateTouchRouting()
{
    CMfcglView* view = m_canvasView;
    orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr;
    m_touch = std::make_unique<orvia::ui::CTouchRouter>(
        *view,
        [view] {
            const CS canvas = view->GetCanvasCS();
            return QSize(canvas.width, canvas.height);
        },
        [view, manager](const orvia::ui::TouchHit& hit) {
            orvia::CFrameBuffer* buffer =
                hit.output >= 0 && manager ? dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(hit.output))
                                           : view->GetFrameBuffer();
            if (buffer)
                buffer->DoTouch(static_cast<float>(hit.point.x()), static_cast<float>(hit.point.y()),
                                buffer->GetCurrentFrame(), QString());
        });
    m_touch->SetActOnLiftoff(orvia::ui::CTouchRouter::ReadActOnLiftoff());
    m_touch->SetOutputCount(manager ? manager->GetCount() : 0);
}

void COrviaApp::BindOutputsWithoutView()
{
    orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr;
    if (!manager || !m_frameCore)
        return;
    m_canvasOutputs = std::make_unique<orvia::CCanvasOutputs>(*manager, m_frameCore->GetCanvasCS());
    m_canvasOutputs->Bind(nullptr);
    CLogger::Instance().Log(1, "Main", "%d frame buffers joined to the text windows' host without a canvas view",
                            m_canvasOutputs->GetBoundCount());
}

// The "Template Update" window (Alt+T) in the main window's child area,
// placed by its "Template Update" record and stored there when it closes.
void COrviaApp::InstallTemplateUpdates()
{
    orvia::xmltemplates::CTemplateUpdateWindows::Host host;
    host.addFrame = [this](QWidget* view) { return m_mainFrame ? m_mainFrame->AddHidingChildWindow(view) : nullptr; };
    host.place = [this] {
        if (m_mainFrame)
            m_mainFrame->PlaceTemplateUpdate();
    };
    host.saveLayout = [this](QMdiSubWindow* frame, const QString& name) {
        if (m_mainFrame)
            m_mainFrame->SaveFrameLayout(frame, name);
    };
    host.document = [this] { return m_document.get(); };
    m_templateUpdates = std::make_unique<orvia::xmltemplates::CTemplateUpdateWindows>(std::move(host));
    orvia::InstallService<orvia::ui::ITemplateUpdateWindow>(m_templateUpdates.get());
}

// The window kinds the window commands count, make and show. Every kind
// with a template can be made; the shot box is made once at start-up and
// only shown or hidden.
void COrviaApp::CreateWindowCommands()
{
    orvia::WindowKindAccess windows;
    windows.count = [this](orvia::WindowKind kind) { return CountWindows(kind); };
    windows.hasTemplate = [](orvia::WindowKind kind) {
        return kind == orvia::WindowKind::Properties || kind == orvia::WindowKind::Timeline ||
               kind == orvia::WindowKind::SceneGraph || kind == orvia::WindowKind::SceneTree ||
               kind == orvia::WindowKind::KeyframeGraph || kind == orvia::WindowKind::TemplateUpdate ||
               kind == orvia::WindowKind::Playlist || kind == orvia::WindowKind::ClipControl ||
               kind == orvia::WindowKind::Browser;
    };
    windows.create = [this](orvia::WindowKind kind) {
        if (kind == orvia::WindowKind::Properties)
            return CreatePropertiesWindow();
        if (kind == orvia::WindowKind::Timeline)
            return CreateTimelineWindow();
        // The scene windows.
        if (kind == orvia::WindowKind::SceneGraph)
            return CreateSceneGraphWindow();
        if (kind == orvia::WindowKind::SceneTree)
            return CreateSceneTreeWindow();
        if (kind == orvia::WindowKind::KeyframeGraph)
            return CreateKeyframeGraphWindow();
        if (kind == orvia::WindowKind::TemplateUpdate)
            return m_templateUpdates && m_templateUpdates->Open();
        if (kind == orvia::WindowKind::Playlist)
            return m_playlists && m_playlists->NewPlayList() != nullptr;
        if (kind == orvia::WindowKind::ClipControl)
            return m_clipPanels && m_clipPanels->Template().OpenPanel() != nullptr;
        if (kind == orvia::WindowKind::Browser)
            return m_browserWindows && m_browserWindows->OpenBrowser() != nullptr;
        CLogger::Instance().Log(3, "Main", "No window of kind %d is made on request", static_cast<int>(kind));
        return false;
    };
    windows.show = [this](orvia::WindowKind kind, bool shown) { ShowWindows(kind, shown); };
    m_windowCommands = std::make_unique<orvia::CWindowCommands>(
        m_shown, std::move(windows), [this] { return m_document.get(); }, [this] { return m_uiHidden; },
        [this](orvia::WindowKind kind) { return m_frameCore && m_frameCore->IsBasicDockingWindow(DockingWindowOf(kind)); });
    m_windowCommands->SetBasicWindowsOnly(m_basicWindowsOnly);
    // A server's timeline and scene graph go together.
    m_windowCommands->SetServerMode([this] { return m_automated; }, [this] {
        if (auto* content = m_timelineFrame ? dynamic_cast<orvia::timeline::CTimelineFrame*>(m_timelineFrame->widget())
                                            : nullptr)
            content->View().LayoutAllRows();
    });
    InstallLayoutRestore(true);
    if (m_mainFrame)
        m_mainFrame->SetPlayoutMenusHandler([this] { ApplyPlayoutMenus(); });
    if (m_mainFrame)
        m_mainFrame->SetApplicationCommands(CMainFrameWnd::ApplicationCommands{
            [this](uint32_t command) { return OnCommand(command); }, &COrviaApp::HandlesCommand,
            [this](uint32_t command) {
                const std::optional<orvia::CommandUpdate> update = OnUpdateCommand(command);
                return update && update->checked;
            }});
}

bool COrviaApp::CreatePropertiesWindow()
{
    if (!m_mainFrame || !m_document || m_propertiesFrame)
        return m_propertiesFrame != nullptr;
    // The style document attaches the canvas document as its view is made.
    auto* frame = new CStyleFrame(m_document.get());
    m_propertiesFrame = m_mainFrame->AddPropertySheet(frame);
    if (m_propertiesFrame && frame->View())
        InstallSurfacePage(frame->View()->SurfacePage());
    // The style document the browser's "Save to database" and "Update" take.
    if (m_propertiesFrame)
        orvia::InstallService<CStyleDoc>(&frame->Document());
    // The playout page, for a canvas document without a style view of its own.
    if (m_propertiesFrame)
        orvia::InstallService<orvia::IStyleEditor>(frame);
    return m_propertiesFrame != nullptr;
}

// The keyframe graph of the canvas document (one at most), in its saved
// "Key Frame" place.
bool COrviaApp::CreateKeyframeGraphWindow()
{
    if (!m_mainFrame || !m_document || m_keyframeGraphFrame)
        return m_keyframeGraphFrame != nullptr;
    auto* content = new orvia::keyframes::CGraphFrame(*m_document);
    m_keyframeGraphFrame = m_mainFrame->AddHidingChildWindow(content);
    if (!m_keyframeGraphFrame)
        return false;
    m_sceneWindows.SetKeyframeGraphFrame(m_keyframeGraphFrame);
    m_mainFrame->PlaceSceneWindow(orvia::ui::SceneWindowKind::KeyFrame);
    content->OnInitialUpdate();
    return true;
}

int COrviaApp::CountWindows(orvia::WindowKind kind) const
{
    if (kind == orvia::WindowKind::Timeline)
        return m_timelineFrame ? 1 : 0;
    // The scene windows.
    if (kind == orvia::WindowKind::SceneGraph)
        return m_sceneGraphFrame ? 1 : 0;
    if (kind == orvia::WindowKind::SceneTree)
        return m_sceneTreeFrame ? 1 : 0;
    if (kind == orvia::WindowKind::KeyframeGraph)
        return m_keyframeGraphFrame ? 1 : 0;
    if (kind == orvia::WindowKind::Playlist)
        return m_playlists && m_playlists->Frame() ? 1 : 0;
    if (kind == orvia::WindowKind::ClipControl)
        return m_clipPanels ? static_cast<int>(m_clipPanels->Template().Panels().size()) : 0;
    if (kind == orvia::WindowKind::Browser)
        return m_browserWindows ? m_browserWindows->Count() : 0;
    return kind == orvia::WindowKind::Properties && m_propertiesFrame ? 1 : 0;
}

// Play-out mode hides the timeline and the keyframe graph; leaving it shows
// each again as its window flag says. The menu bar follows the mode.
void COrviaApp::ApplyPlayoutMenus()
{
    const bool playout = m_mainFrame && m_mainFrame->IsPlayoutMode();
    if (m_timelineFrame)
        m_timelineFrame->setVisible(!playout && m_shown.timeline);
    if (m_keyframeGraphFrame)
        m_keyframeGraphFrame->setVisible(!playout && m_shown.keyframeGraph);
    if (m_mainFrame)
        m_mainFrame->ApplyPlayoutMenuBar();
}

void COrviaApp::ShowWindows(orvia::WindowKind kind, bool shown)
{
    if (kind == orvia::WindowKind::Properties && m_propertiesFrame)
        m_propertiesFrame->setVisible(shown);
    if (kind == orvia::WindowKind::Timeline && m_timelineFrame)
        m_timelineFrame->setVisible(shown);
    // The scene windows.
    if (kind == orvia::WindowKind::SceneGraph && m_sceneGraphFrame)
        m_sceneGraphFrame->setVisible(shown);
    if (kind == orvia::WindowKind::SceneTree && m_sceneTreeFrame)
        m_sceneTreeFrame->setVisible(shown);
    if (kind == orvia::WindowKind::KeyframeGraph && m_keyframeGraphFrame)
        m_keyframeGraphFrame->setVisible(shown);
    if (kind == orvia::WindowKind::Playlist && m_playlists && m_playlists->Frame())
        m_playlists->Frame()->setVisible(shown);
    if (kind == orvia::WindowKind::Browser && m_browserWindows)
        m_browserWindows->ShowAll(shown);
}

std::span<const COrviaApp::CommandMap::CommandRow> COrviaApp::CommandRows()
{
    using namespace orvia::cmd;
    using Map = CommandMap;
    static constexpr Map::CommandRow kRows[] = {
        Map::Row(ID_TOGGLE_FRAMEBUFFER_OPTION, Map::Run<&COrviaApp::ToggleFrameBufferOption>),
        Map::Row(ID_SHORTCUT_KEYS, Map::Run<&COrviaApp::OnShortcutKeysCommand>),
        Map::Row(ID_TOGGLE_MODAL_SUPPRESSOR, Map::Run<&COrviaApp::OnToggleModalSuppressor>),
        Map::Row(ID_TOGGLE_EVENT_LOGGING, Map::Run<&COrviaApp::ToggleLogging>),
        Map::Row(ID_FILE_OPEN, Map::Run<&COrviaApp::OnFileOpen>),
        Map::Row(ID_APP_ABOUT, Map::Run<&COrviaApp::OnAppAbout>),
        Map::Row(ID_ITV_EVENT_WINDOW, Map::Run<&COrviaApp::OnItvEventWindow>),
        Map::Row(ID_RESET_KEYBOARD, Map::Run<&COrviaApp::OnResetKeyboard>),
        Map::Range(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, Map::Run<&COrviaApp::OnOpenRecentFile>),
        // The scene graph's printout.
        Map::Row(ID_FILE_PRINT, Map::Run<&COrviaApp::OnFilePrint>),
        // New documents and the canvas toggle.
        Map::Row(ID_FILE_NEW, Map::Run<&COrviaApp::OnFileNew>),
        Map::Row(ID_NEW_2D_SCENE, Map::Run<&COrviaApp::OnFileNew>),
        Map::Row(ID_NEW_CANVAS, Map::Run<&COrviaApp::OnNewCanvas>),
        Map::Row(ID_NEW_STYLE_SHEET, Map::Run<&COrviaApp::OnNewStyleSheet>),
        Map::Row(ID_NEW_PLAYLIST, Map::Run<&COrviaApp::OnNewPlaylist>),
        // The Playlist button edits a new playlist too.
        Map::Row(ID_WINDOW_PLAYLIST, Map::Run<&COrviaApp::OnNewPlaylist>),
        Map::Row(ID_WINDOW_CANVASES, Map::Run<&COrviaApp::OnToggleCanvases>),
    };
    return kRows;
}

bool COrviaApp::HandlesCommand(uint32_t command)
{
    return CommandMap::Find(CommandRows(), command) != nullptr || orvia::CWindowCommands::HandlesCommand(command);
}

bool COrviaApp::OnCommand(uint32_t command)
{
    if (const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), command)) {
        row->run(*this, command);
        return true;
    }
    return m_windowCommands && m_windowCommands->OnCommand(command);
}

void COrviaApp::OnShortcutKeysCommand()
{
    OnShortcutKeys();
}

void COrviaApp::OnItvEventWindow()
{
    if (m_pluginHost)
        m_pluginHost->ITVEventDocuments().OnItvEventWindow();
}

std::optional<orvia::CommandUpdate> COrviaApp::OnUpdateCommand(uint32_t command)
{
    if (command == orvia::cmd::ID_TOGGLE_FRAMEBUFFER_OPTION)
        return UpdateFrameBufferOption();
    if (command == orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR)
        return orvia::CommandUpdate{true, IsModalSuppressorOn()};
    if (command == orvia::cmd::ID_TOGGLE_EVENT_LOGGING)
        return orvia::CommandUpdate{true, CLogger::Instance().IsEnabled()};
    return m_windowCommands ? m_windowCommands->OnUpdate(command) : std::nullopt;
}

namespace {

// The display option of a frame buffer: option 3 sets it, option 2 clears it.
constexpr int32_t kDisplayOptionOn = 3;
constexpr int32_t kDisplayOptionOff = 2;

} // namespace

void COrviaApp::ToggleFrameBufferOption()
{
    orvia::CFrameBuffer* buffer = m_canvasView ? m_canvasView->GetFrameBuffer() : nullptr;
    if (!buffer)
        return;
    const bool on = buffer->GetOption(kDisplayOptionOn) != 0;
    buffer->SetOption(on ? kDisplayOptionOff : kDisplayOptionOn, 0);
    m_canvasView->update();
}

orvia::CommandUpdate COrviaApp::UpdateFrameBufferOption() const
{
    const orvia::CFrameBuffer* buffer = m_canvasView ? m_canvasView->GetFrameBuffer() : nullptr;
    return {m_canvasView != nullptr, buffer && buffer->GetOption(kDisplayOptionOn) != 0};
}

void COrviaApp::ShowOpenedMessage()
{
    if (!m_mainFrame)
        return;
    const QString file = m_document ? m_document->GetMessageFile() : QString();
    if (!file.isEmpty()) {
        m_mainFrame->setWindowTitle(QStringLiteral("Orvia - ") + QFileInfo(file).fileName());
        m_mainFrame->ShowStatusMessage(QStringLiteral("Opened ") + QFileInfo(file).fileName());
    }
    if (m_canvasView)
        m_canvasView->update();
}

void COrviaApp::OnIdleWindows()
{
    if (m_mainFrame)
        m_mainFrame->OnIdleUpdate();
}

// Before the document closes: the view leaves it and its frame buffers, so
// that nothing the document frees still points at the view's window. The
// outputs' plays end first: a play thread renders through the text views
// the canvas outputs hold, and those go with the outputs' unbinding.
void COrviaApp::DetachCanvasView()
{
    if (m_document)
        m_document->EndEveryOutputsPlay();
    m_touch.reset();
    orvia::InstallService<orvia::IMessageNumberBar>(nullptr);
    m_messageNumberField.reset();
    if (m_canvasView) {
        orvia::InstallService<orvia::IBulletPartMaker>(nullptr);
        m_bulletParts.reset();
        orvia::InstallService<orvia::ICanvasView>(nullptr);
        m_canvasPort.reset();
        orvia::InstallService<orvia::ITemplateCanvasView>(nullptr);
        m_templateCanvasView.reset();
    }
    // The buffers' GL objects were made on the canvas view's context: they
    // go while it still exists.
    if (orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr) {
        for (int32_t n = 0; n < manager->GetCount(); ++n) {
            if (auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(n)))
                buffer->ReleaseGLResources();
        }
    }
    // With or without a view, the buffers leave the text windows' host first.
    if (m_canvasOutputs)
        m_canvasOutputs->Unbind();
    m_canvasOutputs.reset();
    if (m_canvasView)
        m_canvasView->DetachDocument();
}

// The window goes first, then the main frame it shows.
void COrviaApp::StartBoardTools()
{
    if (!m_boardTools)
        m_boardTools = std::make_unique<orvia::CSdBoardTools>();
    auto* manager = m_document ? dynamic_cast<orvia::CFrameBufferMgr*>(m_document->GetFrameBufferMgr()) : nullptr;
    m_boardTools->Start(m_mainFrame.get(), m_messageKinds.get(), manager);
}

void COrviaApp::ReleaseBoardTools()
{
    if (m_boardTools)
        m_boardTools->Stop();
    m_boardTools.reset();
}

void COrviaApp::ReleaseMainFrame()
{
    // The board tools panel is the main window's: it goes first.
    ReleaseBoardTools();
    if (m_mainFrame) {
        orvia::InstallService<orvia::ui::ITemplateUpdateWindow>(nullptr);
        m_templateUpdates.reset();
        if (m_keyFilter)
            QApplication::instance()->removeEventFilter(m_keyFilter.get());
        m_keyFilter.reset();
        if (m_hotKeyFilter)
            QApplication::instance()->removeEventFilter(m_hotKeyFilter.get());
        m_hotKeyFilter.reset();
        orvia::InstallService<orvia::macros::IMacroHotKeyKeys>(nullptr);
        if (m_macroHotKeys)
            QApplication::instance()->removeEventFilter(m_macroHotKeys.get());
        m_macroHotKeys.reset();
        if (m_keypadFilter)
            QApplication::instance()->removeEventFilter(m_keypadFilter.get());
        m_keypadFilter.reset();
        if (m_clockKeyFilter)
            QApplication::instance()->removeEventFilter(m_clockKeyFilter.get());
        m_clockKeyFilter.reset();
        if (m_unattendedDialogs)
            QApplication::instance()->removeEventFilter(m_unattendedDialogs.get());
        m_unattendedDialogs.reset();
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        m_messageBoxes.reset();
        m_accelerators->SetWindow(nullptr, m_accelerators->IsChanged());
        orvia::InstallService<orvia::ILoadProgress>(nullptr);
        orvia::InstallService<orvia::IPreloadStatusBar>(nullptr);
        orvia::InstallService<orvia::IExternalWaitPrompt>(nullptr);
        orvia::InstallService<orvia::IInputState>(nullptr);
        orvia::InstallService<orvia::IUndoCommandInput>(nullptr);
        if (m_dataSourceSetup)
            m_dataSourceSetup->SetParent(nullptr);
        orvia::InstallService<orvia::IFrameWindow>(nullptr);
        orvia::InstallService<orvia::IProfileWindow>(nullptr);
        orvia::InstallService<orvia::views::ITextEntryFrame>(nullptr);
        orvia::InstallService<orvia::views::ITimelinePlacement>(nullptr);
        orvia::InstallService<orvia::views::IPositionStatus>(nullptr);
        orvia::InstallService<orvia::views::IGraphEaseOptions>(nullptr);
        m_graphEase.reset();
        orvia::InstallService<orvia::ui::ISceneWindows>(nullptr);
        orvia::InstallService<orvia::views::ISceneView>(nullptr);
        orvia::InstallService<orvia::ui::IKeyboardLocks>(nullptr);
        m_keyboardLocks.reset();
        orvia::InstallService<orvia::IDocumentDialogs>(nullptr);
        orvia::app::RemoveExportDialogs();
        orvia::app::RemoveOperatorDialogs();
        m_documentDialogs.reset();
        orvia::InstallService<orvia::views::IRowTabDialogs>(nullptr);
        m_rowTabDialogs.reset();
        orvia::InstallService<orvia::views::IPreloadTimeDialog>(nullptr);
        m_preloadDialog.reset();
        orvia::InstallService<orvia::views::IKeyframeDialogs>(nullptr);
        m_keyframeDialogs.reset();
        InstallGeneralDialogs(nullptr);
        InstallFontTools(nullptr);
        orvia::InstallService<orvia::IPreferencePages>(nullptr);
        m_preferencePages.reset();
        orvia::InstallService<orvia::IAddEventDialog>(nullptr);
        m_addEventDialog.reset();
        orvia::InstallService<orvia::IHardwareConfiguration>(nullptr);
        orvia::InstallService<orvia::ui::IHardwareConfigurationSheet>(nullptr);
        m_hardwareSheet.reset();
        if (orvia::Service<orvia::ui::IFontBar>() == m_fontBars.get())
            orvia::InstallService<orvia::ui::IFontBar>(nullptr);
        m_fontBars.reset();
        InstallColourPicker(false);
        InstallHotSpotDialogs(false);
        m_docManager.SetParent(nullptr);
        m_canvasView = nullptr;
        if (m_automationHost)
            m_automationHost->CanvasViewChanged(nullptr);
        m_propertiesFrame = nullptr;
        // The HTML views' and the playlist's frames live in the main window: they go first.
        ReleasePlaylists();
        ReleaseHtmlViews();
        m_mainFrame.reset();
        CLogger::Instance().Log(1, "Main", "Main window released");
    }
    // Without a main window (headless) the playlists were made all the same.
    ReleasePlaylists();
    InstallLayoutRestore(false);
    m_windowCommands.reset();
    orvia::InstallService<orvia::IMessageFrame>(nullptr);
    orvia::InstallService<orvia::ISelectionStatus>(nullptr);
    orvia::InstallService<orvia::ITemplateDataRecorder>(nullptr);
    orvia::InstallService<orvia::IOutputPreferences>(nullptr);
    orvia::InstallService<orvia::IMainFrameOutputFlag>(nullptr);
    orvia::InstallService<orvia::IOutputVideoFormats>(nullptr);
    orvia::InstallService<orvia::CLastMessageRead>(nullptr);
    orvia::InstallService<orvia::IOutputMainWindow>(nullptr);
    orvia::InstallService<orvia::IOutputStatusRefresh>(nullptr);
    orvia::InstallService<orvia::IAutomationRunMode>(nullptr);
    m_outputLink.reset();
    orvia::InstallService<orvia::IOutputEraseStatus>(nullptr);
    m_outputStatus.reset();
    orvia::InstallService<orvia::IMainFrameStatus>(nullptr);
    m_statusLine.reset();
    orvia::InstallService<orvia::ITemplateMediaFolders>(nullptr);
    orvia::InstallService<orvia::IImageHost>(nullptr);
    m_imageHost.reset();
    orvia::InstallService<orvia::views::IMovieProperties>(nullptr);
    orvia::InstallService<orvia::views::IAssetFileChooser>(nullptr);
    m_assetFiles.reset();
    orvia::InstallService<orvia::ui::CCustomColourSets>(nullptr);
    m_customColours.reset();
    orvia::InstallService<orvia::ui::CFileDialogMemory>(nullptr);
    m_fileDialogMemory.reset();
    orvia::InstallService<orvia::IDataSourceSetup>(nullptr);
    m_dataSourceSetup.reset();
    orvia::InstallService<orvia::ITimelineControlHost>(nullptr);
    m_timelineControl.reset();
    orvia::InstallService<orvia::IModifierKeys>(nullptr);
    m_inputState.reset();
    m_movieProperties.reset();
    orvia::InstallService<orvia::ITallMovieWarning>(nullptr);
    m_tallMovieWarning.reset();
    orvia::InstallService<orvia::IOutputEffectEditor>(nullptr);
    orvia::InstallService<orvia::views::IDefaultEffectsDialog>(nullptr);
    m_defaultEffects.reset();
    orvia::InstallService<orvia::views::ITextEffectsDialog>(nullptr);
    m_textEffectsDialog.reset();
    orvia::InstallService<orvia::ISplineEditor>(nullptr);
    m_splineEditor.reset();
    orvia::InstallService<orvia::views::IDockedPages>(nullptr);
    m_playoutPages.reset();
    orvia::InstallService<orvia::ui::INodeScreenAlignment>(nullptr);
    m_screenAlignment.reset();
    orvia::InstallService<orvia::IMessageKindReader>(nullptr);
    m_messageKinds.reset();
    orvia::InstallService<orvia::views::IClockTimerDialog>(nullptr);
    m_clockTimerPage.reset();
    orvia::InstallService<orvia::IClockTimerDialog>(nullptr);
    m_clockTimers.reset();
    orvia::InstallService<orvia::views::ISpellCheck>(nullptr);
    m_spellCheck.reset();
    orvia::InstallService<orvia::ui::ISpellingDictionary>(nullptr);
    m_spelling.reset();
    orvia::InstallService<orvia::CPreferences>(nullptr);
    orvia::InstallService<orvia::CMainFrame>(nullptr);
    m_frameCore.reset();
}

void COrviaApp::ReleasePlaylists()
{
    if (!m_playlists)
        return;
    orvia::InstallService<orvia::ui::IPlaylistWindows>(nullptr);
    orvia::InstallService<orvia::playlist::CPlaylistWindowLink>(nullptr);
    orvia::InstallService<orvia::IPlaylistWindow>(nullptr);
    orvia::InstallService<orvia::IPlaylistWaits>(nullptr);
    orvia::InstallService<orvia::playlist::CPlayListTheme>(nullptr);
    orvia::InstallService<orvia::automation::IPlaylistTheme>(nullptr);
    orvia::InstallService<orvia::IPlaylistLinePlayer>(nullptr);
    orvia::InstallService<orvia::IClipPlayGate>(nullptr);
    orvia::InstallService<orvia::playlist::CPlayListClipGate>(nullptr);
    orvia::InstallService<orvia::playlist::CPlaylistDocTemplate>(nullptr);
    m_playlists.reset();
}

void COrviaApp::ReleaseHtmlViews()
{
    orvia::InstallService<orvia::automation::IHtmlBrowserWindow>(nullptr);
    orvia::InstallService<orvia::ui::IHtmlBrowser>(nullptr);
    orvia::InstallService<orvia::plugins::CHTMLBrowserTemplate>(nullptr);
    m_htmlViews.reset();
}
