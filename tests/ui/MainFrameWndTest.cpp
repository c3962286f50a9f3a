// The main frame: its status panes, status texts (colours, idle repeats,
// texts posted from other threads), modes and tools, canvas size, play-out
// mode with its stored value and password, and "save all".

#include "ui/MainFrameWnd.h"
#include "platform/messaging/WindowMessages.h"
#include "text/fonts/GlyphFontCache.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FrameWindow.h"
#include "mainframe/ports/PreferencePages.h"
#include "scene/ports/MacroRecording.h"
#include "platform/services/ServiceSlot.h"
#include "output/FrameBufferManager.h"
#include "output/ports/OutputPluginEvents.h"

#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/prompt/PromptService.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "platform/registry/RegistryStore.h"
#include "ui/FixableToolbar.h"
#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"
#include "ui/PlayoutModeSetting.h"
#include "ui/MsgStatusDlgBar.h"
#include "ui/PluginEventFallback.h"
#include "ui/ports/AutomationClients.h"
#include "ui/ports/RendererHardware.h"
#include "ui/ports/SqueezeLibrary.h"
#include "ui/PropertiesWindow.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiSubWindow>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace ids = orvia::ui;

class MainFrameWnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Manipulator", "Preference"})
            m_store.DeleteKey(QString::fromLatin1(key));
    }

    std::unique_ptr<CMainFrameWnd> Make()
    {
        if (!m_core)
            m_core = std::make_unique<orvia::CMainFrame>();
        auto frame = std::make_unique<CMainFrameWnd>(*m_core);
        EXPECT_TRUE(frame->OnCreate());
        return frame;
    }

    CRegistryStore& m_store = orvia::ServiceOrDefault<CRegistryStore>();
    // The main frame the windows show (made by the first Make, after the
    // stored settings were cleared).
    std::unique_ptr<orvia::CMainFrame> m_core;
};

TEST_F(MainFrameWnd, ElevenStatusPanesInOrderWithTheirTexts)
{
    auto frame = Make();
    COrviaStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetIndicators(), ids::MainFramePanes());
    ASSERT_EQ(bar->GetPaneCount(), 11);
    const std::pair<uint32_t, const char*> texts[] = {{orvia::cmd::ID_INDICATOR_POSITION, "X:       Y:      Z: "},
                                                      {orvia::cmd::ID_INDICATOR_REMOTE, "VL-#"},
                                                      {orvia::cmd::ID_INDICATOR_TRANSITION, "TRNS"},
                                                      {orvia::cmd::ID_INDICATOR_COLOR, "COL"},
                                                      {orvia::cmd::ID_INDICATOR_LOCK, "LOCK"},
                                                      {orvia::cmd::ID_INDICATOR_CAPS, "CAP"},
                                                      {orvia::cmd::ID_INDICATOR_NUM, "NUM"},
                                                      {orvia::cmd::ID_INDICATOR_OVERSTRIKE, "OVR"}};
    for (const auto& [id, text] : texts) {
        const int index = bar->CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        EXPECT_EQ(bar->GetPaneText(index), QString::fromLatin1(text));
    }
    EXPECT_FALSE(bar->GetPaneRecord(bar->CommandToIndex(orvia::cmd::ID_INDICATOR_REMOTE))->enabled);
    EXPECT_TRUE(bar->GetPaneRecord(bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK))->enabled);
    EXPECT_TRUE(bar->GetPaneText(1).startsWith(QStringLiteral("Orvia "))) << "the version pane";
}

TEST_F(MainFrameWnd, PositionTextsFillThePositionPaneAlsoOverProgress)
{
    auto frame = Make();
    COrviaStatusBar* bar = frame->GetStatusBar();
    const int pane = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_POSITION);
    const int32_t ownColour = bar->GetPaneTextColor(pane);
    // As the canvas view's readings arrive: through the window's port.
    orvia::IFrameWindow& window = *frame;
    window.SetPositionText(QStringLiteral("X: 1.000  Y: 2.000  Z: 0.000"), 0);
    EXPECT_EQ(bar->GetPaneText(pane), QStringLiteral("X: 1.000  Y: 2.000  Z: 0.000"));
    EXPECT_EQ(frame->GetPositionText(), QStringLiteral("X: 1.000  Y: 2.000  Z: 0.000"));
    EXPECT_EQ(bar->GetPaneTextColor(pane), ownColour) << "0 keeps the pane's colour";
    // A colour other than 0 is the text's; a load's progress stays shown.
    bar->SetShowProgress(true);
    window.SetPositionText(QStringLiteral("X: 5.000"), 0x0000FF);
    EXPECT_EQ(bar->GetPaneText(pane), QStringLiteral("X: 5.000"));
    EXPECT_EQ(bar->GetPaneTextColor(pane), 0x0000FF);
    EXPECT_TRUE(bar->IsProgressShown());
}

TEST_F(MainFrameWnd, TheCanvasViewsButtonsFollowTheView)
{
    auto frame = Make();
    const auto action = [&frame](uint32_t bar, uint32_t command) -> QAction* {
        for (QAction* a : frame->GetToolBar(bar)->actions()) {
            if (a->data().toUInt() == command)
                return a;
        }
        return nullptr;
    };
    QAction* text = action(orvia::cmd::ID_VIEW_TOOLS_BAR, 32947);
    QAction* frames = action(orvia::cmd::ID_VIEW_TOOLS_BAR, 33230);
    QAction* alignLeft = action(orvia::cmd::ID_VIEW_ALIGNMENT_BAR, 32972);
    QAction* send = action(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, 40053);
    QAction* editFb4 = action(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR, 40058);
    QAction* save = action(orvia::cmd::ID_VIEW_STANDARD_BAR, 57603);
    QAction* rotate = action(orvia::cmd::ID_VIEW_TRANSFORM_BAR, orvia::cmd::ID_TOOL_TRANSLATE + 1);
    ASSERT_TRUE(text && frames && alignLeft && send && editFb4 && save && rotate);
    // Without a canvas view its commands wait; the document's do not.
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(frames->isEnabled());
    EXPECT_FALSE(alignLeft->isEnabled());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    // "Rotate" chosen with no canvas open: the view takes it when it comes.
    frame->OnTransformTool(orvia::cmd::ID_TOOL_TRANSLATE + 1);

    CTimelineDoc document;
    auto* view = new CMfcglView(&document);
    frame->AddCanvasView(view);
    frame->OnIdleUpdate();
    EXPECT_TRUE(frames->isEnabled());
    // Inserting a text window needs a scene the document does not have yet:
    // its button waits, built. Aligning is the view's: its button is live.
    // Add a 3D Primitive is the view's too.
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(text->toolTip(), QStringLiteral("Text"));
    EXPECT_TRUE(alignLeft->isEnabled());
    EXPECT_EQ(alignLeft->toolTip(), QStringLiteral("Left"));
    QAction* primitive = action(orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_3D_PRIMITIVE);
    ASSERT_NE(primitive, nullptr);
    EXPECT_TRUE(primitive->isEnabled());
    EXPECT_EQ(primitive->toolTip(), QStringLiteral("3D Primitive"));
    EXPECT_EQ(frame->IsCommandEnabled(32963), !view->IsFrameBufferPlaying());
    EXPECT_TRUE(rotate->isChecked());
    EXPECT_EQ(view->GetTransformTool(), 1);
    // The view's coordinate space comes back to the frame.
    view->SetCoordinateSpace(1);
    frame->OnIdleUpdate();
    EXPECT_EQ(frame->GetCoordinateSpace(), 1);
    EXPECT_EQ(frame->GetCoordinateSpaceImage(), 5);
    // Outputs to edit exist only with a frame-buffer manager that has them.
    EXPECT_EQ(editFb4->isEnabled(), document.GetFrameBufferMgr() && document.GetFrameBufferMgr()->GetFrameBuffer(4));
    EXPECT_TRUE(CMainFrameWnd::IsViewCommand(2400)) << "plug-in objects";
    EXPECT_FALSE(CMainFrameWnd::IsViewCommand(57603));
    frame.reset();
}

// The macro being recorded, as the Insert key's line reaches it.
class RecordedMacro : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

TEST_F(MainFrameWnd, TheInsertKeyTurnsOverstrikeOnAndOff)
{
    RecordedMacro macro;
    orvia::ScopedService<orvia::IMacroRecorder> recorder(&macro);
    auto frame = Make();
    COrviaStatusBar* bar = frame->GetStatusBar();
    const int pane = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_OVERSTRIKE);
    EXPECT_TRUE(frame->IsInsertMode());
    EXPECT_FALSE(bar->GetPaneRecord(pane)->enabled) << "insert mode: the indicator waits";

    EXPECT_TRUE(frame->OnCommand(orvia::cmd::ID_OVERSTRIKE));
    EXPECT_FALSE(frame->IsInsertMode());
    EXPECT_TRUE(bar->GetPaneRecord(pane)->enabled);
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Overstrike Mode Enabled"));
    EXPECT_EQ(bar->GetPaneTextColor(0), ids::kColorGreen);

    EXPECT_TRUE(frame->OnCommand(orvia::cmd::ID_OVERSTRIKE));
    EXPECT_TRUE(frame->IsInsertMode());
    EXPECT_FALSE(bar->GetPaneRecord(pane)->enabled);
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Insert Mode Enabled"));
    EXPECT_EQ(macro.lines, (std::vector<QString>{QStringLiteral("Orvia.ActiveCanvas.OverstrikeEnabled True\r\n"),
                                                 QStringLiteral("Orvia.ActiveCanvas.OverstrikeEnabled False\r\n")}));

    // The lock and transition indicators.
    const int lock = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_LOCK);
    const int transitions = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_TRANSITION);
    frame->EnableLockPane(false);
    EXPECT_FALSE(bar->GetPaneRecord(lock)->enabled);
    frame->EnableTransitionPane(2);
    EXPECT_TRUE(bar->GetPaneRecord(transitions)->enabled);
    frame->EnableTransitionPane(0);
    EXPECT_FALSE(bar->GetPaneRecord(transitions)->enabled);
}

TEST_F(MainFrameWnd, AFontChangeOfTheSystemIsAnnounced)
{
    auto frame = Make();
    frame->ShowStatusMessage(QStringLiteral("Ready"));
    const uint32_t rescans = orvia::ServiceOrDefault<CGlyphFontCache>().GetStats().rescans;
    const int font = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    ASSERT_GE(font, 0) << "the test font (fonts-dejavu-core) is missing";
    QApplication::processEvents();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), QStringLiteral("System font change detected, font lists updated"));
    EXPECT_EQ(orvia::ServiceOrDefault<CGlyphFontCache>().GetStats().rescans, rescans + 1) << "the font-name map was read again";
    QFontDatabase::removeApplicationFont(font);
}

// The window's receiver of plug-in events (WM_USER+621) fires a posted
// event to the automation clients.
TEST_F(MainFrameWnd, APluginEventPostedToTheWindowReachesTheClients)
{
    class OneSink : public orvia::ui::IAutomationClientSink
    {
    public:
        bool FindEvent(const QString& name, int32_t* dispatchId) override
        {
            *dispatchId = name == QStringLiteral("OnCue") ? 3 : -1;
            return *dispatchId >= 0;
        }
        orvia::HRESULT InvokeEvent(int32_t dispatchId, const std::vector<orvia::Variant>&) override
        {
            invoked.push_back(dispatchId);
            return orvia::S_OK;
        }
        std::vector<int32_t> invoked;
    };
    class OneClient : public orvia::ui::IAutomationClients
    {
    public:
        std::vector<std::shared_ptr<orvia::ui::IAutomationClientSink>> ClientSinks() override { return {sink}; }
        std::shared_ptr<OneSink> sink = std::make_shared<OneSink>();
    } server;
    orvia::ScopedService<orvia::ui::IAutomationClients> serverService(&server);
    auto frame = Make();
    ASSERT_NE(frame->GetPluginEventFallback(), nullptr);
    orvia::ui::PluginEventRecord record;
    record.name = QStringLiteral("OnCue");
    ASSERT_TRUE(orvia::PostMessage(frame->GetPluginEventFallback()->Receiver(), orvia::msg::UWM_PLUGIN_EVENT_FALLBACK,
                                   0, 0, orvia::MakePayload<orvia::ui::PluginEventRecord>(std::move(record))));
    EXPECT_TRUE(orvia::WaitPumping([&] { return !server.sink->invoked.empty(); }, 5000));
    EXPECT_EQ(server.sink->invoked, std::vector<int32_t>{3});
}

// The "Message Status" bar is the main frame's output view while the window lives.
TEST_F(MainFrameWnd, TheMessageStatusBarIsTheOutputViewWhileTheWindowLives)
{
    auto frame = Make();
    ASSERT_NE(frame->GetMessageStatusBar(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IFrameBufferStatusView>(), frame->GetMessageStatusBar());
    EXPECT_EQ(frame->GetMessageStatusBar()->windowTitle(), QStringLiteral("Message Status"));
    frame.reset();
    EXPECT_EQ(orvia::Service<orvia::IFrameBufferStatusView>(), nullptr);
}

TEST_F(MainFrameWnd, FullScreenTwiceBringsTheBarsAndCaptionsBack)
{
    auto frame = Make();
    CTimelineDoc document;
    frame->AddCanvasView(new CMfcglView(&document));
    frame->show();
    QToolBar* standard = frame->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR);
    ASSERT_NE(standard, nullptr);
    ASSERT_FALSE(standard->isHidden());
    ASSERT_FALSE(frame->GetStatusBar()->isHidden());

    EXPECT_TRUE(frame->OnCommand(orvia::cmd::ID_FULL_SCREEN));
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(standard->isHidden());
    EXPECT_TRUE(frame->GetStatusBar()->isHidden());
    EXPECT_TRUE(frame->GetCanvasFrame()->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no caption";

    EXPECT_TRUE(frame->OnCommand(orvia::cmd::ID_FULL_SCREEN));
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_FALSE(standard->isHidden());
    EXPECT_FALSE(frame->GetStatusBar()->isHidden());
    EXPECT_FALSE(frame->GetCanvasFrame()->windowFlags().testFlag(Qt::FramelessWindowHint));
    frame.reset();
}

TEST_F(MainFrameWnd, ThePerformanceMeterAddsTwoPanesAtTwoAndThree)
{
    m_store.CreateKey(QStringLiteral("Preference"));
    m_store.SetDword(QStringLiteral("Preference"), QStringLiteral("SHOW_PERFORMANCE_METER"), 1);
    auto frame = Make();
    COrviaStatusBar* bar = frame->GetStatusBar();
    ASSERT_EQ(bar->GetPaneCount(), 13);
    EXPECT_EQ(bar->GetIndicators()[2], orvia::cmd::ID_INDICATOR_PERFORMANCE_1);
    EXPECT_EQ(bar->GetIndicators()[3], orvia::cmd::ID_INDICATOR_PERFORMANCE_2);
    EXPECT_EQ(bar->GetIndicators()[4], orvia::cmd::ID_INDICATOR_MACRO);
    EXPECT_EQ(bar->GetPaneRecord(2)->width, 170);

    // Switched off and on again while the window lives: out, then back in
    // their places, shown only once.
    frame->ShowPerformancePanes(false, true);
    ASSERT_EQ(bar->GetPaneCount(), 11);
    EXPECT_EQ(bar->GetIndicators()[2], orvia::cmd::ID_INDICATOR_MACRO);
    EXPECT_EQ(bar->GetPaneText(2), QStringLiteral("M")) << "set up again";
    frame->ShowPerformancePanes(true, true);
    frame->ShowPerformancePanes(true, false);
    ASSERT_EQ(bar->GetPaneCount(), 13);
    EXPECT_EQ(bar->GetIndicators()[3], orvia::cmd::ID_INDICATOR_PERFORMANCE_2);
    frame->OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneText(2), QStringLiteral("-- -- --")) << "no rate measured yet";
}

// The plug-in host, noting the status events it is given.
class NotedStatusEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t level, const QString& text) override { fired.emplace_back(level, text); }
    std::vector<std::pair<int32_t, QString>> fired;
};

TEST_F(MainFrameWnd, StatusTextsGoToThePluginsAsStatusEventsOfKindTwo)
{
    auto frame = Make();
    NotedStatusEvents plugins;
    orvia::ScopedService<orvia::IOutputPluginEvents> service(&plugins);
    frame->SetStatusText(0, QStringLiteral("Loaded"), ids::kColorGreen, false);
    frame->SetStatusText(0, QStringLiteral("Plain"), ids::kColorDefault, false);
    frame->SetStatusText(0, QStringLiteral("Quiet"), ids::kColorRed, true);
    frame->ShowStatusMessage(QStringLiteral("Ready"));
    const std::vector<std::pair<int32_t, QString>> expected = {{2, QStringLiteral("Loaded")},
                                                               {2, QStringLiteral("Ready")}};
    EXPECT_EQ(plugins.fired, expected) << "not the default-colour text, not the quiet one";
}

class NotedSqueezeLibrary : public orvia::ui::ISqueezeLibrary
{
public:
    bool Load() override
    {
        calls.push_back("load");
        return entryPoints;
    }
    void Unload() override { calls.push_back("unload"); }
    bool entryPoints = true;
    std::vector<std::string> calls;
};

class NotedRendererHardware : public orvia::ui::IRendererHardware
{
public:
    bool HasMessageWindow() const override { return window != nullptr; }
    void SetMessageWindow(QWidget* target) override { window = target; }
    void MessageWindowGone(QWidget* gone) override
    {
        if (window == gone)
            window = nullptr;
        ++goneCalls;
    }
    QWidget* window = nullptr;
    int goneCalls = 0;
};

TEST_F(MainFrameWnd, TheSqueezeLibraryStaysOnlyWithItsEntryPoints)
{
    {
        auto frame = Make();
        EXPECT_FALSE(frame->IsSqueezeLibraryLoaded()) << "no library";
    }
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        NotedSqueezeLibrary library;
        library.entryPoints = found;
        orvia::ScopedService<orvia::ui::ISqueezeLibrary> service(&library);
        auto frame = Make();
        EXPECT_EQ(frame->IsSqueezeLibraryLoaded(), found);
        EXPECT_EQ(library.calls, (found ? std::vector<std::string>{"load"} : std::vector<std::string>{"load", "unload"}));
        frame.reset();
        EXPECT_EQ(library.calls.back(), "unload") << "gone with the window at the latest";
        EXPECT_EQ(library.calls.size(), 2u);
    }
}

TEST_F(MainFrameWnd, TheWindowTakesTheRendererBoardsNoticesWhenTheyHaveNoWindow)
{
    NotedRendererHardware hardware;
    orvia::ScopedService<orvia::ui::IRendererHardware> service(&hardware);
    auto frame = Make();
    EXPECT_EQ(hardware.window, frame.get());
    QWidget other;
    hardware.window = &other;
    auto second = Make();
    EXPECT_EQ(hardware.window, &other) << "a window it has stays";
    second.reset();
    EXPECT_EQ(hardware.window, &other);
    hardware.window = frame.get();
    frame.reset();
    EXPECT_EQ(hardware.window, nullptr) << "told as the window goes";
    EXPECT_EQ(hardware.goneCalls, 2);
}

// Pages that switch the performance meter.
class MeterPages : public orvia::IPreferencePages
{
public:
    bool Run(const QString&, orvia::CPreferences& preferences) override
    {
        preferences.Set(orvia::PrefInt::ShowPerformanceMeter, meter);
        return true;
    }
    int32_t meter = 1;
};

// "Modify preferences" shows or hides the meter's panes at once as the page
// switched it.
TEST_F(MainFrameWnd, ThePreferencePagesShowAndHideThePerformanceMeter)
{
    auto frame = Make();
    orvia::ScopedService<orvia::IFrameWindow> windowService(frame.get());
    MeterPages pages;
    orvia::ScopedService<orvia::IPreferencePages> pagesService(&pages);
    COrviaStatusBar* bar = frame->GetStatusBar();
    const int panes = bar->GetPaneCount();
    ASSERT_LT(bar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_1), 0);
    EXPECT_EQ(m_core->ModifyPreferences(), 0);
    EXPECT_EQ(bar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_1), 2);
    EXPECT_EQ(bar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_2), 3);
    EXPECT_EQ(m_core->ModifyPreferences(), 0);
    EXPECT_EQ(bar->GetPaneCount(), panes + 2) << "shown once";
    pages.meter = 0;
    EXPECT_EQ(m_core->ModifyPreferences(), 0);
    EXPECT_EQ(bar->GetPaneCount(), panes);
    EXPECT_LT(bar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_2), 0);
}

TEST_F(MainFrameWnd, StatusTextColoursEventsAndIdleRepeats)
{
    auto frame = Make();
    COrviaStatusBar* bar = frame->GetStatusBar();
    const int32_t events = frame->GetStatusEventCount();
    frame->SetStatusText(0, QStringLiteral("Loaded"), ids::kColorGreen, false);
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Loaded"));
    EXPECT_EQ(bar->GetPaneTextColor(0), ids::kColorGreen);
    EXPECT_EQ(frame->GetStatusEventCount(), events + 1);
    // Colour -1: the default colour, no event.
    frame->SetStatusText(0, QStringLiteral("Plain"), ids::kColorDefault, false);
    EXPECT_EQ(bar->GetPaneTextColor(0), ids::kColorDefault);
    EXPECT_EQ(frame->GetStatusEventCount(), events + 1);
    // Quiet texts fire nothing.
    frame->SetStatusText(0, QStringLiteral("Quiet"), ids::kColorRed, true);
    EXPECT_EQ(frame->GetStatusEventCount(), events + 1);
    // During idle processing the same text fires no second event.
    frame->SetStatusText(1, QStringLiteral("On air"), ids::kColorLightRed, false);
    const int32_t afterFirst = frame->GetStatusEventCount();
    frame->OnIdleUpdate();
    const int32_t afterIdle = frame->GetStatusEventCount();
    frame->OnIdleUpdate();
    EXPECT_EQ(frame->GetStatusEventCount(), afterIdle) << "an unchanged version pane fires nothing when idle";
    EXPECT_GE(afterIdle, afterFirst);
}

// Texts posted from another thread faster than the user-interface thread
// shows them wait one at a time, the newest winning: a burst of a thousand
// leaves one post queued, and the window shows the last text.
TEST_F(MainFrameWnd, TextsPostedInABurstWaitOneAtATime)
{
    auto frame = Make();
    const int32_t before = frame->GetPostedStatusCount();
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            frame->PostStatusText(QStringLiteral("Frame %1").arg(i));
    });
    worker.join();
    EXPECT_EQ(frame->GetPostedStatusCount(), before + 1);
    QApplication::processEvents();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), QStringLiteral("Frame 999"));
}

// At a thousand texts a second the loop keeps handling its own events, and
// every text the window shows is one that was posted, the last one last.
TEST_F(MainFrameWnd, TextsPostedAtOneKilohertzKeepTheLoopTurning)
{
    auto frame = Make();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 300; ++i) {
            frame->PostStatusText(QStringLiteral("Tick %1").arg(i));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done.store(true);
    });
    int turns = 0;
    while (!done.load()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        ++turns;
    }
    worker.join();
    QApplication::processEvents();
    EXPECT_GT(turns, 1);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), QStringLiteral("Tick 299"));
    EXPECT_LE(frame->GetPostedStatusCount(), 300);
}

TEST_F(MainFrameWnd, ModesAndToolsReachALaterCanvasView)
{
    auto frame = Make();
    EXPECT_TRUE(frame->IsObjectMode());
    EXPECT_FALSE(frame->IsCGMode());
    // The two mode commands, as a key or a menu gives them.
    EXPECT_TRUE(frame->OnCommand(orvia::cmd::ID_CG_MODE));
    EXPECT_TRUE(frame->IsCGMode());
    EXPECT_FALSE(frame->IsObjectMode());
    EXPECT_TRUE(frame->OnCommand(orvia::cmd::ID_OBJECT_MODE));
    EXPECT_TRUE(frame->IsObjectMode());
    EXPECT_FALSE(frame->IsCGMode());

    // "Rotate" and "Local" without a canvas: the frame keeps them, the
    // profile is not written, the button shows the local image.
    frame->OnTransformTool(orvia::cmd::ID_TOOL_TRANSLATE + 1);
    EXPECT_EQ(frame->GetCurrentTool(), 1);
    frame->SetCoordinateSpace(1);
    EXPECT_EQ(frame->GetCoordinateSpaceImage(), 5);
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Manipulator")));
    frame->OnTransformTool(40000);
    EXPECT_EQ(frame->GetCurrentTool(), 1) << "not a tool command";

    // A canvas opened afterwards takes them; a command now writes the profile.
    auto* view = new CMfcglView(nullptr);
    frame->AddCanvasView(view);
    EXPECT_EQ(view->GetTransformTool(), 1);
    EXPECT_EQ(view->GetCoordinateSpace(), 1);
    frame->SetCoordinateSpace(0);
    EXPECT_EQ(view->GetCoordinateSpace(), 0);
    EXPECT_EQ(frame->GetCoordinateSpaceImage(), 4);
    EXPECT_EQ(m_store.GetProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Coordinate Space"), -1), 0);
}

// The plug-ins hear of a canvas size change ("OnCanvasSize"), not of a size
// set again.
struct CanvasSizePlugins : orvia::IMainFramePlugins
{
    orvia::HRESULT FireDBLink(int32_t, int32_t) override { return orvia::E_FAIL; }
    int32_t ReadPluginMessage(const QString&, const QString&) override { return kNoPluginForMessage; }
    void FireVLAdpInsert(const InsertRecord&) override {}
    void NotifyCanvasSize() override { ++told; }
    int told = 0;
};

TEST_F(MainFrameWnd, CanvasSizeScalesTheSafeTitleOnlyWhenItChanges)
{
    auto frame = Make();
    CanvasSizePlugins plugins;
    orvia::InstallService<orvia::IMainFramePlugins>(&plugins);
    EXPECT_EQ(frame->GetCanvasSize(), QSize(720, 486));
    frame->SetSafeTitle({72, 48, 72 + 576, 48 + 390});
    EXPECT_TRUE(frame->SetCanvasSize(QSize(720, 486), true));
    EXPECT_EQ(frame->GetSafeTitle(), (orvia::ui::LayoutRect{72, 48, 648, 438})) << "same size: nothing scaled";
    EXPECT_EQ(plugins.told, 0);
    EXPECT_TRUE(frame->SetCanvasSize(QSize(1920, 1080), false));
    EXPECT_EQ(plugins.told, 1);
    orvia::InstallService<orvia::IMainFramePlugins>(nullptr);
    EXPECT_EQ(frame->GetCanvasSize(), QSize(1920, 1080));
    // x and width by 1920 / 720, y and height by 1080 / 486.
    EXPECT_EQ(frame->GetSafeTitle(), (orvia::ui::LayoutRect{192, 107, 192 + 1536, 107 + 867}));
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 0), 1920u);
    EXPECT_EQ(frame->GetCanvasCS().width, 1920);
}

struct PlayoutCase
{
    const char* stored;
    bool on;
};

class StoredPlayoutMode : public MainFrameWnd, public ::testing::WithParamInterface<PlayoutCase>
{
};

TEST_P(StoredPlayoutMode, OnlyTheExactTextTrueTurnsItOn)
{
    m_store.CreateKey(QStringLiteral("Playout\\POMode"));
    m_store.SetString(QStringLiteral("Playout\\POMode"), QStringLiteral("PlayOut"), QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(orvia::ui::ReadPlayoutMode(), GetParam().on);
    auto frame = Make();
    EXPECT_EQ(frame->IsPlayoutMode(), GetParam().on);
    EXPECT_EQ(frame->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR)->isHidden(), GetParam().on)
        << "tools hide in play-out mode";
}

INSTANTIATE_TEST_SUITE_P(Values, StoredPlayoutMode,
                         ::testing::Values(PlayoutCase{"true", true}, PlayoutCase{"True", false},
                                           PlayoutCase{"TRUE", false}, PlayoutCase{"false", false},
                                           PlayoutCase{"", false}, PlayoutCase{"true ", false}));

TEST_F(MainFrameWnd, TheFrameStoresItsPlayoutModeWhenItGoes)
{
    auto frame = Make();
    frame.reset();
    EXPECT_EQ(m_store.GetString(QStringLiteral("Playout\\POMode"), QStringLiteral("PlayOut")), QStringLiteral("false"));
    frame = Make();
    frame->OnTogglePlayoutMode();
    EXPECT_TRUE(frame->IsPlayoutMode());
    frame.reset();
    EXPECT_EQ(m_store.GetString(QStringLiteral("Playout\\POMode"), QStringLiteral("PlayOut")), QStringLiteral("true"));
}

TEST_F(MainFrameWnd, LeavingPlayoutModeAsksForThePasswordWhenOneIsSet)
{
    auto frame = Make();
    frame->OnTogglePlayoutMode();
    ASSERT_TRUE(frame->IsPlayoutMode());
    orvia::ui::StorePlayoutPassword(QStringLiteral("on air"));
    const QString stored = m_store.GetString(QStringLiteral("Playout\\POCPswd"), QStringLiteral("PSWD"));
    EXPECT_FALSE(stored.contains(QStringLiteral("on air"))) << "the password is never stored in clear";
    const QString wrong = QStringLiteral("off air");
    frame->OnTogglePlayoutMode(&wrong);
    EXPECT_TRUE(frame->IsPlayoutMode()) << "a wrong password keeps play-out mode";
    const QString right = QStringLiteral("on air");
    frame->OnTogglePlayoutMode(&right);
    EXPECT_FALSE(frame->IsPlayoutMode());
    // An older record in clear text is still compared directly.
    m_store.SetString(QStringLiteral("Playout\\POCPswd"), QStringLiteral("PSWD"), QStringLiteral("plain"));
    EXPECT_TRUE(orvia::ui::CheckPlayoutPassword(QStringLiteral("plain")));
    EXPECT_FALSE(orvia::ui::CheckPlayoutPassword(QStringLiteral("Plain")));
    // An empty stored value means no password.
    m_store.SetString(QStringLiteral("Playout\\POCPswd"), QStringLiteral("PSWD"), QString());
    EXPECT_FALSE(orvia::ui::HasPlayoutPassword());
}

TEST_F(MainFrameWnd, SaveAllStoresTheWindowsInOrderAndNothingInPlayoutMode)
{
    auto frame = Make();
    frame->AddCanvasView(new CMfcglView(nullptr));
    frame->OnTogglePlayoutMode();
    ASSERT_TRUE(frame->IsPlayoutMode());
    m_store.CreateKey(QStringLiteral("Scene Tree"));
    m_store.DeleteKey(QStringLiteral("Main Frame"));
    frame->SaveWindowLayouts();
    EXPECT_TRUE(frame->GetLastSavedLayouts().empty());
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Main Frame")));
    EXPECT_TRUE(m_store.KeyExists(QStringLiteral("Scene Tree"))) << "nothing deleted either";

    const QString none;
    frame->OnTogglePlayoutMode(&none);
    ASSERT_FALSE(frame->IsPlayoutMode());
    frame->SaveWindowLayouts();
    const std::vector<QString> order = {"Main Frame", "Canvas", "ToolBar", "ChildToolBar"};
    EXPECT_EQ(frame->GetLastSavedLayouts(), order);
    EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Scene Tree"))) << "a closed view leaves no record";
    EXPECT_EQ(m_store.GetDword(QStringLiteral("Canvas"), QStringLiteral("Right"), 0) -
                  m_store.GetDword(QStringLiteral("Canvas"), QStringLiteral("Left"), 0),
              static_cast<uint32_t>(frame->GetCanvasFrame()->width()));
    EXPECT_TRUE(m_store.GetBinary(QStringLiteral("ToolBar"), QStringLiteral("State")).has_value());
}

TEST_F(MainFrameWnd, TheCanvasFrameTakesItsStoredLayout)
{
    orvia::ui::LayoutRect stored{30, 40, 530, 340};
    orvia::ui::LoadWindowLayout(stored, QStringLiteral("Canvas"), false, nullptr, false, {});
    auto frame = Make();
    frame->AddCanvasView(new CMfcglView(nullptr));
    EXPECT_EQ(frame->GetCanvasFrame()->geometry(), QRect(30, 40, 500, 300));
}

TEST_F(MainFrameWnd, TheStrictLayoutFloatsFourBarsHiddenAroundTheCentre)
{
    // A stored state that would show them docked.
    {
        auto frame = Make();
        frame->SaveWindowLayouts();
    }
    m_store.WriteProfileInt(QStringLiteral("CGPlugin"), QStringLiteral("StrictUILayout"), 1);
    auto frame = Make();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint first(screen.width() / 2 - 200, screen.height() / 2 - 100);
    // After the font bar's place: the transform tools, the frame-buffer
    // tool bar, the HTML browse tools.
    const uint32_t bars[] = {orvia::cmd::ID_VIEW_TRANSFORM_BAR, orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR,
                             orvia::cmd::ID_VIEW_HTML_BAR};
    int step = 1;
    for (const uint32_t id : bars) {
        QToolBar* bar = frame->GetToolBar(id);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_TRUE(bar->isHidden()) << id;
        EXPECT_TRUE(bar->isWindow()) << "floating " << id;
        EXPECT_EQ(bar->pos(), first + QPoint(40 * step, 40 * step)) << id;
        ++step;
    }
    EXPECT_FALSE(frame->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR)->isWindow()) << "the others stay docked";
    m_store.WriteProfileInt(QStringLiteral("CGPlugin"), QStringLiteral("StrictUILayout"), 0);
}

// A stored bar layout that names a bar the window no longer has loads
// without it and is stored again at once without it.
TEST_F(MainFrameWnd, AStoredBarLayoutLosesTheBarsThatNoLongerExist)
{
    const auto storedNames = [this](const QString& name) {
        const auto state = m_store.GetBinary(QStringLiteral("ToolBar"), QStringLiteral("State"));
        if (!state)
            return false;
        // The layout keeps each bar's name as UTF-16, high byte first.
        QByteArray encoded;
        for (const QChar c : name) {
            encoded.append(static_cast<char>(c.unicode() >> 8));
            encoded.append(static_cast<char>(c.unicode() & 0xFF));
        }
        const QByteArray bytes(reinterpret_cast<const char*>(state->data()), static_cast<qsizetype>(state->size()));
        return bytes.contains(encoded);
    };
    {
        auto first = Make();
        auto* gone = new QToolBar(QStringLiteral("Gone"), first.get());
        gone->setObjectName(QStringLiteral("barGone"));
        first->addToolBar(Qt::TopToolBarArea, gone);
        first->SaveWindowLayouts();
    }
    ASSERT_TRUE(storedNames(QStringLiteral("barGone")));
    ASSERT_TRUE(storedNames(QStringLiteral("bar59392")));
    auto second = Make();
    EXPECT_FALSE(storedNames(QStringLiteral("barGone"))) << "stored again without it";
    EXPECT_TRUE(storedNames(QStringLiteral("bar59392"))) << "the bars that exist stay";
    EXPECT_NE(second->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR), nullptr);
}

// The standard and tools bars stay as docked: a right click opens no menu
// of bars over them and a double-click leaves them docked; the other bars
// are ordinary ones.
TEST_F(MainFrameWnd, TheStandardAndToolsBarsTakeRightClicksAndDoubleClicksThemselves)
{
    auto frame = Make();
    frame->show();
    QApplication::processEvents();
    for (const uint32_t id : {orvia::cmd::ID_VIEW_STANDARD_BAR, orvia::cmd::ID_VIEW_TOOLS_BAR}) {
        SCOPED_TRACE(id);
        QToolBar* bar = frame->GetToolBar(id);
        ASSERT_NE(dynamic_cast<CFixableToolbar*>(bar), nullptr);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
        menu.ignore();
        QApplication::sendEvent(bar, &menu);
        EXPECT_TRUE(menu.isAccepted()) << "taken by the bar, not handed to the window";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &twice);
        EXPECT_FALSE(bar->isFloating());
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
    }
    EXPECT_EQ(dynamic_cast<CFixableToolbar*>(frame->GetToolBar(orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR)), nullptr);
}

TEST_F(MainFrameWnd, TheBarChecksShowAndHideTheStandardAndHtmlBars)
{
    auto frame = Make();
    frame->show();
    struct Case
    {
        uint32_t id;
        bool shownAtFirst;
    };
    for (const Case c : {Case{orvia::cmd::ID_VIEW_STANDARD_BAR, true}, Case{orvia::cmd::ID_VIEW_HTML_BAR, false}}) {
        SCOPED_TRACE(c.id);
        QToolBar* bar = frame->GetToolBar(c.id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(!bar->isHidden(), c.shownAtFirst);
        EXPECT_EQ(frame->IsCommandChecked(c.id), c.shownAtFirst);
        ASSERT_TRUE(frame->OnCommand(c.id));
        EXPECT_EQ(!bar->isHidden(), !c.shownAtFirst);
        EXPECT_EQ(frame->IsCommandChecked(c.id), !c.shownAtFirst);
        ASSERT_TRUE(frame->OnCommand(c.id));
        EXPECT_EQ(!bar->isHidden(), c.shownAtFirst);
    }
}

TEST_F(MainFrameWnd, PopUpMenusOpenBelowTheEraseAndBackgroundButtons)
{
    auto frame = Make();
    // Wide enough for every button of the bar to show.
    frame->resize(4000, 900);
    frame->show();
    QApplication::processEvents();
    QToolBar* tools = frame->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    ASSERT_NE(tools, nullptr);
    QPoint erase;
    QPoint background;
    ASSERT_TRUE(frame->GetEraseButtonPoint(&erase));
    ASSERT_TRUE(frame->GetBackgroundButtonPoint(&background));
    const int bottom = tools->mapToGlobal(QPoint(0, tools->height())).y();
    EXPECT_EQ(erase.y(), bottom);
    EXPECT_EQ(background.y(), bottom);
    EXPECT_LT(background.x(), erase.x()) << "\"Change background\" comes before \"Erase\"";
    const auto button = [tools](uint32_t command) {
        for (QAction* a : tools->actions()) {
            if (a->data().toUInt() == command)
                return tools->widgetForAction(a);
        }
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(button(32773), nullptr);
    EXPECT_EQ(erase.x(), button(32773)->mapToGlobal(QPoint(0, 0)).x());
    // Hidden with its bar (play-out mode hides it): no point.
    tools->hide();
    EXPECT_FALSE(frame->GetEraseButtonPoint(&erase));
}

TEST_F(MainFrameWnd, ADialogFarOffTheScreenComesBackOntoIt)
{
    auto frame = Make();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    orvia::ui::LayoutRect rect{screen.right() + 500, screen.bottom() + 500, screen.right() + 800,
                               screen.bottom() + 700};
    EXPECT_TRUE(frame->KeepRectOnMonitor(rect));
    EXPECT_EQ(rect.right, screen.left() + screen.width());
    EXPECT_EQ(rect.bottom, screen.top() + screen.height());
    EXPECT_EQ(rect.Width(), 300) << "its size is kept";
    EXPECT_FALSE(frame->KeepRectOnMonitor(rect)) << "on the screen now";
}

TEST_F(MainFrameWnd, ThePropertiesWindowKeepsItsPlaceWhileItIsOpen)
{
    m_store.DeleteKey(QStringLiteral("Property Sheet"));
    CTimelineDoc document;
    {
        auto frame = Make();
        QMdiSubWindow* sheet = frame->AddHidingChildWindow(new CPropertiesWindow(&document));
        ASSERT_NE(sheet, nullptr);
        sheet->setGeometry(60, 70, 300, 400);
        frame->SaveWindowLayouts();
        const std::vector<QString>& saved = frame->GetLastSavedLayouts();
        EXPECT_NE(std::find(saved.begin(), saved.end(), QStringLiteral("Property Sheet")), saved.end());
        EXPECT_EQ(m_store.GetDword(QStringLiteral("Property Sheet"), QStringLiteral("Left"), 0), 60u);
    }
    {
        // The next one opens where the last was.
        auto frame = Make();
        QMdiSubWindow* sheet = frame->AddHidingChildWindow(new CPropertiesWindow(&document));
        EXPECT_EQ(sheet->geometry(), QRect(60, 70, 300, 400));
        // Closed by the operator (hidden), it leaves no record at the next save.
        sheet->close();
        frame->SaveWindowLayouts();
        EXPECT_FALSE(m_store.KeyExists(QStringLiteral("Property Sheet")));
    }
}

// Without a stored place the properties window opens at the top (y 10) of
// the child area, against its right edge (5 pixels free).
TEST_F(MainFrameWnd, WithoutAStoredPlaceThePropertiesWindowOpensTopRight)
{
    m_store.DeleteKey(QStringLiteral("Property Sheet"));
    CTimelineDoc document;
    auto frame = Make();
    frame->resize(1400, 1000);
    frame->show();
    auto* sheet = new QMdiSubWindow;
    sheet->setWidget(new CPropertiesWindow(&document));
    ASSERT_EQ(frame->AddPropertySheet(sheet), sheet);
    auto* client = frame->findChild<QMdiArea*>();
    ASSERT_NE(client, nullptr);
    const auto placed = [&] { return sheet->geometry().top() == 10; };
    // The placement waits for the child area's layout (a few seconds at most).
    QElapsedTimer waited;
    waited.start();
    while (!placed() && waited.elapsed() < 8000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(sheet->geometry().top(), 10);
    EXPECT_EQ(sheet->geometry().left() + sheet->geometry().width() + 5, client->viewport()->rect().right())
        << "against the right edge";
}

TEST_F(MainFrameWnd, FileLocationTexts)
{
    auto frame = Make();
    struct Case
    {
        const char* path;
        const char* prefix;
        const char* shown;
    };
    const Case cases[] = {
        {"/data/messages/00000042.orv", "Opened", "Opened 00000042 in /data/messages"},
        {"/data/messages/00000042.ORV", "Saved ", "Saved 00000042 in /data/messages"},
        {"/stills/logo.png", "Missing", "Missing logo.png in /stills"},
        {"/a b/clip.mov", "", "clip.mov in /a b"},
    };
    for (const Case& c : cases) {
        frame->ShowFileLocation(QString::fromUtf8(c.path), QString::fromUtf8(c.prefix), ids::kColorDefault);
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), QString::fromUtf8(c.shown)) << c.path;
    }
}

TEST_F(MainFrameWnd, TheAddressListKeepsTheTwentyNewestFromTheirScheme)
{
    m_store.DeleteKey(QStringLiteral("HTMLToolBar"));
    auto frame = Make();
    frame->AddHtmlUrl(QStringLiteral("Home page:  http://example.org/news"));
    EXPECT_EQ(frame->GetHtmlUrls(), QStringList{QStringLiteral("http://example.org/news")});
    for (int i = 1; i <= 20; ++i)
        frame->AddHtmlUrl(QStringLiteral("http://host/%1").arg(i));
    QStringList urls = frame->GetHtmlUrls();
    ASSERT_EQ(urls.size(), 20);
    EXPECT_EQ(urls.front(), QStringLiteral("http://host/20")) << "newest first";
    EXPECT_FALSE(urls.contains(QStringLiteral("http://example.org/news"))) << "the 21st drops the oldest";
    frame->AddHtmlUrl(QStringLiteral("http://host/5"));
    EXPECT_EQ(frame->GetHtmlUrls(), urls) << "a known address is only selected";
    // Stored when the frame goes, read back by the next one.
    frame.reset();
    EXPECT_EQ(m_store.GetProfileInt(QStringLiteral("HTMLToolBar"), QStringLiteral("Count"), 0), 20);
    frame = Make();
    EXPECT_EQ(frame->GetHtmlUrls(), urls);
    m_store.WriteProfileString(QStringLiteral("HTMLToolBar"), QStringLiteral("URL0"), QStringLiteral("EMPTY"));
    frame.reset();
}

TEST_F(MainFrameWnd, TheTextEnginesSwitchesFollowThePreferences)
{
    const bool rtlBefore = CPelmar2dCGWnd::M_bRightToLeft.load();
    m_store.CreateKey(QStringLiteral("Preference"));
    m_store.SetDword(QStringLiteral("Preference"), QStringLiteral("UNICODE ONLY"), 1);
    m_store.SetDword(QStringLiteral("Preference"), QStringLiteral("DISABLE CG UNDO"), 2);
    CMainFrameWnd::ApplyEngineSwitches();
    EXPECT_EQ(CMyCharObj::M_bUnicodeOnly.load(), 1);
    EXPECT_EQ(CPelmar2dCGWnd::M_bDisableUndo.load(), 0) << "only 1 switches it on";
    EXPECT_EQ(CPelmar2dCGWnd::M_bRightToLeft.load(), rtlBefore) << "absent: unchanged";
    m_store.SetDword(QStringLiteral("Preference"), QStringLiteral("RTL MODE"), 1);
    auto frame = Make();
    EXPECT_TRUE(CPelmar2dCGWnd::M_bRightToLeft.load()) << "applied at the frame's creation";
    m_store.DeleteKey(QStringLiteral("Preference"));
    CMainFrameWnd::ApplyEngineSwitches();
    EXPECT_EQ(CMyCharObj::M_bUnicodeOnly.load(), 0);
    CPelmar2dCGWnd::M_bRightToLeft.store(rtlBefore);
}

} // namespace
