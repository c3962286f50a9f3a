// The main frame's creation, tool bars, canvas child frame and close.

#include "ui/texttools/TextEditPropPage.h"
#include "ui/MainFrameWnd.h"

#include "ui/ports/AdvancedModeClose.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "ui/ports/FontBar.h"

#include "core/preferences/Preferences.h"
#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/ports/AudioHardware.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/CanvasFrameLock.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/ChildFrame.h"
#include "ui/FixableToolbar.h"
#include "ui/MDIClientWnd.h"
#include "ui/MsgStatusDlgBar.h"
#include "ui/PluginEventFallback.h"
#include "ui/ports/HtmlBrowser.h"
#include "ui/ports/PluginMenuItems.h"
#include "ui/ports/RendererHardware.h"
#include "ui/ports/ShotBoxDisplay.h"
#include "ui/ports/SqueezeLibrary.h"
#include "ui/MainFrameIds.h"
#include "ui/MainMenuBar.h"
#include "ui/VLWaitMsgDlg.h"
#include "ui/OrviaStatusBar.h"
#include "ui/texttools/WideFindReplace.h"
#include "ui/PlayoutModeSetting.h"
#include "ui/PropertiesWindow.h"
#include "ui/StatusBarLoadProgress.h"
#include "ui/StatusBarPreload.h"
#include "ui/ToolBarImages.h"
#include "ui/accel/FrameAccelerators.h"
#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/ViewScale.h"
#include "views/ports/SceneGraphRefresh.h"

#include <QMessageBox>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolBar>

#include <utility>

namespace {

using namespace orvia::cmd;
using orvia::ui::LayoutRect;

struct Button
{
    int command; // 0: a separator
    const char* text;
};

const std::vector<Button>& StandardButtons()
{
    static const std::vector<Button> buttons = {{ID_FILE_NEW, "New"},
                                                {ID_FILE_OPEN, "Open"},
                                                {ID_FILE_SAVE, "Save"},
                                                {ID_FILE_PRINT, "Print"},
                                                {0, nullptr},
                                                {ID_EDIT_COPY, "Copy"},
                                                {ID_EDIT_CUT, "Cut"},
                                                {ID_EDIT_PASTE, "Paste"},
                                                {ID_DELETE_OBJECTS, "Delete"},
                                                {0, nullptr},
                                                {ID_EDIT_UNDO, "Undo"},
                                                {ID_EDIT_REDO, "Redo"},
                                                {ID_CONTEXT_HELP, "Help"},
                                                {0, nullptr},
                                                {ID_POP_UP_FONT_EDITOR, "Font Editor"}};
    return buttons;
}

const std::vector<Button>& ToolsButtons()
{
    static const std::vector<Button> buttons = {{ID_INSERT_TEXT_WINDOW, "Text"},
                                                {ID_INSERT_ROLL, "Roll"},
                                                {ID_INSERT_CRAWL, "Crawl"},
                                                {ID_INSERT_TYPE_ON, "Type On"},
                                                {ID_INSERT_CLOCK, "Clock"},
                                                {ID_INSERT_TIMER, "Timer"},
                                                {ID_INSERT_SPLINE_WINDOW, "Spline"},
                                                {0, nullptr},
                                                {ID_IMPORT_3D_OBJECT, "3D Object"},
                                                {ID_INSERT_3D_PRIMITIVE, "3D Primitive"},
                                                {ID_INSERT_VIDEO_OBJECT, "Video"},
                                                {ID_INSERT_MEDIA, "Media"},
                                                {ID_IMPORT_GRAPHIC, "Graphic"},
                                                {ID_CHANGE_BACKGROUND, "Background"},
                                                {ID_INSERT_TEMPLATE_FIELD, "Field"},
                                                {ID_INSERT_DATA_OBJECT, "Data"},
                                                {ID_PREVIEW_DATA, "Preview Data"},
                                                {0, nullptr},
                                                {ID_GROUP, "Group"},
                                                {ID_UNGROUP, "Ungroup"},
                                                {0, nullptr},
                                                {ID_ERASE, "Erase"},
                                                {ID_TOGGLE_CANVAS_BACKGROUND, "Canvas Color"},
                                                {0, nullptr},
                                                {ID_SHOW_SELECTION_GUIDES, "Guides"},
                                                {ID_TOGGLE_WINDOW_FRAMES, "Frames"},
                                                {ID_SHOW_BASIC_WINDOWS, "Basic Windows"},
                                                {0, nullptr},
                                                {ID_GLOBAL_KEYFRAMES, "Keys"}};
    return buttons;
}

const std::vector<Button>& FrameBufferButtons()
{
    static const std::vector<Button> buttons = {{ID_EDIT_SCENE_ON_OUTPUT, "Edit on Output"},
                                                {ID_SEND_SCENE_TO_OUTPUT, "Send"},
                                                {ID_SWAP_OUTPUT_CHANNELS, "Swap"},
                                                {ID_EDIT_FB1, "FB1"},
                                                {ID_EDIT_FB2, "FB2"},
                                                {ID_EDIT_FB3, "FB3"},
                                                {ID_EDIT_FB4, "FB4"}};
    return buttons;
}

const std::vector<Button>& TransformButtons()
{
    static const std::vector<Button> buttons = {{ID_TOOL_TRANSLATE, "Move"},
                                                {ID_TOOL_ROTATE, "Rotate"},
                                                {ID_TOOL_SCALE, "Scale"},
                                                {ID_TOOL_CENTER, "Center"},
                                                {ID_COORDINATE_SPACE, "View"}};
    return buttons;
}

const std::vector<Button>& AlignmentButtons()
{
    static const std::vector<Button> buttons = {{ID_ALIGN_LEFT, "Left"},
                                                {ID_ALIGN_RIGHT, "Right"},
                                                {ID_ALIGN_TOP, "Top"},
                                                {ID_ALIGN_BOTTOM, "Bottom"},
                                                {ID_MAKE_SAME_WIDTH, "Same Width"}};
    return buttons;
}

// The HTML browse tools' buttons after the address box; the texts are the
// tool tips.
const std::vector<Button>& HtmlButtons()
{
    static const std::vector<Button> buttons = {{0, nullptr},
                                                {ID_HTML_GO_BACK, "Go Back To Previous Page"},
                                                {ID_HTML_GO_FORWARD, "Go Forward"},
                                                {0, nullptr},
                                                {ID_HTML_STOP, "Stop Loading"},
                                                {ID_HTML_REFRESH, "Refresh View"},
                                                {0, nullptr},
                                                {ID_HTML_VIEW_SOURCE, "View HTML Source"}};
    return buttons;
}

} // namespace

CMainFrameWnd::CMainFrameWnd(orvia::CMainFrame& frame, bool automated) : m_frame(frame), m_automated(automated)
{
    setWindowTitle(QStringLiteral("Orvia"));
    setObjectName(QStringLiteral("Pelmar::Orvia::DELFO"));
    m_versionText = QStringLiteral("Orvia " ORVIA_VERSION_STRING);
}

CMainFrameWnd::~CMainFrameWnd()
{
    if (m_accelerators && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_accelerators.get());
    if (m_messageStatus && orvia::Service<orvia::IFrameBufferStatusView>() == m_messageStatus)
        orvia::InstallService<orvia::IFrameBufferStatusView>(nullptr);
    StoreHtmlUrls();
    if (orvia::ui::IRendererHardware* hardware = orvia::Service<orvia::ui::IRendererHardware>())
        hardware->MessageWindowGone(this);
    if (orvia::ui::ISqueezeLibrary* library = orvia::Service<orvia::ui::ISqueezeLibrary>(); library && m_squeezeLibraryLoaded)
        library->Unload();
    orvia::ui::WritePlayoutMode(m_playoutMode);
    // Error windows (the one shown and closed ones not yet deleted) are
    // children the base class deletes after this part of the window is gone:
    // their "destroyed" handlers must not reach back here.
    for (QMessageBox* window : findChildren<QMessageBox*>())
        window->disconnect(this);
}

bool CMainFrameWnd::OnCreate()
{
    // The first placement: the stored "Main Frame" layout, else the work area.
    const orvia::ui::LayoutContext context = MakeLayoutContext();
    LayoutRect place = context.workArea;
    orvia::ui::LoadWindowLayout(place, QStringLiteral("Main Frame"), true, nullptr, false, context);
    setGeometry(place.left, place.top, place.Width(), place.Height());

    if (!CreateStatusBar())
        return false;
    m_loadProgress = std::make_unique<CStatusBarLoadProgress>(*m_statusBar);
    m_preloadBar = std::make_unique<CStatusBarPreload>(*m_statusBar);
    m_pluginEvents = std::make_unique<orvia::ui::CPluginEventFallback>();
    m_messageStatus = new CMsgStatusDlgBar(this, nullptr);
    addDockWidget(Qt::BottomDockWidgetArea, m_messageStatus);
    orvia::InstallService<orvia::IFrameBufferStatusView>(m_messageStatus);
    // Installed before the playing messages' key filter, so that a playing
    // message still sees a key press first.
    m_accelerators = std::make_unique<orvia::ui::CFrameAccelerators>(
        *this, [this](uint32_t command) { return OnCommand(command); },
        [this](uint32_t command) { return IsCommandRunnable(command); });
    QCoreApplication::instance()->installEventFilter(m_accelerators.get());
    m_mdiClient = new CMDIClientWnd(this);
    setCentralWidget(m_mdiClient);
    if (!CreateFrameDialogs())
        return false;
    CreateMenuBar();
    connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] { OnFontChange(); });
    if (!CreateToolBars())
        return false;
    ApplyEngineSwitches();
    m_waitPrompt = new CVLWaitMsgDlg([this] { m_frame.CancelExternalPrompt(); }, this);
    m_playoutMode = orvia::ui::ReadPlayoutMode();
    ApplyPlayoutModeUi();
    RestoreMainFrameLayout();
    LoadSqueezeLibrary();
    // The playlist clock (timer 1200).
    m_playlistClock = new QTimer(this);
    m_playlistClock->setInterval(100);
    connect(m_playlistClock, &QTimer::timeout, this, [this] { OnPlaylistClock(); });
    m_playlistClock->start();
    // The renderer board's notices come to this window unless they have a
    // window already.
    if (orvia::ui::IRendererHardware* hardware = orvia::Service<orvia::ui::IRendererHardware>()) {
        if (!hardware->HasMessageWindow())
            hardware->SetMessageWindow(this);
    }
    UpdateVersionPane(true);
    UpdateCommandStates();
    return true;
}

void CMainFrameWnd::LoadSqueezeLibrary()
{
    orvia::ui::ISqueezeLibrary* library = orvia::Service<orvia::ui::ISqueezeLibrary>();
    m_squeezeLibraryLoaded = library && library->Load();
    if (library && !m_squeezeLibraryLoaded)
        library->Unload();
}

void CMainFrameWnd::CreateMenuBar()
{
    CMainMenuBar::Hooks hooks;
    hooks.run = [this](uint32_t command) { return OnCommand(command); };
    hooks.enabled = [this](uint32_t command) { return IsCommandRunnable(command); };
    hooks.notBuiltTip = [this](uint32_t command, const QString& text) {
        return HasCommandHandler(command) ? QString() : NotBuiltToolTip(text);
    };
    hooks.recentFiles = [this] {
        CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
        return document ? document->RecentFiles().Files() : QStringList();
    };
    hooks.checked = [this](uint32_t command) {
        if (command == orvia::cmd::ID_FULL_SCREEN)
            return IsFullScreen();
        if (IsCommandChecked(command))
            return true;
        if (m_applicationCommands.checked && m_applicationCommands.checked(command))
            return true;
        const CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
        return command == orvia::cmd::ID_GLOBAL_KEYFRAMES && document && document->IsGlobalKeyframes();
    };
    hooks.removed = [this](uint32_t command) { return IsCommandRemoved(command); };
    hooks.opening = [](QMenu& menu, const QString& title) {
        if (orvia::ui::IPluginMenuItems* plugins = orvia::Service<orvia::ui::IPluginMenuItems>())
            plugins->AddPluginMenuItems(menu, title);
    };
    m_menuBar = new CMainMenuBar(std::move(hooks), m_mdiClient, this);
    setMenuBar(m_menuBar);
    for (QMenu* menu : {m_menuBar->FileMenu(), m_menuBar->EditMenu(), m_menuBar->WindowMenu(), m_menuBar->HelpMenu()})
        connect(menu, &QMenu::hovered, this, [this](QAction* action) { ShowCommandPrompt(action); });
}

bool CMainFrameWnd::CreateStatusBar()
{
    m_statusBar = new COrviaStatusBar(this);
    if (!m_statusBar->SetIndicators(orvia::ui::MainFramePanes()))
        return false;
    const bool meter = orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Preference"),
                                                           QStringLiteral("SHOW_PERFORMANCE_METER"), 0) != 0;
    ShowPerformancePanes(meter, false);
    SetUpStatusPanes();
    setStatusBar(m_statusBar);
    return true;
}

bool CMainFrameWnd::SetUpStatusPanes()
{
    if (!m_statusBar)
        return false;
    // The remote-control and transition indicators start disabled.
    m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_REMOTE), false);
    m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_TRANSITION), false);
    // The overstrike indicator waits while the frame is in insert mode.
    m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_OVERSTRIKE), !m_insertMode);
    m_statusBar->SetPaneEnabled(m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_COLOR), false);
    // The macro indicator: a bold "M" in Arial, 14 pixels high.
    const int macro = m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_MACRO);
    m_statusBar->SetPaneFontFace(macro, QStringLiteral("Arial"), 14, QFont::Bold);
    m_statusBar->SetPaneText(macro, QStringLiteral("M"));
    return true;
}

void CMainFrameWnd::ShowPerformancePanes(bool show, bool setUpAgain)
{
    if (!m_statusBar)
        return;
    const bool shown = m_statusBar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_1) >= 0;
    if (show && !shown) {
        m_statusBar->AddIndicator(2, orvia::cmd::ID_INDICATOR_PERFORMANCE_1);
        m_statusBar->AddIndicator(3, orvia::cmd::ID_INDICATOR_PERFORMANCE_2);
    } else if (!show && shown) {
        m_statusBar->RemoveIndicator(orvia::cmd::ID_INDICATOR_PERFORMANCE_1);
        m_statusBar->RemoveIndicator(orvia::cmd::ID_INDICATOR_PERFORMANCE_2);
    }
    if (setUpAgain)
        SetUpStatusPanes();
}

QToolBar* CMainFrameWnd::MakeToolBar(uint32_t id, const QString& title, const std::vector<int>& commands)
{
    (void)commands;
    // The standard and tools bars stay as docked: no double-click float, no
    // menu of bars on a right click.
    QToolBar* bar = id == orvia::cmd::ID_VIEW_STANDARD_BAR || id == orvia::cmd::ID_VIEW_TOOLS_BAR
                        ? new CFixableToolbar(title, this)
                        : new QToolBar(title, this);
    bar->setObjectName(QStringLiteral("bar%1").arg(id));
    bar->setProperty("barId", id);
    // The buttons show their images; their names are the tool tips.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(orvia::ui::ToolBarImageSize(id));
    m_toolBars.push_back(bar);
    return bar;
}

// The Media button held down offers the flipbook beside the movie; the
// bar keeps its width.
void CMainFrameWnd::AddFlipbookToMediaButton(QAction& media)
{
    auto* menu = new QMenu(this);
    for (const Button& button : {Button{orvia::cmd::ID_INSERT_MEDIA, "Media"}, Button{orvia::cmd::ID_INSERT_FLIPBOOK, "Flipbook"}}) {
        const auto command = static_cast<uint32_t>(button.command);
        QAction* item = menu->addAction(QString::fromLatin1(button.text));
        item->setData(command);
        connect(item, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    media.setMenu(menu);
}

bool CMainFrameWnd::CreateToolBars()
{
    const auto fill = [this](uint32_t id, const QString& title, const std::vector<Button>& buttons) {
        QToolBar* bar = MakeToolBar(id, title, {});
        for (const Button& button : buttons) {
            if (button.command == 0) {
                bar->addSeparator();
                continue;
            }
            const QString text = QString::fromLatin1(button.text);
            QAction* action = bar->addAction(text);
            action->setData(button.command);
            connect(action, &QAction::hovered, this, [this, action] { ShowCommandPrompt(action); });
            action->setIcon(orvia::ui::ToolBarImage(static_cast<uint32_t>(button.command), text, bar->iconSize()));
            const auto command = static_cast<uint32_t>(button.command);
            const bool tool = command >= orvia::cmd::ID_TOOL_TRANSLATE && command <= orvia::cmd::ID_TOOL_TRANSLATE + 3;
            if (!tool && command != orvia::cmd::ID_COORDINATE_SPACE)
                connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        }
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    fill(orvia::cmd::ID_VIEW_STANDARD_BAR, QStringLiteral("Standard Tools"), StandardButtons());
    QToolBar* tools = fill(orvia::cmd::ID_VIEW_TOOLS_BAR, QStringLiteral("Pelmar Tools"), ToolsButtons());
    for (QAction* action : tools->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_GLOBAL_KEYFRAMES)
            action->setCheckable(true);
        if (action->data().toUInt() == orvia::cmd::ID_INSERT_MEDIA)
            AddFlipbookToMediaButton(*action);
    }
    addToolBarBreak(Qt::TopToolBarArea);
    if (!CreateFontBar())
        return false;
    QToolBar* frameBuffers =
        fill(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, QStringLiteral("Frame Buffer Toolbar"), FrameBufferButtons());
    for (QAction* action : frameBuffers->actions()) {
        action->setEnabled(false);
        // "Edit scene on output" is the LIVE switch, checked while LIVE.
        action->setCheckable(action->data().toUInt() == orvia::cmd::ID_EDIT_SCENE_ON_OUTPUT);
    }
    QToolBar* transform =
        fill(orvia::cmd::ID_VIEW_TRANSFORM_BAR, QStringLiteral("Transform Tools"), TransformButtons());
    for (QAction* action : transform->actions()) {
        const uint32_t command = action->data().toUInt();
        if (command >= orvia::cmd::ID_TOOL_TRANSLATE && command <= orvia::cmd::ID_TOOL_TRANSLATE + 3) {
            action->setCheckable(true);
            action->setChecked(command == orvia::cmd::ID_TOOL_TRANSLATE);
            connect(action, &QAction::triggered, this, [this, command] { OnTransformTool(command); });
        } else if (command == orvia::cmd::ID_COORDINATE_SPACE) {
            connect(action, &QAction::triggered, this, [this] { SetCoordinateSpace(GetCoordinateSpace() ? 0 : 1); });
        }
    }
    fill(orvia::cmd::ID_VIEW_ALIGNMENT_BAR, QStringLiteral("Alignment Tools"), AlignmentButtons());
    QToolBar* html = fill(orvia::cmd::ID_VIEW_HTML_BAR, QStringLiteral("HTML Browse Tools"), HtmlButtons());
    m_urlBox = new QComboBox(html);
    m_urlBox->setMinimumWidth(260);
    // An address is chosen from the list or typed and sent with Enter; the
    // list changes only by AddHtmlUrl.
    m_urlBox->setEditable(true);
    m_urlBox->setInsertPolicy(QComboBox::NoInsert);
    // A choice from the list, and Enter on a listed address, activate the
    // box; Enter on an address not listed is seen by the window's filter.
    connect(m_urlBox, &QComboBox::activated, this, [this] { NavigateHtml(m_urlBox->currentText()); });
    m_urlBox->lineEdit()->installEventFilter(this);
    // The box comes first, before the buttons.
    html->insertWidget(html->actions().value(0), m_urlBox);
    LoadHtmlUrls();
    removeToolBar(html);
    addToolBar(Qt::BottomToolBarArea, html);
    html->hide();
    QToolBar* playout = MakeToolBar(orvia::cmd::ID_VIEW_PLAYOUT_MODE_BAR, QStringLiteral("Playout Mode Button"), {});
    QAction* toggle = playout->addAction(QStringLiteral("Playout"));
    toggle->setIcon(orvia::ui::ToolBarImage(orvia::cmd::ID_TOGGLE_PLAYOUT_MODE, toggle->text(), playout->iconSize()));
    toggle->setData(orvia::cmd::ID_TOGGLE_PLAYOUT_MODE);
    toggle->setCheckable(true);
    connect(toggle, &QAction::triggered, this, [this] { OnTogglePlayoutMode(); });
    addToolBar(Qt::TopToolBarArea, playout);
    return true;
}

QToolBar* CMainFrameWnd::GetToolBar(uint32_t id) const
{
    for (QToolBar* bar : m_toolBars) {
        if (bar->property("barId").toUInt() == id)
            return bar;
    }
    return nullptr;
}

// The play-out button shows the mode; the "Pelmar Tools" and "Alignment
// Tools" bars hide in play-out mode.
void CMainFrameWnd::ApplyPlayoutModeUi()
{
    ApplyPlayoutButton();
    for (uint32_t id : {orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_VIEW_ALIGNMENT_BAR}) {
        QToolBar* bar = GetToolBar(id);
        if (!bar)
            continue;
        // A bar play-out mode hides comes back when the mode ends.
        if (m_playoutMode && !bar->isHidden())
            (id == orvia::cmd::ID_VIEW_TOOLS_BAR ? m_toolsBarWasShown : m_alignmentBarWasShown) = true;
        bar->setVisible(!m_playoutMode);
    }
    ApplyPlayoutModeToPropertySheet();
    RebuildSceneGraphForPlayoutMode();
}

void CMainFrameWnd::RebuildSceneGraphForPlayoutMode()
{
    orvia::views::ISceneView* sceneGraph = orvia::Service<orvia::views::ISceneView>();
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>(); sceneGraph && document)
        sceneGraph->Rebuild(*document);
}

QMdiSubWindow* CMainFrameWnd::AddHidingChildWindow(QWidget* content)
{
    if (!content || !m_mdiClient)
        return nullptr;
    QMdiSubWindow* frame = m_mdiClient->addSubWindow(content);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setWindowTitle(content->windowTitle());
    frame->show();
    // The properties window keeps its place as "Property Sheet".
    if (dynamic_cast<CPropertiesWindow*>(content)) {
        m_propertySheetFrame = frame;
        const QRect now = frame->geometry();
        RestoreWindowRect(frame, QStringLiteral("Property Sheet"),
                          {now.left(), now.top(), now.left() + now.width(), now.top() + now.height()});
    }
    return frame;
}

QMdiSubWindow* CMainFrameWnd::AddCanvasView(CMfcglView* view)
{
    if (!view || !m_mdiClient)
        return nullptr;
    m_canvasView = view;
    // The text page types into the canvas view.
    if (orvia::ui::CTextEditPropPage* page = orvia::ui::CTextEditPropPage::GetActive())
        page->SetView(view);
    if (m_messageStatus)
        m_messageStatus->Fill(view->GetDocument() ? view->GetDocument()->GetFrameBufferMgr() : nullptr);
    m_childFrame = new CChildFrame(view);
    m_canvasFrame =
        m_mdiClient->addSubWindow(m_childFrame, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    m_childFrame->UpdateFrameTitle();
    m_canvasLock = new CCanvasFrameLock(
        m_canvasFrame, [this] { return m_frame.Preferences().IsOn(orvia::PrefInt::LockCanvas); },
        [this](const QString& text) { ShowStatusMessage(text); });
    m_canvasLock->SetSizeLimit(view, [view] {
        const CS canvas = view->GetCanvasCS();
        return QSize(orvia::SquarePixelWidth(canvas), canvas.height);
    });
    view->SetTransformTool(m_currentTool);
    view->SetCoordinateSpace(GetCoordinateSpace());
    ApplyGridToView();
    CMfcglViewCommands::OnInitialUpdate(*view);
    UpdateCommandStates();
    RestoreCanvasLayout();
    return m_canvasFrame;
}

void CMainFrameWnd::RemoveCanvasView()
{
    QMdiSubWindow* frame = m_canvasFrame;
    if (orvia::ui::CTextEditPropPage* page = orvia::ui::CTextEditPropPage::GetActive();
        page && m_canvasView && page->GetView() == m_canvasView)
        page->SetView(nullptr);
    m_canvasView = nullptr;
    m_childFrame = nullptr;
    m_canvasLock = nullptr;
    m_canvasFrame = nullptr;
    if (frame) {
        frame->hide();
        frame->deleteLater();
    }
    UpdateCommandStates();
}

// The stored "Canvas" layout (MDI-client coordinates), else the default.
void CMainFrameWnd::RestoreCanvasLayout()
{
    RestoreWindowRect(m_canvasFrame, QStringLiteral("Canvas"),
                      orvia::ui::DefaultPlacement(QStringLiteral("Canvas"), {}, {}, 0, {}));
}

CS CMainFrameWnd::GetCanvasCS() const
{
    return m_frame.GetCanvasCS();
}

int32_t CMainFrameWnd::GetCoordinateSpace() const
{
    return m_frame.GetCoordinateSpace();
}

void CMainFrameWnd::SaveSettings()
{
    m_frame.SaveSettings(this);
}

void CMainFrameWnd::WriteExitStatus(int32_t status)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("OrviaStatus"), QStringLiteral("Exit"), status);
}

// The close: the canvas document asked to save, every setting saved and the
// exit status written as each step passes (4 saved, 10 closed, 5 and 9 at
// the end), so that the next start can tell how this one ended. A close
// that arrives while one asks its questions is ignored; one that is
// cancelled or waits for an open file dialog leaves everything as it was.
void CMainFrameWnd::closeEvent(QCloseEvent* event)
{
    if (m_closeDone) {
        event->accept();
        return;
    }
    if (m_closing) {
        event->ignore();
        return;
    }
    // A play of the canvas's output ends first.
    if (m_canvasView) {
        orvia::CFrameBuffer* playing = m_canvasView->GetFrameBuffer();
        if (playing && playing->IsPlaying())
            m_canvasView->OnStop();
    }
    // In advanced mode the close ends the mode, not the program.
    if (orvia::ui::IAdvancedModeClose* advanced = orvia::Service<orvia::ui::IAdvancedModeClose>();
        advanced && advanced->TakeMainWindowClose()) {
        event->ignore();
        return;
    }
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    const bool suppressed = prompts.IsSuppressed();
    prompts.SetSuppressed(false); // the close's questions are the operator's
    m_closing = true;
    // The close's questions come in English under "FORCE ENGLISH IN UI".
    const bool english = m_frame.SwitchToEnglishLayout(true);
    const auto undoClose = [&] {
        m_closing = false;
        if (english)
            m_frame.SwitchToEnglishLayout(false);
        if (suppressed)
            prompts.SetSuppressed(true);
        event->ignore();
    };
    const bool discard = m_frame.DiscardsChangesOnClose();
    CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr;
    if (document && !discard && !document->SaveModified()) {
        undoClose();
        return;
    }
    if (document)
        document->SetModified(false);
    // A playlist that runs is told to stop.
    if (orvia::IPlaylistWindow* playlist = orvia::Service<orvia::IPlaylistWindow>();
        playlist && playlist->IsExecutorRunning())
        playlist->PostCommand(orvia::cmd::ID_STOP);
    if (orvia::ui::IShotBoxDisplay* macros = orvia::Service<orvia::ui::IShotBoxDisplay>();
        macros && !macros->MayCloseProgram()) {
        undoClose();
        return;
    }
    if (m_fileDialogOpen) {
        prompts.Prompt(orvia::PromptRequest::FromType(QStringLiteral("Please close the file selection dialog"),
                                                      orvia::MB_OK | orvia::MB_ICONEXCLAMATION | orvia::MB_TOPMOST));
        undoClose();
        return;
    }
    {
        // Storing the output windows' places asks nothing about erasing.
        orvia::CPreferences& preferences = m_frame.Preferences();
        const int32_t confirm = preferences.Get(orvia::PrefInt::ConfirmOnErase);
        preferences.Set(orvia::PrefInt::ConfirmOnErase, 0);
        m_frame.SaveOutputWindowPlaces();
        preferences.Set(orvia::PrefInt::ConfirmOnErase, confirm);
    }
    if (!discard)
        SaveSettings();
    if (m_findReplace)
        m_findReplace->close();
    if (m_playlistClock)
        m_playlistClock->stop();
    // The sound the clip devices play ends with the window (the devices
    // themselves stop at the program's exit).
    if (orvia::IAudioHardware* audio = orvia::Service<orvia::IAudioHardware>())
        audio->Stop();
    WriteExitStatus(kExitSettingsSaved);
    // The rules editor lets go of the document before the windows close.
    if (auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>()) {
        if (auto* editor = dynamic_cast<orvia::ui::CConditionalTransitionDlg*>(transitions->TransitionDialog()))
            editor->Detach();
    }
    WriteExitStatus(kExitFrameClosed);
    WriteExitStatus(kExitCloseChecked);
    WriteExitStatus(kExitCloseDone);
    if (suppressed)
        prompts.SetSuppressed(true);
    m_closeDone = true;
    event->accept();
}

void CMainFrameWnd::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_automated && m_fontBar && m_fontBar->isWindow())
        m_fontBar->show();
}

bool CMainFrameWnd::CreateFontBar()
{
    orvia::ui::IFontBar* fonts = orvia::Service<orvia::ui::IFontBar>();
    if (!fonts)
        return true;
    m_fontBar = fonts->CreateFontBar(this);
    if (!m_fontBar)
        return false;
    if (m_automated) {
        // Under automation the bar floats; like the main window it is
        // never shown while the program is hidden for its client.
        m_fontBar->setParent(this, Qt::Tool);
    } else {
        addToolBar(Qt::TopToolBarArea, m_fontBar);
    }
    return true;
}
