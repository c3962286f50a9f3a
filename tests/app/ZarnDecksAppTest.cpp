// The Zarn boards in the running program, headless over one simulated board:
// the device search of start-up opens it; a clip on deck 1 (and a clip of a
// device name nobody has) cues and plays the deck behind the board's first
// port through the clip's own calls; a pause's GPI output reaches the board
// and a pause's GPI input is armed on it and ends with the board's input;
// the renderer-hardware service is installed; shutdown closes the board. A
// stored user profile holds the decks the boards run, and a loaded one
// brings its own decks onto the running boards.

#include "app/OrviaApp.h"

#include "devices/ZarnTestBoards.h"
#include "devices/ClipDeviceSet.h"
#include "devices/zarn/GlobalGpiControl.h"
#include "mainframe/MainFrame.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ClipDevices.h"
#include "scene/ports/PauseGpi.h"
#include "scene/primitive/ClipData.h"
#include "support/ProgramArguments.h"
#include "ui/ports/RendererHardware.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

using orvia::test::SimZarnBoards;
using orvia::test::ZarnWaitFor;

constexpr int32_t kDeckPlaying = 1;

TEST(OrviaAppZarnDecks, AClipOnDeckOnePlaysTheDeckAndPausesAndGlobalGpisUseTheBoardsGpis)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    // Deck 1 allocated; GPIs 1 and 3 inputs, GPI 2 an output.
    orvia::test::WriteZarnConfig({1}, {{1, 0}, {2, 1}, {3, 0}});
    SimZarnBoards sim(1);
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(SimZarnBoards::Loaded());

        CClipData clip;
        clip.SetDeviceName(CClipData::kRendererDevice);
        clip.SetClip(1, "", 30, -1, 0);
        clip.SetClipName("tape");
        clip.SetFlags(CClipData::kVideo, true);
        EXPECT_TRUE(clip.IsPortOnline());
        EXPECT_TRUE(clip.Cue());
        EXPECT_TRUE(ZarnWaitFor([] { return SimZarnBoards::DeckFrame(0, 0) == 30; }));
        EXPECT_TRUE(clip.Play(0));
        EXPECT_EQ(SimZarnBoards::DeckMode(0, 0), kDeckPlaying);
        EXPECT_TRUE(ZarnWaitFor([] { return SimZarnBoards::DeckFrame(0, 0) > 33; }));
        EXPECT_TRUE(clip.Stop());
        EXPECT_NE(SimZarnBoards::DeckMode(0, 0), kDeckPlaying);

        // A name no device has falls back to the Zarn decks.
        CClipData unknown = clip;
        unknown.SetDeviceName("Deck A");
        EXPECT_TRUE(unknown.IsPortOnline());
        EXPECT_TRUE(unknown.Play(0));
        EXPECT_TRUE(unknown.Stop());

        orvia::IPauseGpi* pauses = orvia::Service<orvia::IPauseGpi>();
        ASSERT_NE(pauses, nullptr);
        EXPECT_TRUE(pauses->IsEnabled());
        EXPECT_EQ(pauses->GetGpiMode(0, 1), orvia::IPauseGpi::kModeOutput);
        EXPECT_TRUE(pauses->SendGpiOutput(0, 1, 2, -1, -1));
        EXPECT_EQ(SimZarnBoards::GpoCount(0, 1), 1);

        EXPECT_EQ(pauses->GetGpiMode(0, 0), orvia::IPauseGpi::kModeInput);
        std::atomic<int> released{0};
        ASSERT_TRUE(pauses->ArmGpiInput(0, 0, [&released] { ++released; }));
        EXPECT_TRUE(SimZarnBoards::RaiseGpi(0, 0));
        EXPECT_TRUE(ZarnWaitFor([&released] { return released.load() == 1; }));

        // Input 3 assigned to message 15 reads it through the global GPIs:
        // the worker arms it on the board, the raise fires it. The raise
        // repeats until the worker's arming has reached the board.
        auto* globals = orvia::Service<orvia::devices::CGlobalGpiControl>();
        ASSERT_NE(globals, nullptr);
        EXPECT_FALSE(globals->ListText(3).isEmpty()) << "GPI 3 is a connected input of the board";
        globals->Map().Set(3, 1, QStringLiteral("15"));
        globals->EnableGlobalGPIs(true);
        EXPECT_TRUE(pauses->IsAssignedToGlobalAction(3)) << "a pause sees the GPI's global assignment";
        EXPECT_FALSE(pauses->IsAssignedToGlobalAction(1));
        // The log reaches the capture through the event loop. The worker's
        // start and first arming can take seconds on a loaded machine.
        constexpr int kGlobalGpiReadLimitMs = 15000;
        EXPECT_TRUE(ZarnWaitFor(
            [&log] {
                SimZarnBoards::RaiseGpi(0, 2);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                return log.Count("Main", "Global GPI 3 reads \"15\"") >= 1;
            },
            kGlobalGpiReadLimitMs));

        orvia::ui::IRendererHardware* hardware = orvia::Service<orvia::ui::IRendererHardware>();
        ASSERT_NE(hardware, nullptr);
        // The main window, when the program has one, is the board's message window.
        EXPECT_EQ(hardware->HasMessageWindow(), app.GetMainWindow() != nullptr);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_EQ(orvia::Service<orvia::ui::IRendererHardware>(), nullptr);
    EXPECT_FALSE(SimZarnBoards::Loaded());
}

TEST(OrviaAppZarnDecks, AUserProfileKeepsTheDecksTheBoardsRunAndALoadedOneBringsItsOwn)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    orvia::test::TempDir dir;
    orvia::test::WriteZarnConfig({1}, {});
    SimZarnBoards sim(1);
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(SimZarnBoards::Loaded());
        orvia::CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        const auto online = [](int32_t deck) {
            CClipData clip;
            clip.SetDeviceName(CClipData::kRendererDevice);
            clip.SetClip(deck, "", 0, -1, 0);
            return clip.IsPortOnline();
        };
        ASSERT_TRUE(online(1));
        ASSERT_FALSE(online(2));

        // The store holds other decks than the boards run: a stored profile
        // takes the running ones.
        orvia::test::WriteZarnConfig({2}, {});
        const QString running = QString::fromStdString(dir.file("running.reg"));
        ASSERT_TRUE(frame->OnStoreConfig(running, nullptr));
        // A profile made elsewhere, with deck 2.
        orvia::test::WriteZarnConfig({2}, {});
        const std::string other = dir.file("deck2.reg");
        ASSERT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().ExportKey(QString(), other));

        ASSERT_TRUE(frame->LoadUserProfile(QString::fromStdString(other), nullptr));
        EXPECT_TRUE(online(2)) << "the loaded profile's deck runs";
        EXPECT_FALSE(online(1));
        EXPECT_EQ(log.Count("Main", "Renderer board configuration reloaded"), 1u);

        ASSERT_TRUE(frame->LoadUserProfile(running, nullptr));
        EXPECT_TRUE(online(1)) << "the stored profile kept the deck that ran";
        EXPECT_FALSE(online(2));
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

} // namespace
