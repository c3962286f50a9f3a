// The request for external data: a read of a message whose fields are
// marked for the external update sends the X command on the connection of
// the read and waits, serving the main frame's messages, for the R command
// that fills those fields; the wait ends with the update, with another
// command, or unanswered at its limit (then as cancelled).

#include "mainframe/RemoteCommandsFixture.h"

#include "mainframe/ports/ExternalWaitPrompt.h"

#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace orvia::test {
namespace {

using namespace std::chrono_literals;

class ExternalRequestTest : public RemoteCommandsTest
{
protected:
    void SetUp() override
    {
        RemoteCommandsTest::SetUp();
        remote = std::make_unique<ProcessorRemoteControl>(messageFolder, processor, connection);
        remote->enabled = true;
        remoteService = std::make_unique<ScopedService<IRemoteControl>>(remote.get());
        // Reads are posted and ask for the external data.
        processor.SetRequestExternalData(true);
        frame->SetExternalPromptLimit(10000);
        SaveScore();
    }
    void TearDown() override
    {
        remoteService.reset();
        RemoteCommandsTest::TearDown();
    }

    // Message 42: a title and a score marked for the external update.
    void SaveScore()
    {
        CWindow2D::RegisterKinds();
        if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
            Fb(1).AddSceneToPlayMap(true, 0, true);
        AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
        AddTextWindow(*Fb(1).GetScene(), "Score", "0 : 0")->SetUpdateWords(0, 1, 0);
        SaveNumberedMessage(42);
        Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
        frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
    }
    bool Shown(const char* status) const
    {
        return std::find(window.status.begin(), window.status.end(), QString::fromLatin1(status)) != window.status.end();
    }
    std::vector<std::string> CanvasTexts()
    {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        return TextWindowTexts(item ? item->GetScene() : nullptr);
    }

    // Sends `command` on the read's connection while an automation system on
    // a connection of its own waits for the request and answers `answer`
    // (nothing when empty); this thread serves the main frame meanwhile.
    // The automation system's replies.
    std::string ReadWithAutomation(const std::string& command, const std::string& answer,
                                   const std::function<void()>& instead = nullptr)
    {
        std::atomic<bool> readSent{false};
        std::atomic<bool> answered{false};
        std::thread connectionThread([&] {
            processor.Receive(command.data(), command.size(), buffer, &connection);
            readSent = true;
        });
        std::thread automationThread([&] {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (connection.Peek().find("X\\") == std::string::npos && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
            if (instead)
                instead();
            else if (!answer.empty())
                processor.Receive(answer.data(), answer.size(), automationBuffer, &automation);
            answered = true;
        });
        EXPECT_TRUE(WaitPumping([&] { return readSent.load() && answered.load() && !frame->IsExternalPromptShowing(); },
                                20000));
        connectionThread.join();
        automationThread.join();
        PumpMessages();
        return automation.Take();
    }

    std::unique_ptr<ProcessorRemoteControl> remote;
    std::unique_ptr<ScopedService<IRemoteControl>> remoteService;
    NotedConnection automation;
    CCommandBuffer automationBuffer;
};

// The read answers at once; the request names the message (four digits
// below 10000), the template (none: four asterisks) and the marked field
// with its number and name; the R command fills that field and ends the wait.
TEST_F(ExternalRequestTest, AReadAsksForTheMarkedFieldsAndTheRCommandFillsThem)
{
    LogCapture log;
    EXPECT_EQ(ReadWithAutomation("Y\\42\xF8\\\\\r", "R\\42\\2 : 1\\\\\r"), "*\r\n");
    EXPECT_EQ(connection.Take(), "*\r\n" + WithChecksum("X\\1\\0042\\****\\02Score\\\\"));
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "2 : 1"}));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    EXPECT_EQ(processor.PendingUpdateNumber(), -1);
    EXPECT_FALSE(frame->IsNextPlayPending());
    EXPECT_EQ(log.Count("VLStatus", "Displaying Waiting for External Update prompt"), 1u);
    EXPECT_EQ(log.Count("VLStatus", "External Update prompt Exited, retval=1"), 1u);
    EXPECT_TRUE(Shown("External update completed."));
}

// While the wait runs, the main frame's prompt is open: another command is
// refused with 0x4131 and ends the wait; the marked field keeps its text.
TEST_F(ExternalRequestTest, AnotherCommandEndsTheWait)
{
    EXPECT_EQ(ReadWithAutomation("Y\\42\xF8\\\\\r", "V\\0\\\\\r"), "00004131\r\n");
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "0 : 0"}));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    EXPECT_EQ(connection.Take(), "*\r\n" + WithChecksum("X\\1\\0042\\****\\02Score\\\\"));
    // A late R command finds nothing awaited.
    EXPECT_EQ(Feed("R\\42\\2 : 1\\\\\r"), "00004192\r\n");
}

// Nobody answers: at the limit the wait counts as cancelled.
TEST_F(ExternalRequestTest, AnUnansweredRequestIsCancelledAtItsLimit)
{
    frame->SetExternalPromptLimit(300);
    LogCapture log;
    EXPECT_EQ(ReadWithAutomation("Y\\42\xF8\\\\\r", ""), "");
    EXPECT_EQ(connection.Take(), "*\r\n" + WithChecksum("X\\1\\0042\\****\\02Score\\\\"));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    EXPECT_EQ(processor.PendingUpdateNumber(), -1);
    EXPECT_FALSE(frame->IsNextPlayPending());
    EXPECT_TRUE(Shown("Request for external update cancelled"));
    EXPECT_EQ(log.Count("VLStatus", "External Update prompt Exited, retval=2"), 1u);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "0 : 0"}));
}

// The operator's cancel ends the wait as cancelled.
TEST_F(ExternalRequestTest, ACancelEndsTheWait)
{
    LogCapture log;
    EXPECT_EQ(ReadWithAutomation("Y\\42\xF8\\\\\r", "", [&] { frame->CancelExternalPrompt(); }), "");
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    EXPECT_EQ(processor.PendingUpdateNumber(), -1);
    EXPECT_TRUE(Shown("Request for external update cancelled"));
    EXPECT_EQ(log.Count("VLStatus", "External Update prompt Exited, retval=2"), 1u);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "0 : 0"}));
}

// No request goes out when the read is not to wait (a read sent without
// "Transmit X On Read"), the interface is disabled, or the recall keys
// refuse it (then the wait ends at once, cancelled).
TEST_F(ExternalRequestTest, NoRequestWhenTheReadDoesNotWaitOrCannotSend)
{
    struct Case
    {
        const char* what;
        bool transmitOnRead;
        bool enabled;
        int32_t recallKeys;
        const char* status;
    };
    const Case cases[] = {
        {"a sent read", false, true, 0, nullptr},
        {"the interface disabled", true, false, 0, nullptr},
        {"recall keys", true, true, 1, "Request for external update cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processor.SetRequestExternalData(c.transmitOnRead);
        processor.SetRecallKeys(c.recallKeys, 1);
        remote->enabled = c.enabled;
        window.status.clear();
        const std::string read = "Y\\42\xF8\\\\\r";
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            processor.Receive(read.data(), read.size(), buffer, &connection);
            done = true;
        });
        EXPECT_TRUE(WaitPumping([&] { return done.load() && CanvasTexts().size() == 2; }, 20000));
        connectionThread.join();
        PumpMessages();
        EXPECT_EQ(connection.Take(), "*\r\n");
        EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
        EXPECT_EQ(Shown("Request for external update cancelled"), c.status != nullptr);
        Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    }
}

// The window of the wait, as the user interface shows it.
class NotedWaitPrompt : public IExternalWaitPrompt
{
public:
    void Open() override
    {
        open = true;
        ++opened;
    }
    void Close() override
    {
        open = false;
        ++closed;
    }
    std::atomic<bool> open{false};
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
};

// The wait's window is open while the request for external data is
// awaited and closed when the wait ends, answered or cancelled from it.
TEST_F(ExternalRequestTest, TheWaitsWindowIsOpenWhileTheUpdateIsAwaited)
{
    NotedWaitPrompt prompt;
    ScopedService<IExternalWaitPrompt> promptService(&prompt);
    bool openWhileWaiting = false;
    EXPECT_EQ(ReadWithAutomation("Y\\42\xF8\\\\\r", "", [&] {
                  // The request goes out before the user-interface thread
                  // opens the window: the answer waits for the window.
                  const auto deadline = std::chrono::steady_clock::now() + 10s;
                  while (!prompt.open.load() && std::chrono::steady_clock::now() < deadline)
                      std::this_thread::sleep_for(5ms);
                  openWhileWaiting = prompt.open.load();
                  const std::string answer = "R\\42\\2 : 1\\\\\r";
                  processor.Receive(answer.data(), answer.size(), automationBuffer, &automation);
              }),
              "*\r\n");
    EXPECT_TRUE(openWhileWaiting);
    EXPECT_EQ(prompt.opened.load(), 1);
    EXPECT_EQ(prompt.closed.load(), 1);
    EXPECT_FALSE(prompt.open.load());
    connection.Take();

    // Its Cancel ends the wait.
    EXPECT_EQ(ReadWithAutomation("Y\\42\xF8\\\\\r", "", [&] { frame->CancelExternalPrompt(); }), "");
    EXPECT_EQ(prompt.opened.load(), 2);
    EXPECT_EQ(prompt.closed.load(), 2);
    EXPECT_TRUE(Shown("Request for external update cancelled"));
}

} // namespace
} // namespace orvia::test
