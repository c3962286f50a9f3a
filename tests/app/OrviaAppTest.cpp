// The application object in this process: what start-up registers and what
// shutdown withdraws, and the canvas document it owns.

#include "app/GpiServices.h"
#include "app/OrviaApp.h"
#include "document/CurrentTime.h"
#include "effects/ports/EffectPreviewCanvas.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/undo/UndoHost.h"
#include "mainframe/MainFrame.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "output/ports/AutomationRunMode.h"
#include "output/ports/OutputPreferences.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/ports/OutputStatusRefresh.h"
#include "output/ports/OutputViews.h"
#include "platform/messaging/Messaging.h"
#include "objects2d/ports/BulletPartMaker.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "objects2d/ports/SceneBackground.h"
#include "objects2d/ports/ImageClipboard.h"
#include "objects2d/ports/LoadProgress.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/ports/MainFrameStatus.h"
#include "scene/ports/ModifierKeys.h"
#include "scene/ports/PauseGpi.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SurfaceTexturePool.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/ports/TimelineControlHost.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "text/ports/TextFlowMovies.h"
#include "text/ports/TextWindowHost.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <utility>
#include <vector>

namespace {

// The status lines the plug-ins and automation clients are sent.
class HeardStatus : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t level, const QString& text) override { lines.push_back({level, text}); }
    std::vector<std::pair<int32_t, QString>> lines;
};

TEST(OrviaApp, StartupPublishesTheCanvasAndShutdownWithdrawsIt)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("OrviaStatus"));
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        EXPECT_EQ(orvia::Service<COrviaApp>(), &app);
        ASSERT_TRUE(app.InitInstance());

        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(orvia::Service<CTimelineDoc>(), document);
        EXPECT_EQ(orvia::Service<orvia::ISceneDocument>(), document);
        EXPECT_EQ(orvia::Service<orvia::IUndoHost>(), document);
        EXPECT_NE(orvia::Service<orvia::ITextWindowHost>(), nullptr);
        EXPECT_EQ(orvia::Service<CCurrentTime>(), &app.GetCurrentTime());
        EXPECT_NE(orvia::Service<orvia::IImageClipboard>(), nullptr);
        // The scene settings are registered with their kinds, choices and defaults.
        const orvia::SceneSettingCatalogue* settings = orvia::Service<orvia::SceneSettingCatalogue>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Keys().size(), orvia::SceneSettingSpecs().size() + 1);
        const auto rendering = settings->Find(QStringLiteral("Rendering Mode"));
        ASSERT_TRUE(rendering.has_value());
        EXPECT_EQ(rendering->choices, (QStringList{QStringLiteral("Default"), QStringLiteral("Normal"),
                                                   QStringLiteral("Fast"), QStringLiteral("Depth (2 Pass)"),
                                                   QStringLiteral("Fast/Fix Key")}));
        const auto priority = settings->Find(QStringLiteral("_OSG Scene Priority"));
        ASSERT_TRUE(priority.has_value());
        EXPECT_EQ(priority->fallback.Int64(), 3);
        EXPECT_EQ(priority->scope, orvia::ISceneSettingRegistry::kSceneScope);
        EXPECT_TRUE(settings->Find(QStringLiteral("_TransformEventMgrBlob")).has_value());
        // The application keeps its own version text among its settings.
        QString version;
        ASSERT_TRUE(orvia::ReadAppVersionAndBuild(&version));
        EXPECT_EQ(version, orvia::GetProgramVersionAndBuild());
        EXPECT_NE(orvia::Service<orvia::ISurfaceTexturePool>(), nullptr);
        // The scenes reach the metadata library (none beside the test
        // program), new auto-spacing groups the last area given.
        EXPECT_NE(orvia::Service<orvia::IXmpRuleLibrary>(), nullptr);
        EXPECT_NE(orvia::Service<orvia::IEmbeddedMovieSource>(), nullptr) << "text windows hold movies";
        EXPECT_NE(orvia::Service<orvia::IEffectCanvasView>(), nullptr) << "effect dialogs preview on the canvas";
        EXPECT_NE(orvia::Service<orvia::CSpacingAreaMemory>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IBulletPartMaker>(), nullptr) << "headless: no canvas view";
        EXPECT_EQ(orvia::Service<orvia::ILoadProgress>(), nullptr) << "headless: no status bar";
        // The ports the data objects, 2D images, ITV and SD mix objects and
        // the animation model call out through are served headless too.
        EXPECT_NE(orvia::Service<orvia::IDataSourceSetup>(), nullptr);
        const auto* backgrounds = dynamic_cast<const orvia::ISceneBackgroundSource*>(orvia::Service<orvia::ISceneDocument>());
        ASSERT_NE(backgrounds, nullptr);
        orvia::SceneBackgroundRecord background;
        ASSERT_TRUE(backgrounds->GetSceneBackground(nullptr, &background));
        EXPECT_GT(background.width, 0);
        EXPECT_EQ(background.image, nullptr);
        const orvia::ITimelineControlHost* timeline = orvia::Service<orvia::ITimelineControlHost>();
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->GetShownScene(), document->GetCurrentScene());
        EXPECT_FALSE(timeline->IsFrameBufferPlaying());
        EXPECT_GT(timeline->GetFramesPerSecond(), 0.0);
        const orvia::IModifierKeys* keys = orvia::Service<orvia::IModifierKeys>();
        ASSERT_NE(keys, nullptr);
        EXPECT_FALSE(keys->IsCtrlHeld());
        // The main frame answers the message file and hands out its preferences.
        orvia::CMainFrame* mainFrame = orvia::Service<orvia::CMainFrame>();
        ASSERT_NE(mainFrame, nullptr);
        EXPECT_EQ(orvia::Service<orvia::IMessageFrame>(), mainFrame);
        EXPECT_EQ(orvia::Service<orvia::IOutputPreferences>(), mainFrame) << "the outputs' play preferences";
        EXPECT_EQ(orvia::Service<orvia::IMainFrameOutputFlag>(), mainFrame) << "the output flag the outputs read";
        EXPECT_EQ(&document->Frame(), mainFrame);
        EXPECT_EQ(orvia::Service<orvia::CPreferences>(), &mainFrame->Preferences());
        // The scenes' pause objects reach the GPI manager's pins, and their
        // loops the main frame's status line, handed over from a playout
        // thread (headless the line is logged).
        EXPECT_NE(dynamic_cast<orvia::CGpiServices*>(orvia::Service<orvia::IPauseGpi>()), nullptr);
        ASSERT_NE(orvia::Service<orvia::IMainFrameStatus>(), nullptr);
        std::future<void> loopStatus = std::async(std::launch::async, [] {
            orvia::ShowMainFrameStatus(QStringLiteral("Starting 1 of 5 iterations..."));
        });
        EXPECT_TRUE(orvia::WaitPumping(
            [&loopStatus] { return loopStatus.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            10000));
        EXPECT_EQ(log.Count("StatusText", "Starting 1 of 5 iterations..."), 1u);
        EXPECT_EQ(document->GetSerializationState(), CTimelineDoc::kSerialNew);
        // The new canvas starts with the load diagnostics of no read.
        using Progress = orvia::ISceneStreamSections::Progress;
        const auto* diagnostics =
            dynamic_cast<const orvia::CDocumentStreamSections*>(orvia::Service<orvia::ISceneStreamSections>());
        ASSERT_NE(diagnostics, nullptr);
        EXPECT_EQ(diagnostics->GetProgress(Progress::CurrentItem), QString());
        EXPECT_EQ(diagnostics->GetProgress(Progress::LastItem), QString());
        EXPECT_EQ(diagnostics->GetProgress(Progress::CurrentType), QStringLiteral("Unknown"));
        EXPECT_EQ(diagnostics->GetProgress(Progress::LastType), QStringLiteral("Unknown"));
        EXPECT_EQ(app.GetWindowTable().size(), 13u);
        // Headless there is no printer to set up.
        EXPECT_EQ(app.GetPrinterSetup().GetPrinter(), nullptr);
        EXPECT_EQ(log.Count("Main", "Printer set-up: no default printer"), 1u);
        // The window commands answer for the kinds not built: enabled with
        // the document, never checked; turning one on says so and clears it.
        EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_TIMELINE), (orvia::CommandUpdate{true, false}));
        // The keyframe graph needs the main window, which a headless start has not.
        EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH));
        EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH), (orvia::CommandUpdate{true, false}));
        // Browsers are built, but a headless start has no main window to hold one.
        EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_WINDOW_BROWSERS));
        EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_BROWSERS), (orvia::CommandUpdate{true, false}));
        EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_TILE), (orvia::CommandUpdate{true, false}));
        EXPECT_TRUE(app.IsHeadless());
        EXPECT_FALSE(app.IsAutomated());
        // The plays' start gate and the outputs' status refresh reach the application.
        const orvia::IAutomationRunMode* runMode = orvia::Service<orvia::IAutomationRunMode>();
        ASSERT_NE(runMode, nullptr);
        EXPECT_FALSE(runMode->IsUnderAutomationClient());
        EXPECT_NE(orvia::Service<orvia::IOutputStatusRefresh>(), nullptr);
        EXPECT_FALSE(app.Splash().IsOpen()) << "the splash closes before the command line is processed";
        ASSERT_FALSE(app.Splash().Shown().empty());
        // QuickTime's start shows its two lines first; the plug-in search
        // shows its text next and clears it when it ends.
        ASSERT_GE(app.Splash().Shown().size(), 5u);
        EXPECT_EQ(app.Splash().Shown()[0], "Initializing QuickTime...");
        EXPECT_EQ(app.Splash().Shown()[1].rfind("QuickTime version 0x", 0), 0u) << app.Splash().Shown()[1];
        EXPECT_EQ(app.Splash().Shown()[2], "Searching for Plugins...");
        EXPECT_EQ(app.Splash().Shown()[3], "");
        EXPECT_EQ(app.Splash().Shown()[4], "Reading hardware settings from registry...");
        EXPECT_EQ(app.Splash().Shown().back(), "Checking for off-screen windows...");
        EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("OrviaStatus"), QStringLiteral("Exit"), 0), 0);

        // Headless, a message box is answered unattended (Cancel where there
        // is one), logged with its answer and broadcast as a status event.
        HeardStatus status;
        {
            const orvia::ScopedService<orvia::IOutputPluginEvents> heard(&status);
            EXPECT_EQ(app.DoMessageBox(QStringLiteral("Check the output"),
                                       orvia::MB_OKCANCEL | orvia::MB_ICONEXCLAMATION),
                      orvia::IDCANCEL);
        }
        EXPECT_EQ(log.Count("MessageBox", "Check the output"), 2u) << "the prompt, and what the suppressor answered";
        EXPECT_EQ(log.Count("MessageBox", "Prompt suppressed: Check the output"), 1u);
        EXPECT_EQ(log.Count("MessageBox", "Prompt Canceled"), 1u);
        ASSERT_EQ(status.lines.size(), 1u);
        EXPECT_EQ(status.lines[0].first, 3) << "a warning's status kind";
        EXPECT_EQ(status.lines[0].second, QStringLiteral("Check the output"));

        // Every open by name goes through the one dispatcher: a message goes
        // to the canvas document, whose scene comes with the output channels.
        EXPECT_NE(orvia::Service<orvia::ISceneStreamSections>(), nullptr);
        EXPECT_EQ(app.OpenDocumentFileW(QStringLiteral("/nowhere/00000001.orv"), true), COrviaApp::OpenResult::Nothing);
        EXPECT_EQ(log.Count("Main", "Opening /nowhere/00000001.orv as message"), 1u);
        EXPECT_EQ(app.OpenDocumentFileW(QStringLiteral("/old.orv/notes.txt"), false), COrviaApp::OpenResult::Nothing);
        EXPECT_EQ(log.Count("Main", "Opening /old.orv/notes.txt as unknown"), 1u);

        // Headless there is no shortcut table: no key maps.
        EXPECT_TRUE(app.GetAcceleratorTable().empty());
        EXPECT_FALSE(
            app.TranslateDigitAccelerator({orvia::msg::WM_KEYDOWN, 0x35, orvia::kAccelControl}, nullptr, nullptr));
        EXPECT_FALSE(app.IsAppAccelerator({orvia::msg::WM_KEYDOWN, 0x78, 0}, nullptr));

        // "Toggle Suppression of Modal Dialogs" (41122), checked while on.
        EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR), (orvia::CommandUpdate{true, false}));
        EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR));
        EXPECT_TRUE(COrviaApp::IsModalSuppressorOn());
        EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR), (orvia::CommandUpdate{true, true}));
        EXPECT_EQ(log.Count("Main", "Modal Suppressor enabled for "), 1u);
        EXPECT_FALSE(app.EnableModalSuppressor(false));

        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(app.GetTimelineDoc(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IXmpRuleLibrary>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::CSpacingAreaMemory>(), nullptr);
        EXPECT_EQ(orvia::Service<CTimelineDoc>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::ISceneDocument>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IUndoHost>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::ITextWindowHost>(), nullptr);
        EXPECT_EQ(orvia::Service<CCurrentTime>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::ISceneStreamSections>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::CMainFrame>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::CPreferences>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IPauseGpi>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IMainFrameStatus>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::SceneSettingCatalogue>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::ISurfaceTexturePool>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IEmbeddedMovieSource>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IEffectCanvasView>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IDataSourceSetup>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::ITimelineControlHost>(), nullptr);
        EXPECT_EQ(orvia::Service<orvia::IModifierKeys>(), nullptr);
        EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("OrviaStatus"), QStringLiteral("Exit"), 0), 1)
            << "the clean exit is the last step";
    }
    EXPECT_EQ(orvia::Service<COrviaApp>(), nullptr);
}

// An application that goes without ExitInstance (an exception out of its
// loop, a caller that gave up after start-up) still takes the system down in
// order: the document's frame buffers leave the window before the document
// deletes them, and no service is left pointing at what went. Nothing records
// a clean exit.
TEST(OrviaAppWithoutExit, TheDestructorTakesTheSystemDownInOrder)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("OrviaStatus"));
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.GetTimelineDoc(), nullptr);
        EXPECT_NE(orvia::Service<orvia::IOutputViews>(), nullptr) << "the outputs are joined to the window";
    }
    EXPECT_EQ(log.Count("Main", "The application goes without its shutdown"), 1u);
    EXPECT_EQ(orvia::Service<COrviaApp>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IOutputViews>(), nullptr);
    EXPECT_EQ(orvia::Service<CTimelineDoc>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::ISceneDocument>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::ITextWindowHost>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::CMainFrame>(), nullptr);
    EXPECT_NE(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("OrviaStatus"), QStringLiteral("Exit"), 0), 1)
        << "no clean exit without the shutdown";
}

} // namespace
