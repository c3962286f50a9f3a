// The V, E, R and X commands through the command processor.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLErrors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;
using orvia::test::RecordingConnection;

class StatusCommandTest : public ::testing::Test
{
protected:
    std::string Run(const std::string& command, RecordingConnection* on = nullptr)
    {
        RecordingConnection& target = on ? *on : connection;
        CCommandBuffer buffer;
        const std::string bytes = command + "\r";
        processor.Receive(bytes.data(), bytes.size(), buffer, &target);
        return target.Take();
    }

    static std::string WithChecksum(std::string text)
    {
        orvia::vexlan::AppendChecksum(text);
        return text + "\r\n";
    }

    FakeRemoteMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    CVLCmdProcess processor;
    RecordingConnection connection;
};

TEST(ReplyTextTest, ErrorTextsAndChecksums)
{
    EXPECT_STREQ(orvia::vexlan::ErrorText(0x4192), "Invalid Operation");
    EXPECT_STREQ(orvia::vexlan::ErrorText(0x8011), "Cannot execute while FB is animating");
    EXPECT_STREQ(orvia::vexlan::ErrorText(0x1234), "Unknown");
    EXPECT_EQ(orvia::vexlan::OutboundChecksum("*V\\00\\\\"), "f4");
    EXPECT_EQ(orvia::vexlan::InboundChecksum("Y\\9\\\\"), 0xa6u);
    // A sum of negative signed bytes keeps its sign and prints in full.
    EXPECT_EQ(orvia::vexlan::OutboundChecksum("\xF0"), "fffffff0");
}

TEST_F(StatusCommandTest, FormatErrors)
{
    const char* const refused[] = {"V\\\\", "V\\x\\\\", "V\\\\\\\\"};
    for (const char* command : refused)
        EXPECT_EQ(Run(command), "00004191\r\n") << command;
    EXPECT_EQ(Run("V\\9\\\\"), "00004192\r\n");
    EXPECT_EQ(Run("V\\3\\\\"), "00004192\r\n");
    orvia::ScopedService<orvia::IRemoteMainFrame> none(nullptr);
    EXPECT_EQ(Run("V\\0\\\\"), "00004192\r\n");
}

TEST_F(StatusCommandTest, ReadAndPlayChecksItsFields)
{
    EXPECT_EQ(Run("V\\5\\3\\3\\1\\msg\\0\\x\\\\"), "000041c2\r\n");
    EXPECT_EQ(Run("V\\5\\3\\1\\9\\msg\\0\\x\\\\"), "000041c5\r\n");
    EXPECT_EQ(Run("V\\5\\3\\1\\1\\\\0\\x\\\\"), "0000200c\r\n");
    EXPECT_EQ(Run("V\\5\\3\\1\\1\\msg\\2\\x\\\\"), WithChecksum("V\\5\\000041d0\\\\"));
    EXPECT_TRUE(mainFrame.TakeCalls().empty());
}

TEST_F(StatusCommandTest, ReadAndPlayAcknowledgesThenAnswers)
{
    EXPECT_EQ(Run("V\\5\\3\\1\\1\\42\\1\\data\\\\"), "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"readplay 00000042.orv fb1"}));
    // The field data is every value after the display flag.
    EXPECT_EQ(Run("V\\5\\3\\1\\1\\42\\1\\Home\\3\\\\Away\\\\"), "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(mainFrame.lastPlayData, "Home\\3\\\\Away\\\\");
    mainFrame.TakeCalls();
    mainFrame.playSucceeds = false;
    EXPECT_EQ(Run("V\\5\\13\\2\\2\\43\\0\\data\\\\"), "*\r\n" + WithChecksum("V\\13\\000040b3\\\\"));
    processor.SetDiagnosticResponse(true);
    mainFrame.playSucceeds = true;
    EXPECT_EQ(Run("V\\5\\14\\1\\1\\42\\1\\data\\\\"), "*\r\n" + WithChecksum("*V\\50007\\\\"));
}

// While a message load runs (or a prompt is open) the main frame refuses
// what is sent to it: a read, a take or a read-and-play is answered busy,
// not "not found"; with a prompt open a read-and-play is posted.
TEST_F(StatusCommandTest, CommandsWhileTheMainFrameIsBusy)
{
    struct Case
    {
        const char* what;
        bool loading;
        bool prompt;
        std::string command;
        std::string reply;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a read, nothing running", false, false, "Y\\42\xF8\\\\", "*\r\n", {"read 42 fb1"}},
        {"a read during a load", true, false, "Y\\42\xF8\\\\", "000041cd\r\n", {"read 42 fb1"}},
        {"a read while a prompt is open", false, true, "Y\\43\xF8\\\\", "000041cd\r\n", {"read 43 fb1"}},
        {"a read of a missing message", false, false, "Y\\43\xF8\\\\", "000040b3\r\n", {"read 43 fb1"}},
        {"a take during a load", true, false, "V\\6\\1\\1\\\\", "*\r\n" + WithChecksum("V\\6\\000041cd\\\\"),
         {"play fb1"}},
        {"a read-and-play during a load", true, false, "V\\5\\3\\1\\1\\42\\1\\data\\\\",
         "*\r\n" + WithChecksum("V\\3\\000041cd\\\\"), {"readplay 00000042.orv fb1"}},
        {"a read-and-play while a prompt is open is posted", false, true,
         "V\\5\\3\\1\\1\\42\\1\\data\\\\", "*\r\n", {"readplay 00000042.orv fb1 posted"}},
    };
    mainFrame.readableMessages = {"42"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mainFrame.loadingMessage = c.loading;
        mainFrame.modalPrompt = c.prompt;
        mainFrame.TakeCalls();
        EXPECT_EQ(Run(c.command), c.reply);
        EXPECT_EQ(mainFrame.TakeCalls(), c.calls);
    }
}

TEST_F(StatusCommandTest, FiveSubCommands)
{
    orvia::test::TempDir folder;
    processor.SetMessageDirectory(folder.path());
    orvia::test::writeFile(folder.file("00000042.orv"), "x");
    EXPECT_EQ(Run("V\\5\\8\\42\\\\"), "*\r\n");
    EXPECT_EQ(Run("V\\5\\8\\43\\\\"), "000040b3\r\n");
    EXPECT_EQ(Run("V\\5\\8\\\\\\"), "0000200c\r\n");
    EXPECT_EQ(Run("V\\5\\15\\2\\\\"), "*\r\n" + WithChecksum("*V\\5\\\\"));
    EXPECT_EQ(frameBuffers.released, 2);
    EXPECT_EQ(Run("V\\5\\15\\-1\\\\"), "*\r\n" + WithChecksum("*V\\5\\\\"));
    EXPECT_EQ(frameBuffers.released, 1);
    EXPECT_EQ(Run("V\\5\\17\\S\\\\"), "*\r\n");
    EXPECT_EQ(Run("V\\5\\17\\X\\\\"), "00004191\r\n");
    EXPECT_EQ(Run("V\\5\\99\\\\"), "00004192\r\n");
    mainFrame.sendAnswer = 0x41CD;
    EXPECT_EQ(Run("V\\5\\16\\3\\\\"), "000041cd\r\n");
}

TEST_F(StatusCommandTest, SevenSubCommands)
{
    EXPECT_EQ(Run("V\\7\\T\\T\\01:02:03:04\\\\"), "*\r\n" + WithChecksum("*V\\7\\\\"));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"218(3,16909060)"}));
    EXPECT_EQ(Run("V\\7\\T\\F\\E\\\\"), "*\r\n" + WithChecksum("*V\\7\\\\"));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"218(0,-6)"}));
    // The canvas view's refusal (-1) is answered, never left without a reply.
    mainFrame.sendAnswer = -1;
    EXPECT_EQ(Run("V\\7\\T\\S\\R\\\\"), "00004192\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"218(2,-2)"}));
    mainFrame.sendAnswer = 0;
    EXPECT_EQ(Run("V\\7\\T\\T\\1:2\\\\"), "00004191\r\n");
    EXPECT_EQ(Run("V\\7\\Z\\\\"), "00004191\r\n");
    EXPECT_EQ(Run("V\\7\\P\\\\"), "*\r\n" + WithChecksum("*V\\7\\\\"));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"request fb-1"}));
}

TEST_F(StatusCommandTest, EffectRecords)
{
    EXPECT_EQ(Run("V\\1\\U\\5\\\\"), "*\r\n" + WithChecksum("*V\\01\\\\"));
    EXPECT_EQ(mainFrame.lastEffect.kind, 0);
    EXPECT_EQ(mainFrame.lastEffect.firstValue, 5);
    EXPECT_EQ(Run("V\\2\\t\\9\\1\\2\\10\\20\\30\\40\\50\\\\"), "*\r\n" + WithChecksum("*V\\02\\\\"));
    const orvia::RemoteEffectRecord& effect = mainFrame.lastEffect;
    EXPECT_EQ(effect.frameBuffer, 2);
    EXPECT_EQ(effect.kind, 7);
    EXPECT_TRUE(effect.flag);
    EXPECT_EQ(effect.mode, 4);
    EXPECT_EQ(effect.values[2], 30);
    EXPECT_EQ(effect.furtherCount, 2);
    EXPECT_EQ(effect.further[1], 50);
    EXPECT_EQ(Run("V\\7\\E\\1\\Z\\1\\0\\3\\1\\2\\3\\4\\\\"), "*\r\n" + WithChecksum("*V\\7\\\\"));
    EXPECT_EQ(mainFrame.lastEffect.mode, 6);
    const char* const refused[] = {"V\\1\\Q\\5\\\\", "V\\1\\T\\9\\1\\2\\10\\20\\30\\40\\\\",
                                   "V\\1\\A\\9\\2\\0\\1\\2\\3\\\\", "V\\1\\A\\9\\1\\4\\1\\2\\3\\\\"};
    for (const char* command : refused)
        EXPECT_EQ(Run(command), "00004191\r\n") << command;
    EXPECT_EQ(Run("V\\7\\E\\3\\U\\1\\\\"), "000041c5\r\n");
}

TEST_F(StatusCommandTest, PlayWaitsForTheEndWithoutHoldingOtherCommands)
{
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = 1 << 30;
    RecordingConnection player;
    std::string played;
    std::thread play([&] { played = Run("V\\6\\1\\\\", &player); });
    // While the play runs, another connection's commands are answered.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mainFrame.Calls().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Run("V\\0\\\\"), "*\r\n*V\\00\\\\f4\r\n");
    frameBuffers.busyPolls = 0;
    play.join();
    EXPECT_EQ(played, "*\r\n" + WithChecksum("*V\\01\\\\"));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"play fb1"}));
}

TEST_F(StatusCommandTest, PlayGivesUpAfterTheLimit)
{
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = 1 << 30;
    processor.SetPlayDoneLimit(40);
    EXPECT_EQ(Run("V\\6\\1\\\\"), "*\r\n" + WithChecksum("V\\6\\000041cd\\\\"));
    EXPECT_EQ(Run("V\\6\\1\\1\\\\"), "*\r\n");
    mainFrame.playSucceeds = false;
    EXPECT_EQ(Run("V\\6\\1\\1\\\\"), "*\r\n" + WithChecksum("V\\6\\000041c4\\\\"));
    EXPECT_EQ(Run("V\\6\\9\\\\"), "000041c5\r\n");
}

TEST_F(StatusCommandTest, MacroCode)
{
    EXPECT_EQ(Run("E\\sub Foo()~MsgBox 1~end sub\\\\"), "*\r\n");
    EXPECT_EQ(mainFrame.lastMacro, "sub Foo()\r\nMsgBox 1\r\nend sub");
    mainFrame.macros = {"Foo"};
    EXPECT_EQ(Run("E\\  SUB Foo()~end sub\\\\"), "000041d7\r\n");
    EXPECT_EQ(Run("E\\\\"), "000041d5\r\n");
    mainFrame.macroResult = 0xA001F20E;
    EXPECT_EQ(Run("E\\x\\\\"), "000041d8\r\n");
    mainFrame.macroResult = 0x12345;
    EXPECT_EQ(Run("E\\x\\\\"), "000041d6\r\n");
}

// Over a Unicode connection R hands the main frame the characters received,
// and E refuses code with a character the ANSI code page cannot hold.
TEST_F(StatusCommandTest, UnicodeConnectionsKeepTheirCharactersForRAndE)
{
    processor.SetUnicodeIO(true);
    const auto runWide = [&](std::u16string_view command) {
        std::string bytes;
        for (char16_t c : std::u16string(command) + u"\r") {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        CCommandBuffer buffer;
        processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
        std::string reply;
        const std::string wide = connection.Take();
        for (size_t i = 0; i < wide.size(); i += 2)
            reply.push_back(wide[i]);
        return reply;
    };
    EXPECT_EQ(runWide(u"R\\01\\\u03A9 \u20AC\\\\"), "*\r\n");
    EXPECT_EQ(mainFrame.lastUpdateText, u"01\\\u03A9 \u20AC\\\\");
    EXPECT_EQ(runWide(u"E\\MsgBox \"\u20AC\"\\\\"), "*\r\n") << "the euro sign is in the code page";
    EXPECT_EQ(mainFrame.lastMacro, "MsgBox \"\x80\"");
    EXPECT_EQ(runWide(u"E\\MsgBox \"\u03A9\"\\\\"), "00004191\r\n");
}

TEST_F(StatusCommandTest, ExternalUpdateWaitsPerPendingField)
{
    EXPECT_EQ(processor.PendingUpdateNumber(), -1);
    processor.BeginXCommand(42, "********");
    // The R command that completes the request must carry its number.
    EXPECT_EQ(processor.PendingUpdateNumber(), 42);
    processor.AddXField(1, "One");
    processor.AddXField(2, "");
    processor.AddXText("");
    ASSERT_TRUE(processor.SendXCommand(&connection));
    EXPECT_EQ(connection.Take(), WithChecksum("X\\1\\0042\\****\\01One\\02\\ \\\\"));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kAwaitingUpdate);
    // Another command is refused while the update is awaited, and ends the wait.
    EXPECT_EQ(Run("V\\0\\\\"), "00004131\r\n");
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    processor.BeginXCommand(42, "Name");
    processor.AddXField(1, "One");
    processor.AddXField(2, "Two");
    processor.AddXField(3, "Three");
    ASSERT_TRUE(processor.SendXCommand(&connection));
    connection.Take();
    EXPECT_EQ(Run("R\\01\\x\\\\"), "*\r\n");
    EXPECT_EQ(mainFrame.lastTimeout, 3000u);
    EXPECT_EQ(mainFrame.lastFields, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
}

TEST_F(StatusCommandTest, ExternalUpdateIsNotRequestedFromTheKeypadUser)
{
    processor.SetRecallKeys(1, 1);
    processor.BeginXCommand(12345, "Name");
    EXPECT_FALSE(processor.SendXCommand(&connection));
    EXPECT_EQ(connection.Take(), "");
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
}

// V 8: device values for frame buffer 1 or 2. A count of 0 sends an empty
// record; values go to the frame buffer's device, which must take them: no
// device is V error 105, a device's refusal its own code; what it takes goes
// on to the main frame (scaled as the device asks).
TEST_F(StatusCommandTest, DeviceValuesGoThroughTheFrameBuffersDevice)
{
    struct Case
    {
        const char* command;
        int32_t device;
        std::string reply;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"V\\8\\1\\0\\\\", 105, "*\r\n" + WithChecksum("*V\\8\\\\"), {"device fb1 count 0 values 0"}},
        {"V\\8\\2\\3\\1\\2\\3\\4\\10\\20\\30\\\\", 105, WithChecksum("V\\8\\000069\\\\"), {}},
        {"V\\8\\2\\3\\1\\2\\3\\4\\10\\20\\30\\\\", 0x41D1, WithChecksum("V\\8\\000041d1\\\\"), {}},
        {"V\\8\\2\\3\\1\\2\\3\\4\\10\\20\\30\\\\", 0, "*\r\n" + WithChecksum("*V\\8\\\\"),
         {"device fb2 count 3 values 3"}},
        {"V\\8\\3\\0\\\\", 0, "000041c5\r\n", {}},
        {"V\\8\\1\\\\", 0, "00004191\r\n", {}},
        {"V\\8\\1\\2\\1\\2\\\\", 0, "00004191\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        frameBuffers.deviceAnswer = c.device;
        EXPECT_EQ(Run(c.command), c.reply);
        EXPECT_EQ(mainFrame.TakeCalls(), c.calls);
    }
    EXPECT_EQ(frameBuffers.lastDeviceValues.values, (std::vector<int32_t>{10, 80, 30}));
    EXPECT_EQ(frameBuffers.lastDeviceValues.numbers[3], 4);
}

} // namespace
