// The main window and the docking windows of other subsystems, reached
// through their ports: the scene views' layouts and their anchoring to the
// scene graph, the playlists' layouts, clock and running line, the
// browsers' layouts, and the Global GPI dialog.

#include "ui/MainFrameWnd.h"
#include "ui/PreferencesDlg.h"
#include "ui/QtPreferencePages.h"
#include "ui/WindowsPreferencesPage.h"

#include "EditorTestSupport.h"
#include "mainframe/MainFrame.h"
#include "core/preferences/Preferences.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/ports/NetworkTransitionSettings.h"
#include "ui/ports/ClipFileWindows.h"
#include "ui/ports/ControlPanelDialogs.h"
#include "ui/ports/FontBar.h"
#include "ui/ports/FrameDialogs.h"
#include "ui/ports/FrameHotSpotDialog.h"
#include "ui/ports/HtmlBrowser.h"
#include "ui/ports/ItvEventWindows.h"
#include "ui/ports/MultiFxControl.h"
#include "ui/ports/TemplateUpdateWindow.h"
#include "ui/ports/GlobalGpis.h"
#include "ui/ports/HardwareSheetClock.h"
#include "ui/ports/PlaylistWindows.h"
#include "ui/ports/SceneWindows.h"
#include "views/MfcglView.h"

#include "support/SimLibrary.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QLayout>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using orvia::ui::LayoutRect;
using orvia::ui::SceneWindowKind;

const char* const kDockingKeys[] = {"Main Frame", "Canvas",        "ToolBar",       "Scene Tree",    "Scene Graph",
                                    "Time Line",  "Key Frame",     "Playlist  1",   "Playlist  2",   "Playlist  3",
                                    "Browser  1", "Total Browser", "Total Playlist", "Preference",
                                    "LE Video Capture", "Squeeze Quick Keys", "Conditional Transition",
                                    "Clip File",  "ITV Event",     "Template Update", "MultiFX Control"};

class FakeSceneWindows : public orvia::ui::ISceneWindows
{
public:
    QMdiSubWindow* Frame(SceneWindowKind kind) override
    {
        const auto found = frames.find(kind);
        return found == frames.end() ? nullptr : found->second;
    }
    void SetAnchored(bool anchored) override { anchoredCalls.push_back(anchored); }

    std::map<SceneWindowKind, QMdiSubWindow*> frames;
    std::vector<bool> anchoredCalls;
};

class FakePlaylists : public orvia::ui::IPlaylistWindows
{
public:
    std::vector<QMdiSubWindow*> PlaylistFrames() override { return frames; }
    void ShowClockTime(const std::function<orvia::TimeCodeValue()>& now) override
    {
        // Two playlist views each ask for the time.
        for (int view = 0; view < viewsShowingTime; ++view)
            shown.push_back(now());
    }
    bool RunningLine(QString* text) override
    {
        if (text)
            *text = line;
        return !line.isEmpty();
    }

    std::vector<QMdiSubWindow*> frames;
    int viewsShowingTime = 2;
    std::vector<orvia::TimeCodeValue> shown;
    QString line;
};

class FakeBrowsers : public orvia::ui::IBrowserWindows
{
public:
    std::vector<orvia::ui::BrowserWindowState> Browsers() override { return states; }
    QMdiSubWindow* FirstBrowserFrame() const override { return frame; }
    bool RunFrameCommand(uint32_t command) override
    {
        ran.push_back(command);
        return true;
    }
    bool IsFrameCommandChecked(uint32_t command) const override { return command != kHiddenBar; }
    static constexpr uint32_t kHiddenBar = orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR;
    std::vector<orvia::ui::BrowserWindowState> states;
    QMdiSubWindow* frame = nullptr;
    std::vector<uint32_t> ran;
};

class FakeGpis : public orvia::ui::IGlobalGpis
{
public:
    void ReloadGenericGpis() override { calls.push_back("reload"); }
    bool RunDialog() override
    {
        calls.push_back("dialog");
        return ok;
    }
    void CheckScenePauses(CSceneGraph& scene) override
    {
        calls.push_back("check");
        checked = &scene;
    }
    void StoreGenericGpis() override { calls.push_back("store"); }

    bool ok = true;
    std::vector<std::string> calls;
    CSceneGraph* checked = nullptr;
};

class FakeTransitions : public orvia::ui::IConditionalTransitions
{
public:
    QWidget* TransitionDialog() override { return dialog; }
    bool CreateTransitionDialog(QWidget* owner) override
    {
        if (order)
            order->push_back("transition");
        owners.push_back(owner);
        return makes;
    }
    QWidget* dialog = nullptr;
    bool makes = true;
    std::vector<std::string>* order = nullptr;
    std::vector<QWidget*> owners;
};

class FakeNetworkSettings : public orvia::ui::INetworkTransitionSettings
{
public:
    void RunNetworkSettings() override { ++runs; }
    int runs = 0;
};

class FakeControlPanel : public orvia::ui::IControlPanelDialogs
{
public:
    QWidget* VideoCaptureDialog() override { return capture; }
    QWidget* SqueezeQuickKeysDialog() override { return quickKeys; }
    QWidget* capture = nullptr;
    QWidget* quickKeys = nullptr;
};

class FakeToolWindows : public orvia::ui::IClipFileWindows,
                        public orvia::ui::IItvEventWindows,
                        public orvia::ui::ITemplateUpdateWindow,
                        public orvia::ui::IMultiFxControl
{
public:
    QMdiSubWindow* ClipFileFrame() override { return clipFile; }
    void RepositionPanels() override { ++repositions; }
    std::vector<QMdiSubWindow*> EventFrames() override { return events; }
    QMdiSubWindow* TemplateUpdateFrame() override { return templateUpdate; }
    QWidget* MultiFxDialog() override { return multiFx; }
    QMdiSubWindow* clipFile = nullptr;
    int repositions = 0;
    std::vector<QMdiSubWindow*> events;
    QMdiSubWindow* templateUpdate = nullptr;
    QWidget* multiFx = nullptr;
};

class DockingWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        ClearKeys();
        m_core = std::make_unique<orvia::CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_window->resize(1200, 900);
    }
    void TearDown() override
    {
        m_window.reset();
        ClearKeys();
    }
    static void ClearKeys()
    {
        for (const char* key : kDockingKeys)
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
    }

    // A child window of the main window's area at (x, y), w x h.
    QMdiSubWindow* AddView(const QString& title, int x, int y, int w, int h)
    {
        auto* content = new QLabel(title);
        content->setWindowTitle(title);
        QMdiSubWindow* frame = m_window->AddHidingChildWindow(content);
        frame->setGeometry(x, y, w, h);
        return frame;
    }

    void AddSceneViews()
    {
        m_views.frames[SceneWindowKind::SceneTree] = AddView(QStringLiteral("Scene Tree"), 0, 500, 150, 200);
        m_views.frames[SceneWindowKind::SceneGraph] = AddView(QStringLiteral("Scene Graph"), 300, 480, 220, 240);
        m_views.frames[SceneWindowKind::TimeLine] = AddView(QStringLiteral("Time Line"), 700, 500, 300, 200);
        m_views.frames[SceneWindowKind::KeyFrame] = AddView(QStringLiteral("Key Frame"), 50, 50, 200, 150);
    }

    static void Store(const QString& name, const LayoutRect& rect)
    {
        LayoutRect copy = rect;
        orvia::ui::LoadWindowLayout(copy, name, false, nullptr, false, {});
    }

    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
    FakeSceneWindows m_views;
};

TEST_F(DockingWindows, SaveAllStoresTheOtherSubsystemsWindowsInTheirPlaces)
{
    orvia::ScopedService<orvia::ui::ISceneWindows> views(&m_views);
    FakePlaylists playlists;
    orvia::ScopedService<orvia::ui::IPlaylistWindows> playlistService(&playlists);
    FakeBrowsers browsers;
    orvia::ScopedService<orvia::ui::IBrowserWindows> browserService(&browsers);
    AddSceneViews();
    m_views.frames[SceneWindowKind::KeyFrame]->hide(); // a hidden view is not stored
    // Three playlist documents, the second without a view.
    playlists.frames = {AddView("P1", 10, 10, 100, 100), nullptr, AddView("P3", 20, 20, 120, 90)};
    orvia::ui::BrowserWindowState browser;
    browser.frame = AddView("B1", 30, 30, 200, 100);
    browser.fontDsn = QStringLiteral("Fonts");
    browser.messageDsn = QStringLiteral("Messages");
    browser.bitmapDsn = QStringLiteral("Bitmaps");
    browser.assetType = 3;
    browser.viewType = 1;
    browser.assetSize = 2027;
    browser.barState = QByteArray("bars", 4);
    browsers.states = {browser};
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.CreateKey(QStringLiteral("Key Frame"));

    m_window->SaveWindowLayouts();

    const std::vector<QString> order = {"Main Frame",  "Scene Graph",   "Time Line",  "Playlist  1", "Playlist  3",
                                        "Total Playlist", "Browser  1", "Total Browser", "Scene Tree", "ToolBar"};
    EXPECT_EQ(m_window->GetLastSavedLayouts(), order);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Key Frame"))) << "a hidden view leaves no record";
    EXPECT_EQ(store.GetDword(QStringLiteral("Scene Graph"), QStringLiteral("Left"), 0), 300u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Scene Graph"), QStringLiteral("Bottom"), 0), 720u);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Playlist  2")));
    EXPECT_EQ(store.GetDword(QStringLiteral("Total Playlist"), QStringLiteral("Total"), 0), 3u) << "every document";
    EXPECT_EQ(store.GetDword(QStringLiteral("Playlist  3"), QStringLiteral("Right"), 0), 140u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Total Browser"), QStringLiteral("Total"), 0), 1u);
    EXPECT_EQ(store.GetString(QStringLiteral("Browser  1"), QStringLiteral("MessageDSN")), QStringLiteral("Messages"));
    EXPECT_EQ(store.GetDword(QStringLiteral("Browser  1"), QStringLiteral("AssetSize"), 0), 2027u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Browser  1"), QStringLiteral("Left"), 0), 30u);
    const auto bars = store.GetBinary(QStringLiteral("Browser  1"), QStringLiteral("BarState"));
    ASSERT_TRUE(bars.has_value());
    EXPECT_EQ(bars->size(), 4u);
}

TEST_F(DockingWindows, WithoutTheSubsystemsNothingOfTheirsIsStored)
{
    m_window->SaveWindowLayouts();
    const std::vector<QString> order = {"Main Frame", "ToolBar"};
    EXPECT_EQ(m_window->GetLastSavedLayouts(), order);
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("Total Playlist")));
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("Total Browser")));
    EXPECT_FALSE(m_window->PlaceSceneWindow(SceneWindowKind::SceneGraph));
}

struct AnchorCase
{
    const char* name;
    bool anchorOn;
    bool profileLoading;
    bool graphMinimised;
    bool storedWidth; // the anchored view has a stored record of width 180
    bool anchored;    // expected
};

class SceneWindowAnchoring : public DockingWindows, public ::testing::WithParamInterface<AnchorCase>
{
};

TEST_P(SceneWindowAnchoring, TheTreeAndTheTimeLineSitBesideTheGraphWhileAnchored)
{
    const AnchorCase& c = GetParam();
    orvia::ScopedService<orvia::ui::ISceneWindows> views(&m_views);
    AddSceneViews();
    m_core->Preferences().Set(orvia::PrefInt::AnchorSceneWindows, c.anchorOn ? 1 : 0);
    m_window->SetProfileLoading(c.profileLoading);
    QMdiSubWindow* graph = m_views.frames[SceneWindowKind::SceneGraph];
    const QRect graphAt = graph->geometry();
    if (c.graphMinimised)
        graph->showMinimized();
    if (c.storedWidth) {
        Store(QStringLiteral("Scene Tree"), {5, 6, 185, 206});
        Store(QStringLiteral("Time Line"), {9, 8, 189, 208});
    }

    LayoutRect tree;
    LayoutRect timeLine;
    ASSERT_TRUE(m_window->PlaceSceneWindow(SceneWindowKind::SceneTree, &tree));
    ASSERT_TRUE(m_window->PlaceSceneWindow(SceneWindowKind::TimeLine, &timeLine));
    const QRect treeAt = m_views.frames[SceneWindowKind::SceneTree]->geometry();
    const QRect lineAt = m_views.frames[SceneWindowKind::TimeLine]->geometry();
    EXPECT_EQ(treeAt, QRect(tree.left, tree.top, tree.Width(), tree.Height()));
    if (c.anchored) {
        // The default width of the tree is a fifth of the status bar's.
        const int defaultWidth = m_window->GetStatusBar()->width() / 5;
        const int width = c.storedWidth ? 180 : defaultWidth;
        EXPECT_EQ(treeAt, QRect(graphAt.left() - width, graphAt.top(), width, graphAt.height()));
        EXPECT_EQ(lineAt.left(), graphAt.left() + graphAt.width());
        EXPECT_EQ(lineAt.top(), graphAt.top());
        EXPECT_EQ(lineAt.height(), graphAt.height());
        if (c.storedWidth) {
            EXPECT_EQ(lineAt.width(), 180);
        }
    } else if (c.storedWidth) {
        EXPECT_EQ(treeAt, QRect(5, 6, 180, 200)) << "its own record";
        EXPECT_EQ(lineAt, QRect(9, 8, 180, 200));
    } else {
        EXPECT_NE(treeAt.right() + 1, graphAt.left()) << "its default place";
        EXPECT_EQ(treeAt.width(), m_window->GetStatusBar()->width() / 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneWindowAnchoring,
    ::testing::Values(AnchorCase{"AnchoredWithStoredWidths", true, false, false, true, true},
                      AnchorCase{"AnchoredWithDefaultWidths", true, false, false, false, true},
                      AnchorCase{"NotAnchoredTakesTheRecords", false, false, false, true, false},
                      AnchorCase{"NotAnchoredTakesTheDefaults", false, false, false, false, false},
                      AnchorCase{"AProfileBeingAppliedMovesNothingBeside", true, true, false, true, false},
                      AnchorCase{"AMinimisedGraphAnchorsNothing", true, false, true, true, false}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST_F(DockingWindows, SwitchingAnchoringOnStoresTheLayoutsAndPlacesTheViewsBesideTheGraph)
{
    orvia::ScopedService<orvia::ui::ISceneWindows> views(&m_views);
    AddSceneViews();
    const QRect graphAt = m_views.frames[SceneWindowKind::SceneGraph]->geometry();

    m_window->SetAnchorSceneWindows(true);

    EXPECT_TRUE(m_core->Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows));
    EXPECT_EQ(m_views.anchoredCalls, std::vector<bool>{true});
    // The stored widths (150 and 300) are kept, beside the graph.
    EXPECT_EQ(m_views.frames[SceneWindowKind::SceneTree]->geometry(),
              QRect(graphAt.left() - 150, graphAt.top(), 150, graphAt.height()));
    EXPECT_EQ(m_views.frames[SceneWindowKind::TimeLine]->geometry(),
              QRect(graphAt.left() + graphAt.width(), graphAt.top(), 300, graphAt.height()));
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Scene Graph"), QStringLiteral("Left"), 0), 300u);

    m_window->SetAnchorSceneWindows(false);
    EXPECT_FALSE(m_core->Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows));
    EXPECT_EQ(m_views.anchoredCalls, (std::vector<bool>{true, false}));
}

// "Anchor Scene Windows" of the preference pages, closed with OK, anchors
// the open scene windows at once; closed with Cancel it changes nothing.
TEST_F(DockingWindows, ThePreferencePagesAnchorTheSceneWindowsWhenClosedWithOK)
{
    orvia::ScopedService<orvia::ui::ISceneWindows> views(&m_views);
    AddSceneViews();
    m_core->Preferences().Set(orvia::PrefInt::AnchorSceneWindows, 0);
    orvia::CQtPreferencePages pages(m_window.get());
    const auto answer = [](int result) {
        return [result](orvia::CPreferencesDlg& dialog) {
            dialog.WindowsPage()->Switch(orvia::PrefInt::AnchorSceneWindows)->setChecked(true);
            if (result == QDialog::Accepted)
                dialog.SaveAll();
            return result;
        };
    };
    pages.SetRunner(answer(QDialog::Rejected));
    EXPECT_FALSE(pages.Run(QStringLiteral("Preferences"), m_core->Preferences()));
    EXPECT_TRUE(m_views.anchoredCalls.empty());
    pages.SetRunner(answer(QDialog::Accepted));
    EXPECT_TRUE(pages.Run(QStringLiteral("Preferences"), m_core->Preferences()));
    EXPECT_TRUE(m_core->Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows));
    EXPECT_EQ(m_views.anchoredCalls, std::vector<bool>{true});
}

TEST_F(DockingWindows, WithoutTheSceneViewsAnchoringIsOnlyAPreference)
{
    m_core->Preferences().Set(orvia::PrefInt::AnchorSceneWindows, 0);
    m_window->SetAnchorSceneWindows(true);
    EXPECT_TRUE(m_core->Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows));
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("Time Line")));
}

TEST_F(DockingWindows, TheKeyFrameGraphTakesItsRecordWithItsTopKeptInTheArea)
{
    orvia::ScopedService<orvia::ui::ISceneWindows> views(&m_views);
    AddSceneViews();
    Store(QStringLiteral("Key Frame"), {40, -30, 440, 270});
    LayoutRect placed;
    ASSERT_TRUE(m_window->PlaceSceneWindow(SceneWindowKind::KeyFrame, &placed));
    EXPECT_EQ(m_views.frames[SceneWindowKind::KeyFrame]->geometry(), QRect(40, 0, 400, 300)) << "size kept";
    EXPECT_EQ(placed, (LayoutRect{40, 0, 440, 300}));
}

TEST_F(DockingWindows, ThePlaylistClockReadsTheTimecodeBoardWhileTheSourceIsExternal)
{
    const std::string program = CLogger::ProgramFolder();
    CLogger::SetProgramFolder(orvia::test::buildDir() + "/bin");
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Timecode Board"), 1);
    auto core = std::make_unique<orvia::CMainFrame>();
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated Timecode Board"), 0);
    CLogger::SetProgramFolder(program);
    ASSERT_NE(core->TimecodeBoard(), nullptr);
    const orvia::test::SimLibrary board(orvia::test::buildDir() + "/bin/timecode/AEC_NTTC.so", "aecSim");
    board.Set("fixedTime", 0x12345629);
    auto window = std::make_unique<CMainFrameWnd>(*core);
    ASSERT_TRUE(window->OnCreate());
    FakePlaylists playlists;
    orvia::ScopedService<orvia::ui::IPlaylistWindows> service(&playlists);
    core->Preferences().SetFrameRate(30.0f);
    // The internal source: the local clock, though a board is fitted.
    EXPECT_EQ(core->GetTimecodeSource(), orvia::CMainFrame::kTimecodeInternal);
    window->OnPlaylistClock();
    ASSERT_FALSE(playlists.shown.empty());
    EXPECT_NE(orvia::FormatTimeCode(playlists.shown[0], false), "12:34:56:29");
    // The external source (the "Timecode" page's choice): the board.
    core->SetTimecodeSource(orvia::CMainFrame::kTimecodeExternal);
    playlists.shown.clear();
    window->OnPlaylistClock();
    ASSERT_FALSE(playlists.shown.empty());
    EXPECT_EQ(orvia::FormatTimeCode(playlists.shown[0], false), "12:34:56:29");
    core->SetTimecodeSource(orvia::CMainFrame::kTimecodeInternal);
    board.Set("fixedTime", -1);

    // Without a board the clock is the local time of day.
    EXPECT_EQ(m_core->TimecodeBoard(), nullptr);
}

TEST_F(DockingWindows, ThePlaylistClockHandsOneTimeOfDayATickToThePlaylistViews)
{
    QTimer* clock = nullptr;
    for (QTimer* timer : m_window->findChildren<QTimer*>()) {
        if (timer->interval() == 100 && timer->isActive())
            clock = timer;
    }
    ASSERT_NE(clock, nullptr) << "started with the window";
    EXPECT_EQ(m_window->GetPlaylistClockInterval(), 100);
    m_window->OnPlaylistClock(); // without playlists: nothing to hand on

    FakePlaylists playlists;
    orvia::ScopedService<orvia::ui::IPlaylistWindows> service(&playlists);
    m_core->Preferences().SetFrameRate(25.0f);
    m_window->OnPlaylistClock();
    ASSERT_EQ(playlists.shown.size(), 2u);
    EXPECT_EQ(playlists.shown[0].total, playlists.shown[1].total) << "read once a tick";
    EXPECT_EQ(playlists.shown[0].rate, 25);
    EXPECT_LT(playlists.shown[0].GetHours(), 24);

    // The hardware-configuration sheet gets the same time as text while open.
    struct Sheet : orvia::ui::IHardwareConfigurationSheet
    {
        bool IsOpen() override { return open; }
        void ShowTimeCode(const QString& text) override { texts.push_back(text); }
        bool open = false;
        std::vector<QString> texts;
    } sheet;
    orvia::ScopedService<orvia::ui::IHardwareConfigurationSheet> sheetService(&sheet);
    m_window->OnPlaylistClock();
    EXPECT_TRUE(sheet.texts.empty()) << "closed";
    sheet.open = true;
    playlists.shown.clear();
    m_window->OnPlaylistClock();
    ASSERT_EQ(sheet.texts.size(), 1u);
    const orvia::TimeCodeValue& time = playlists.shown.at(0);
    EXPECT_EQ(sheet.texts[0], QString::asprintf("%02d:%02d:%02d:%02d", time.GetHours(), time.GetMinutes(),
                                                time.GetSeconds(), time.GetFrames()))
        << "one time a tick";
}

TEST_F(DockingWindows, ARunningPlaylistLineShowsInTheVersionPaneAndKeepsItsWindowForward)
{
    FakePlaylists playlists;
    orvia::ScopedService<orvia::ui::IPlaylistWindows> service(&playlists);
    COrviaStatusBar* bar = m_window->GetStatusBar();
    const int pane = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_VERSION);
    m_window->UpdateVersionPane(true);
    const QString version = bar->GetPaneText(pane);

    playlists.line = QStringLiteral("Line 3: Read 42");
    m_window->UpdateVersionPane(true);
    EXPECT_EQ(bar->GetPaneText(pane), QStringLiteral("Line 3: Read 42"));
    EXPECT_EQ(bar->GetPaneTextColor(pane), orvia::ui::kColorLightRed);

    // "Transfer scene to output" reaches the canvas view without bringing it forward.
    m_window->AddCanvasView(new CMfcglView(nullptr));
    QMdiSubWindow* other = AddView(QStringLiteral("Other"), 0, 0, 100, 100);
    auto* area = other->mdiArea();
    area->setActiveSubWindow(other);
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT));
    EXPECT_EQ(area->activeSubWindow(), other);

    playlists.line.clear();
    m_window->UpdateVersionPane(true);
    EXPECT_EQ(bar->GetPaneText(pane), version);
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT));
    EXPECT_EQ(area->activeSubWindow(), m_window->GetCanvasFrame()) << "no line runs: the canvas comes forward";
}

struct GpiCase
{
    const char* name;
    bool installed;
    bool ok;
    bool withScene;
    int32_t result;
    std::vector<std::string> calls;
};

class GlobalGpiDialog : public DockingWindows, public ::testing::WithParamInterface<GpiCase>
{
};

TEST_P(GlobalGpiDialog, TheCommandRunsTheGpioManagersDialog)
{
    const GpiCase& c = GetParam();
    FakeGpis gpis;
    gpis.ok = c.ok;
    std::unique_ptr<orvia::ScopedService<orvia::ui::IGlobalGpis>> service;
    if (c.installed)
        service = std::make_unique<orvia::ScopedService<orvia::ui::IGlobalGpis>>(&gpis);
    std::unique_ptr<orvia::test::EditorCanvas> editor;
    if (c.withScene) {
        editor = std::make_unique<orvia::test::EditorCanvas>(CS(640, 360, 1, 1, 0, 0, 25.0f));
        m_window->AddCanvasView(new CMfcglView(&editor->Document()));
    }
    EXPECT_EQ(m_window->RunGlobalGPIDialog(), c.result);
    EXPECT_EQ(gpis.calls, c.calls);
    if (c.withScene && c.ok && c.installed) {
        EXPECT_EQ(gpis.checked, editor->Document().GetCurrentScene());
    }
    // The command reaches it the same way.
    gpis.calls.clear();
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_GLOBAL_GPIS));
    EXPECT_EQ(gpis.calls, c.calls);
    // The canvas view goes with the window, before its document.
    m_window.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalGpiDialog,
    ::testing::Values(GpiCase{"WithoutTheGpioSubsystem", false, true, true, 1, {}},
                      GpiCase{"CancelStoresNothing", true, false, true, 1, {"reload", "dialog"}},
                      GpiCase{"OkChecksTheSceneAndStores", true, true, true, 0, {"reload", "dialog", "check", "store"}},
                      GpiCase{"OkWithoutACanvasStores", true, true, false, 0, {"reload", "dialog", "store"}}),
    [](const ::testing::TestParamInfo<GpiCase>& info) { return std::string(info.param.name); });

TEST_F(DockingWindows, TheControlPanelsAndTheTransitionsDialogsAreStoredAndPlaced)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    // Without the subsystems: nothing stored, nothing placed, the command runs nothing.
    m_window->SaveWindowLayouts();
    EXPECT_FALSE(store.KeyExists(QStringLiteral("LE Video Capture")));
    EXPECT_FALSE(m_window->GetVideoCaptureRect(nullptr));
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_NETWORK_SETTINGS));

    QWidget capture;
    capture.setGeometry(100, 120, 300, 200);
    QWidget quickKeys;
    quickKeys.setFixedSize(150, 80);
    quickKeys.move(400, 50);
    QWidget transition;
    transition.setGeometry(200, 200, 320, 240);
    FakeControlPanel panel;
    panel.capture = &capture;
    panel.quickKeys = &quickKeys;
    FakeTransitions transitions;
    transitions.dialog = &transition;
    orvia::ScopedService<orvia::ui::IControlPanelDialogs> panelService(&panel);
    orvia::ScopedService<orvia::ui::IConditionalTransitions> transitionService(&transitions);
    FakeNetworkSettings networkSettings;
    orvia::ScopedService<orvia::ui::INetworkTransitionSettings> networkService(&networkSettings);

    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_NETWORK_SETTINGS));
    EXPECT_EQ(networkSettings.runs, 1);

    m_window->SaveWindowLayouts();
    const std::vector<QString>& saved = m_window->GetLastSavedLayouts();
    const auto at = [&saved](const char* name) {
        return std::find(saved.begin(), saved.end(), QString::fromLatin1(name)) - saved.begin();
    };
    EXPECT_LT(at("LE Video Capture"), at("Squeeze Quick Keys"));
    EXPECT_LT(at("Squeeze Quick Keys"), at("Conditional Transition"));
    EXPECT_LT(at("Conditional Transition"), static_cast<long>(saved.size()));
    EXPECT_EQ(store.GetDword(QStringLiteral("LE Video Capture"), QStringLiteral("Visible"), 9), 5u);
    EXPECT_EQ(store.GetDword(QStringLiteral("Squeeze Quick Keys"), QStringLiteral("Visible"), 9), 0u) << "hidden";
    EXPECT_EQ(store.GetDword(QStringLiteral("Conditional Transition"), QStringLiteral("Visible"), 9), 5u);

    // Placed from the records: the sizable dialog takes the stored size,
    // the fixed one keeps its own at the stored top-left.
    Store(QStringLiteral("LE Video Capture"), {10, 20, 410, 320});
    Store(QStringLiteral("Squeeze Quick Keys"), {30, 40, 530, 540});
    LayoutRect rect;
    ASSERT_TRUE(m_window->GetVideoCaptureRect(&rect));
    EXPECT_EQ(rect, (LayoutRect{10, 20, 410, 320}));
    ASSERT_TRUE(m_window->PlaceSqueezeQuickKeys(&rect));
    EXPECT_EQ(rect, (LayoutRect{30, 40, 180, 120}));
    EXPECT_TRUE(quickKeys.isVisible()) << "stored shown (5)";
}

// A profile that places the main window has the clip control panels placed
// again (message 1198); one that places nothing leaves them.
TEST_F(DockingWindows, AProfileThatPlacesTheMainWindowPlacesTheClipPanelsAgain)
{
    FakeToolWindows tools;
    orvia::ScopedService<orvia::ui::IClipFileWindows> clipService(&tools);
    m_window->ReloadWindowsFromProfile();
    EXPECT_EQ(tools.repositions, 0);
    Store(QStringLiteral("Main Frame"), {20, 30, 1020, 830});
    m_window->ReloadWindowsFromProfile();
    EXPECT_EQ(tools.repositions, 1);
}

TEST_F(DockingWindows, TheClipFileEventTemplateUpdateAndMultiEffectWindowsKeepTheirPlaces)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    // Without their subsystems nothing is stored or placed.
    EXPECT_FALSE(m_window->SaveClipFileLayout());
    EXPECT_FALSE(m_window->RestoreClipFileLayout());
    EXPECT_FALSE(m_window->SaveITVEventLayouts());
    EXPECT_FALSE(m_window->PlaceTemplateUpdate());
    EXPECT_FALSE(m_window->RestoreMultiFXLayout());

    FakeToolWindows tools;
    orvia::ScopedService<orvia::ui::IClipFileWindows> clipService(&tools);
    orvia::ScopedService<orvia::ui::IItvEventWindows> eventService(&tools);
    orvia::ScopedService<orvia::ui::ITemplateUpdateWindow> updateService(&tools);
    orvia::ScopedService<orvia::ui::IMultiFxControl> effectService(&tools);
    tools.clipFile = AddView(QStringLiteral("Clips"), 10, 10, 300, 300);
    tools.events = {AddView(QStringLiteral("Events 1"), 20, 30, 100, 100), AddView(QStringLiteral("Events 2"), 40, 50, 110, 120)};
    tools.templateUpdate = AddView(QStringLiteral("Update"), 0, 0, 50, 50);
    QWidget effects;
    effects.resize(240, 160);
    tools.multiFx = &effects;

    // The clip file is always 196 x 570; its record, once stored, places it.
    LayoutRect placed;
    ASSERT_TRUE(m_window->RestoreClipFileLayout(&placed));
    EXPECT_EQ(tools.clipFile->size(), QSize(196, 570));
    tools.clipFile->move(60, -20);
    store.CreateKey(QStringLiteral("Clip File"));
    store.SetDword(QStringLiteral("Clip File"), QStringLiteral("Stale"), 1);
    EXPECT_TRUE(m_window->SaveClipFileLayout());
    EXPECT_EQ(store.GetDword(QStringLiteral("Clip File"), QStringLiteral("Stale"), 0), 0u) << "written afresh";
    tools.clipFile->setGeometry(0, 0, 10, 10);
    ASSERT_TRUE(m_window->RestoreClipFileLayout(&placed));
    EXPECT_EQ(tools.clipFile->geometry(), QRect(60, 0, 196, 570)) << "the top taken down to 0";

    // "save all" stores each event view under the one name: the last wins,
    // and the multi-effect dialog shown.
    m_window->SaveWindowLayouts();
    EXPECT_EQ(store.GetDword(QStringLiteral("ITV Event"), QStringLiteral("Left"), 0), 40u);
    EXPECT_EQ(store.GetDword(QStringLiteral("MultiFX Control"), QStringLiteral("Visible"), 0), 5u);
    tools.events[0]->setGeometry(0, 0, 10, 10);
    ASSERT_TRUE(m_window->PlaceITVEvent(tools.events[0], &placed));
    EXPECT_EQ(tools.events[0]->geometry(), QRect(40, 50, 110, 120));

    // The template update view: its default place, 194 x 526, until stored.
    ASSERT_TRUE(m_window->PlaceTemplateUpdate(&placed));
    EXPECT_EQ(tools.templateUpdate->size(), QSize(194, 526));
    Store(QStringLiteral("Template Update"), {5, 15, 205, 315});
    ASSERT_TRUE(m_window->PlaceTemplateUpdate(&placed));
    EXPECT_EQ(tools.templateUpdate->geometry(), QRect(5, 15, 200, 300));

    // The multi-effect dialog keeps its size at the stored top-left, else 800, 150.
    store.DeleteKey(QStringLiteral("MultiFX Control"));
    ASSERT_TRUE(m_window->RestoreMultiFXLayout(&placed));
    EXPECT_EQ(effects.pos(), QPoint(800, 150));
    Store(QStringLiteral("MultiFX Control"), {70, 80, 900, 900});
    ASSERT_TRUE(m_window->RestoreMultiFXLayout(&placed));
    EXPECT_EQ(effects.pos(), QPoint(70, 80));
    EXPECT_EQ(effects.size(), QSize(240, 160));

    // "MultiFX Control" opens the dialog at its record the first time; a
    // later opening keeps where the user moved it.
    effects.move(0, 0);
    ASSERT_TRUE(m_window->OnCommand(orvia::cmd::ID_MULTIFX_CONTROL));
    EXPECT_TRUE(effects.isVisible());
    EXPECT_EQ(effects.pos(), QPoint(70, 80));
    effects.hide();
    effects.move(30, 40);
    ASSERT_TRUE(m_window->OnCommand(orvia::cmd::ID_MULTIFX_CONTROL));
    EXPECT_EQ(effects.pos(), QPoint(30, 40));
    effects.hide();
}

class FakeFrameDialogs : public orvia::ui::IFrameDialogs, public orvia::ui::IFrameHotSpotDialog
{
public:
    bool CreateColorPicker(QWidget* owner, uint32_t rgb, int32_t alpha) override
    {
        order->push_back("picker");
        pickerRgb = rgb;
        pickerAlpha = alpha;
        pickerOwner = owner;
        return picker;
    }
    bool CreateHotSpotDialog(QWidget* owner) override
    {
        order->push_back("hot spot");
        return hotSpot;
    }
    bool picker = true;
    bool hotSpot = true;
    std::vector<std::string>* order = nullptr;
    uint32_t pickerRgb = 0;
    int32_t pickerAlpha = 0;
    QWidget* pickerOwner = nullptr;
};

struct CreationCase
{
    const char* name;
    bool installed;
    bool picker;
    bool transition;
    bool hotSpot;
    bool created;
    std::vector<std::string> order;
};

class FrameDialogCreation : public ::testing::TestWithParam<CreationCase>
{
};

TEST_P(FrameDialogCreation, TheWindowsCreationMakesTheFramesDialogsAndFailsWithoutOne)
{
    const CreationCase& c = GetParam();
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    std::vector<std::string> order;
    FakeFrameDialogs dialogs;
    dialogs.order = &order;
    dialogs.picker = c.picker;
    dialogs.hotSpot = c.hotSpot;
    FakeTransitions transitions;
    transitions.order = &order;
    transitions.makes = c.transition;
    std::unique_ptr<orvia::ScopedService<orvia::ui::IFrameDialogs>> dialogService;
    std::unique_ptr<orvia::ScopedService<orvia::ui::IFrameHotSpotDialog>> hotSpotService;
    std::unique_ptr<orvia::ScopedService<orvia::ui::IConditionalTransitions>> transitionService;
    if (c.installed) {
        dialogService = std::make_unique<orvia::ScopedService<orvia::ui::IFrameDialogs>>(&dialogs);
        hotSpotService = std::make_unique<orvia::ScopedService<orvia::ui::IFrameHotSpotDialog>>(&dialogs);
        transitionService = std::make_unique<orvia::ScopedService<orvia::ui::IConditionalTransitions>>(&transitions);
    }
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    EXPECT_EQ(window.OnCreate(), c.created);
    EXPECT_EQ(order, c.order);
    if (c.installed) {
        EXPECT_EQ(dialogs.pickerRgb, 0x7D7D7Du) << "grey 125";
        EXPECT_EQ(dialogs.pickerAlpha, 255);
        EXPECT_EQ(dialogs.pickerOwner, &window);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDialogCreation,
    ::testing::Values(CreationCase{"WithoutTheSubsystems", false, true, true, true, true, {}},
                      CreationCase{"AllMade", true, true, true, true, true, {"picker", "transition", "hot spot"}},
                      CreationCase{"NoColourPicker", true, false, true, true, false, {"picker"}},
                      CreationCase{"NoTransitionDialog", true, true, false, true, false, {"picker", "transition"}},
                      CreationCase{"NoHotSpotDialog", true, true, true, false, false, {"picker", "transition", "hot spot"}}),
    [](const ::testing::TestParamInfo<CreationCase>& info) { return std::string(info.param.name); });

// The tool-bar menu's items of the browser window's bars: enabled while
// that window shows, checked as its bars show; chosen, the command reaches
// the window after the menu's has returned.
TEST_F(DockingWindows, TheBrowserWindowsBarsAreSwitchedFromTheToolBarMenuWhileItShows)
{
    m_window->show();
    FakeBrowsers browsers;
    orvia::ScopedService<orvia::ui::IBrowserWindows> service(&browsers);
    const std::vector<std::pair<uint32_t, QString>> items = {
        {orvia::cmd::ID_VIEW_BROWSER_COMMANDS_BAR, QStringLiteral("Browser Commands")},
        {orvia::cmd::ID_VIEW_BROWSER_ASSETS_BAR, QStringLiteral("Browser Assets")},
        {orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR, QStringLiteral("Browser Navigation")}};
    const auto menuItem = [](QMenu& menu, uint32_t command) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->data().isValid() && action->data().toUInt() == command)
                return action;
        }
        return nullptr;
    };

    std::unique_ptr<QMenu> menu(m_window->createPopupMenu());
    for (const auto& [command, text] : items) {
        SCOPED_TRACE(command);
        QAction* item = menuItem(*menu, command);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), text);
        EXPECT_FALSE(item->isEnabled()) << "no browser window";
    }
    EXPECT_TRUE(m_window->OnCommand(orvia::cmd::ID_VIEW_BROWSER_COMMANDS_BAR));
    QApplication::processEvents();
    EXPECT_TRUE(browsers.ran.empty());

    browsers.frame = AddView(QStringLiteral("Browser"), 0, 0, 200, 300);
    browsers.frame->show();
    menu.reset(m_window->createPopupMenu());
    for (const auto& [command, text] : items) {
        SCOPED_TRACE(command);
        QAction* item = menuItem(*menu, command);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->isChecked(), command != FakeBrowsers::kHiddenBar);
    }
    menuItem(*menu, orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR)->trigger();
    EXPECT_TRUE(browsers.ran.empty()) << "the browser runs it once the menu's command has returned";
    QApplication::processEvents();
    EXPECT_EQ(browsers.ran, std::vector<uint32_t>{orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR});

    browsers.frame->hide();
    menu.reset(m_window->createPopupMenu());
    EXPECT_FALSE(menuItem(*menu, orvia::cmd::ID_VIEW_BROWSER_ASSETS_BAR)->isEnabled()) << "the window is hidden";
}

class FakeHtmlBrowser : public orvia::ui::IHtmlBrowser
{
public:
    bool Navigate(QMdiSubWindow* activeChild, const QString& url) override
    {
        visits.emplace_back(activeChild, url);
        return activeChild != nullptr;
    }
    int32_t SaveViews() override
    {
        ++saves;
        return views;
    }
    // Every child is a browser view here: the address box stays enabled.
    bool IsViewCommandEnabled(const QMdiSubWindow* child, uint32_t) const override { return child != nullptr; }
    std::vector<std::pair<QMdiSubWindow*, QString>> visits;
    int32_t views = 0;
    int saves = 0;
};

TEST_F(DockingWindows, SaveAllHasTheHtmlViewsStoreThemselvesAndCountsThem)
{
    FakeHtmlBrowser browser;
    browser.views = 2;
    orvia::ScopedService<orvia::ui::IHtmlBrowser> service(&browser);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("HTMLViews"), QStringLiteral("Count"), 7);
    m_window->SaveWindowLayouts();
    EXPECT_EQ(browser.saves, 1);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("HTMLViews"), QStringLiteral("Count"), -1), 2);
    const std::vector<QString> order = {"Main Frame", "HTMLViews", "ToolBar"};
    EXPECT_EQ(m_window->GetLastSavedLayouts(), order);

    browser.views = 0;
    m_window->SaveWindowLayouts();
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("HTMLViews"), QStringLiteral("Count"), -1), 0) << "none open";
    store.DeleteKey(QStringLiteral("HTMLViews"));
}

TEST_F(DockingWindows, AnAddressChosenOrEnteredInTheHtmlBoxIsVisitedByTheActiveChild)
{
    QComboBox* box = m_window->GetToolBar(orvia::cmd::ID_VIEW_HTML_BAR)->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    m_window->AddHtmlUrl(QStringLiteral("http://one.example"));
    m_window->AddHtmlUrl(QStringLiteral("http://two.example"));
    Q_EMIT box->activated(1); // without the browser: nothing happens
    EXPECT_FALSE(m_window->NavigateHtml(QStringLiteral("http://one.example")));

    FakeHtmlBrowser browser;
    orvia::ScopedService<orvia::ui::IHtmlBrowser> service(&browser);
    QMdiSubWindow* page = AddView(QStringLiteral("Page"), 0, 0, 200, 200);
    page->mdiArea()->setActiveSubWindow(page);
    // The idle update enables the box: the active child is a browser view.
    m_window->OnIdleUpdate();
    ASSERT_TRUE(box->isEnabled());
    box->setCurrentIndex(1);
    Q_EMIT box->activated(1);
    ASSERT_EQ(browser.visits.size(), 1u);
    EXPECT_EQ(browser.visits[0], std::make_pair(page, QStringLiteral("http://one.example")));

    // Enter: a typed address once, a listed one once too.
    const auto pressEnter = [box] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->lineEdit(), &release);
    };
    const int listed = box->count();
    box->lineEdit()->setText(QStringLiteral("http://typed.example"));
    pressEnter();
    ASSERT_EQ(browser.visits.size(), 2u);
    EXPECT_EQ(browser.visits[1].second, QStringLiteral("http://typed.example"));
    EXPECT_EQ(box->count(), listed) << "typing adds nothing to the list";
    box->lineEdit()->setText(QStringLiteral("http://two.example"));
    pressEnter();
    ASSERT_EQ(browser.visits.size(), 3u);
    EXPECT_EQ(browser.visits[2].second, QStringLiteral("http://two.example"));
}

class FakeFontBar : public orvia::ui::IFontBar
{
public:
    QToolBar* CreateFontBar(QWidget* owner) override
    {
        if (!makes)
            return nullptr;
        auto* bar = new QToolBar(QStringLiteral("Font Bar"), owner);
        made = bar;
        return bar;
    }
    bool makes = true;
    QToolBar* made = nullptr;
};

struct FontBarCase
{
    const char* name;
    bool installed;
    bool makes;
    bool automated;
    bool created;
};

class FontBarCreation : public ::testing::TestWithParam<FontBarCase>
{
};

TEST_P(FontBarCreation, TheFontBarDocksAtTheTopBeforeTheFrameBufferBarOrFloatsUnderAutomation)
{
    const FontBarCase& c = GetParam();
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    FakeFontBar fonts;
    fonts.makes = c.makes;
    std::unique_ptr<orvia::ScopedService<orvia::ui::IFontBar>> service;
    if (c.installed)
        service = std::make_unique<orvia::ScopedService<orvia::ui::IFontBar>>(&fonts);
    orvia::CMainFrame core;
    CMainFrameWnd window(core, c.automated);
    ASSERT_EQ(window.OnCreate(), c.created);
    if (!c.created || !c.installed) {
        EXPECT_EQ(window.GetFontBar(), nullptr);
        return;
    }
    QToolBar* bar = window.GetFontBar();
    ASSERT_EQ(bar, fonts.made);
    if (c.automated) {
        EXPECT_TRUE(bar->isWindow()) << "floating";
        return;
    }
    EXPECT_FALSE(bar->isWindow());
    EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
    // In the row of the frame-buffer tool bar, before it.
    QToolBar* frameBuffers = window.GetToolBar(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR);
    window.resize(1400, 800);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(bar->y(), frameBuffers->y());
    EXPECT_LT(bar->x(), frameBuffers->x());
}

INSTANTIATE_TEST_SUITE_P(Cases, FontBarCreation,
                         ::testing::Values(FontBarCase{"WithoutTheSubsystem", false, true, false, true},
                                           FontBarCase{"Docked", true, true, false, true},
                                           FontBarCase{"FloatingUnderAutomation", true, true, true, true},
                                           FontBarCase{"ABarThatCannotBeMadeFailsTheCreation", true, false, false, false}),
                         [](const ::testing::TestParamInfo<FontBarCase>& info) { return std::string(info.param.name); });

TEST(FontBarStrictLayout, TheFontBarFloatsHiddenFirstOfTheFour)
{
    orvia::test::WidgetApplication();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    FakeFontBar fonts;
    orvia::ScopedService<orvia::ui::IFontBar> service(&fonts);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("CGPlugin"), QStringLiteral("StrictUILayout"), 1);
    orvia::CMainFrame core;
    CMainFrameWnd window(core);
    const bool created = window.OnCreate();
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("CGPlugin"), QStringLiteral("StrictUILayout"), 0);
    ASSERT_TRUE(created);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint first(screen.width() / 2 - 200, screen.height() / 2 - 100);
    ASSERT_NE(window.GetFontBar(), nullptr);
    EXPECT_TRUE(window.GetFontBar()->isWindow());
    EXPECT_TRUE(window.GetFontBar()->isHidden());
    EXPECT_EQ(window.GetFontBar()->pos(), first);
    EXPECT_EQ(window.GetToolBar(orvia::cmd::ID_VIEW_TRANSFORM_BAR)->pos(), first + QPoint(40, 40));
}

} // namespace

namespace {

// A bar docked under another lands on a row of its own right under the
// reference's row, above the rows that were there; in the bottom area the
// same, under a bottom bar.
TEST_F(DockingWindows, ABarDockedBelowAnotherTakesTheRowUnderIt)
{
    m_window->show();
    QToolBar* reference = m_window->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR);
    ASSERT_NE(reference, nullptr);
    auto* lower = new QToolBar(QStringLiteral("Lower Row"), m_window.get());
    lower->addAction(QStringLiteral("L"));
    m_window->addToolBarBreak(Qt::TopToolBarArea);
    m_window->addToolBar(Qt::TopToolBarArea, lower);
    auto* docked = new QToolBar(QStringLiteral("Docked"), m_window.get());
    docked->addAction(QStringLiteral("D"));
    m_window->addToolBar(Qt::LeftToolBarArea, docked);

    m_window->DockControlBarBelow(docked, reference, 0);
    QApplication::processEvents();
    m_window->layout()->activate();
    EXPECT_EQ(m_window->toolBarArea(docked), Qt::TopToolBarArea);
    EXPECT_GE(docked->geometry().top(), reference->geometry().bottom()) << "under the reference";
    EXPECT_LT(docked->geometry().top(), lower->geometry().top()) << "above the row that was under it";
    EXPECT_LE(docked->geometry().left(), reference->geometry().left() + 1) << "at the start of its row";

    auto* bottom = new QToolBar(QStringLiteral("Bottom"), m_window.get());
    bottom->addAction(QStringLiteral("B"));
    m_window->addToolBar(Qt::BottomToolBarArea, bottom);
    auto* second = new QToolBar(QStringLiteral("Second"), m_window.get());
    second->addAction(QStringLiteral("S"));
    m_window->addToolBar(Qt::TopToolBarArea, second);
    m_window->DockControlBarBelow(second, bottom, 4);
    QApplication::processEvents();
    m_window->layout()->activate();
    EXPECT_EQ(m_window->toolBarArea(second), Qt::BottomToolBarArea);
    EXPECT_GE(second->geometry().top(), bottom->geometry().bottom());

    m_window->DockControlBarBelow(nullptr, reference, 0); // nothing to dock
    EXPECT_EQ(m_window->toolBarArea(docked), Qt::TopToolBarArea);
}

} // namespace
