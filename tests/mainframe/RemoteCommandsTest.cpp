// The remote commands on the main frame's read road: a command processor fed
// on a connection's thread, as a serial port or telnet session feeds it,
// reaches the main frame through its installed remote port; the main frame
// runs the work on its own (this test's) thread and the replies go back on
// the connection.

#include "mainframe/RemoteCommandsFixture.h"

#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace orvia::test {
namespace {

TEST_F(RemoteCommandsTest, ReadKeyReadsTheNumberIntoTheCurrentFrameBufferAndTakesIt)
{
    SaveNumberedMessage(42);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    EXPECT_EQ(Feed("Y\\42\xF8\\\\\r"), "*\r\n");
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    EXPECT_EQ(events.events.front(), std::make_pair(CMainFrame::kEventRead, 1));
    // The take: remote busy raised for it and lowered after it.
    EXPECT_EQ(Feed("Y\\\xD5\xF9\\\\\r"), "*\r\n");
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    EXPECT_FALSE(frame->IsRemoteBusy());
    EXPECT_FALSE(frame->KeysFromRemote());
}

// A command that fails answers its error and never takes down what is on air.
TEST_F(RemoteCommandsTest, FailedCommandsAnswerTheirErrorAndKeepWhatIsOnAir)
{
    PutOnAir(5);
    struct Case
    {
        const char* what;
        std::string command;
        std::string reply;
    };
    const Case cases[] = {
        {"a missing message", "Y\\77\xF8\\\\\r", "000040b3\r\n"},
        {"a corrupt message", "Y\\6\xF8\\\\\r", "000040b3\r\n"},
        {"the alternate take (no paired output)", "Y\\\xD5\xCF\xF9\\\\\r", "00004192\r\n"},
        {"a read-and-play of a missing message", "V\\5\\3\\1\\1\\78\\1\\data\\\\\r",
         "*\r\n" + WithChecksum("V\\3\\000040b3\\\\")},
    };
    WriteMessageBytes(QStringLiteral("00000006.orv"), "not a message at all");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Feed(c.command), c.reply);
        EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000005.orv"));
        EXPECT_FALSE(frame->KeysFromRemote());
    }
}

TEST_F(RemoteCommandsTest, ReadAndPlayReadsTheMessageIntoItsFrameBufferAndTakesIt)
{
    SaveNumberedMessage(42);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    LogCapture log;
    EXPECT_EQ(Feed("V\\5\\3\\1\\1\\42\\1\\\\\\\\\r"), "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    for (const char* step : {"Read", "Update", "Redraw", "Transfer"})
        EXPECT_EQ(log.Count("Automation", std::string("V\\5 ") + step + " completed in "), 1u) << step;
}

// V 6 takes what the frame buffer's canvas holds to air (without waiting
// for the play's end when its flag is 1).
TEST_F(RemoteCommandsTest, FrameBufferPlayTakesTheCanvasToAir)
{
    SaveNumberedMessage(8);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    ASSERT_EQ(frame->OnReadMessageNumber(8), 1);
    ASSERT_TRUE(OutputFile(Fb(1)).isEmpty());
    EXPECT_EQ(Feed("V\\6\\1\\1\\\\\r"), "*\r\n");
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000008.orv"));
}

// The stop messages of the escape key and of the frame-buffer stop: mode 0
// of the stop only asks whether the frame buffer exists.
TEST_F(RemoteCommandsTest, EscapeAndStopReachTheFrameBuffer)
{
    struct Case
    {
        const char* what;
        uint32_t message;
        intptr_t wParam;
        intptr_t lParam;
        intptr_t answer;
        bool stopped;
    };
    const Case cases[] = {
        {"stop mode 0 only asks", 611, 1, 0, 1, false},
        {"another key than escape", 164, 13, 1, 1, false},
        {"escape on FB1", 164, 27, 1, 1, true},
        {"stop FB1 with the option", 611, 1, 1, 1, true},
        {"stop a missing buffer falls back to the current one", 611, 9, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FB1 plays.
        Fb(1).SetRunning(true);
        Fb(1).SetStopRequested(false);
        intptr_t answer = -1;
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            answer = frame->Send(c.message, c.wParam, c.lParam);
            done = true;
        });
        WaitPumping([&] { return done.load(); }, 20000);
        connectionThread.join();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Fb(1).IsStopRequested(), c.stopped);
        Fb(1).SetRunning(false);
    }
}

// After the request for external data went out, the R command fills the
// marked field of the message read; an R command nobody awaits is refused.
TEST_F(RemoteCommandsTest, TheRCommandFillsTheMarkedFieldsOfTheMessageRead)
{
    CWindow2D::RegisterKinds();
    if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
        Fb(1).AddSceneToPlayMap(true, 0, true);
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    AddTextWindow(*Fb(1).GetScene(), "Score", "0 : 0")->SetUpdateWords(0, 1, 0);
    SaveNumberedMessage(42);
    ProcessorRemoteControl remote(messageFolder, processor, connection);
    ScopedService<IRemoteControl> remoteService(&remote);
    frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
    ASSERT_EQ(frame->OnReadMessageNumber(42), 1);
    const auto canvasTexts = [&] {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        return TextWindowTexts(item ? item->GetScene() : nullptr);
    };
    ASSERT_EQ(canvasTexts(), (std::vector<std::string>{"Title", "0 : 0"}));

    EXPECT_EQ(Feed("R\\42\\2 : 1\\\\\r"), "00004192\r\n");
    processor.BeginXCommand(42, "00000042");
    processor.AddXField(2, "Score");
    ASSERT_TRUE(processor.SendXCommand(&connection));
    connection.Take();
    EXPECT_EQ(Feed("R\\42\\2 : 1\\\\\r"), "*\r\n");
    EXPECT_EQ(canvasTexts(), (std::vector<std::string>{"Title", "2 : 1"}));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    EXPECT_EQ(processor.PendingUpdateNumber(), -1);
}

} // namespace
} // namespace orvia::test
