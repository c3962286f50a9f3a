// The remote commands on the main frame's read road: a command processor fed
// on a connection's thread, as a serial port or telnet session feeds it,
// reaches the main frame through its installed remote port; the main frame
// runs the work on its own (this test's) thread and the replies go back on
// the connection.

#include "mainframe/MainFrameTestSupport.h"

#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "remote/CommandBuffer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"
#include "support/LogCapture.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace orvia::test {
namespace {

class NotedConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bytes.append(data, length);
        return true;
    }
    std::string Label() const override { return "VL-test"; }
    std::string Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(m_bytes, {});
    }

private:
    std::mutex m_lock; // guards m_bytes
    std::string m_bytes;
};

// The test canvas's frame buffers as the commands ask about them.
class CanvasRemoteFrameBuffers : public IRemoteFrameBuffers
{
public:
    explicit CanvasRemoteFrameBuffers(TestFrameBuffers& buffers) : m_buffers(buffers) {}
    int32_t CurrentNumber() override { return m_buffers.GetCurrentNumber(); }
    int32_t Count() override { return m_buffers.GetCount(); }
    bool Exists(int32_t number) override { return number >= 0 && number < m_buffers.GetCount(); }
    bool IsPreview(int32_t) override { return false; }
    bool IsBusy(int32_t) override { return false; }
    bool IsLoading(int32_t) override { return false; }
    void ReleasePause(int32_t) override {}
    int32_t ShownScene(int32_t) override { return 0; }

private:
    TestFrameBuffers& m_buffers;
};

std::string WithChecksum(std::string text)
{
    vexlan::AppendChecksum(text);
    return text + "\r\n";
}

class RemoteCommandsTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        processor.SetMessageDirectory(messageFolder.toStdString());
        frameService = std::make_unique<ScopedService<IRemoteMainFrame>>(frame.get());
        remoteBuffers = std::make_unique<CanvasRemoteFrameBuffers>(*buffers);
        buffersService = std::make_unique<ScopedService<IRemoteFrameBuffers>>(remoteBuffers.get());
    }
    void TearDown() override
    {
        buffersService.reset();
        frameService.reset();
        MainFrameTest::TearDown();
    }

    // Feeds the bytes on a connection thread while this thread serves the
    // main frame's messages; the bytes sent back.
    std::string Feed(const std::string& bytes)
    {
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
            done = true;
        });
        const bool finished = WaitPumping([&] { return done.load(); }, 20000);
        connectionThread.join();
        EXPECT_TRUE(finished);
        return connection.Take();
    }

    // Puts message `number` on air in FB1 and leaves the canvas empty.
    void PutOnAir(int32_t number)
    {
        SaveNumberedMessage(number);
        ASSERT_EQ(frame->OnReadMessageNumber(number), 1);
        ASSERT_EQ(Send(CMainFrame::kMsgTransfer, 0, 1), 1);
    }

    CVLCmdProcess processor;
    CCommandBuffer buffer;
    NotedConnection connection;
    std::unique_ptr<CanvasRemoteFrameBuffers> remoteBuffers;
    std::unique_ptr<ScopedService<IRemoteMainFrame>> frameService;
    std::unique_ptr<ScopedService<IRemoteFrameBuffers>> buffersService;
};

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
        {"the swap (not built)", "Y\\\xF9\\\\\r", "00004192\r\n"},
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

// The command processor as the main frame's remote control: the external
// update it awaits and the number it waits for.
class ProcessorRemoteControl : public NotedRemote
{
public:
    ProcessorRemoteControl(QString folder, CVLCmdProcess& processor) : NotedRemote(std::move(folder)), m_processor(processor)
    {
    }
    bool AwaitsExternalUpdate() const override { return m_processor.State() == CVLCmdProcess::kAwaitingUpdate; }
    int32_t PendingUpdateNumber() const override { return m_processor.PendingUpdateNumber(); }
    void SetPendingUpdateNumber(int32_t number) override { m_processor.SetPendingUpdateNumber(number); }

private:
    CVLCmdProcess& m_processor;
};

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
    ProcessorRemoteControl remote(messageFolder, processor);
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
