// The command processor through its receiving path: bytes in, replies out,
// with the fake main frame and frame buffers behind the ports.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLErrors.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;
using orvia::test::RecordingConnection;

class CommandProcessTest : public ::testing::Test
{
protected:
    // Feeds bytes as one read of the connection and answers what came back.
    std::string Feed(const std::string& bytes)
    {
        processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
        return connection.Take();
    }

    FakeRemoteMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    CVLCmdProcess processor;
    CCommandBuffer buffer;
    RecordingConnection connection;
};

TEST_F(CommandProcessTest, ChecksumIsComparedWhenSent)
{
    mainFrame.readableMessages = {"9"};
    // Y\9\\ sums to 0x1a6: a6 passes the frame (the missing read key is then
    // an illegal file name), a7 is a bad checksum.
    EXPECT_EQ(Feed("Y\\9\\\\a6\r"), "0000200c\r\n");
    EXPECT_EQ(Feed("Y\\9\\\\a7\r"), "0000400b\r\n");
    // 00, or a single character, is not compared.
    EXPECT_EQ(Feed("Y\\9\\\\00\r"), "0000200c\r\n");
    EXPECT_EQ(Feed("Y\\9\\\\7\r"), "0000200c\r\n");
}

TEST_F(CommandProcessTest, ReadKeyReadsIntoTheCurrentFrameBuffer)
{
    mainFrame.readableMessages = {"1234"};
    EXPECT_EQ(Feed("Y\\1234\xF8\\\\\r"), "*\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 1234 fb1"}));
    EXPECT_EQ(Feed("Y\\99\xF8\\\\\r"), "000040b3\r\n");
}

TEST_F(CommandProcessTest, LineFeedIsIgnoredAndBackspaceEdits)
{
    mainFrame.readableMessages = {"123"};
    EXPECT_EQ(Feed("Y\\123\xF8\\\\\n\r"), "*\r\n");
    EXPECT_EQ(Feed("Y\\1239\b\xF8\\\\\r"), "*\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 123 fb1", "read 123 fb1"}));
    // A backspace as the very first byte stays in the data: no command letter.
    EXPECT_EQ(Feed("\bY\\123\xF8\\\\\r"), "00004192\r\n");
}

TEST_F(CommandProcessTest, OverlongCommandIsAnsweredOnceAndTheNextArrivesWhole)
{
    mainFrame.readableMessages = {"7"};
    const std::string flood(CCommandBuffer::kCapacity, 'A');
    EXPECT_EQ(Feed(flood), "");
    EXPECT_EQ(Feed("Y\\7\xF8\\\\\r"), "00004130\r\n*\r\n");
    EXPECT_EQ(Feed(flood + "\r"), "00004130\r\n");
    EXPECT_EQ(Feed("Y\\7\xF8\\\\\r"), "*\r\n");
}

TEST_F(CommandProcessTest, SplitInputIsFramedAsOneCommand)
{
    mainFrame.readableMessages = {"42"};
    EXPECT_EQ(Feed("Y\\4"), "");
    EXPECT_EQ(Feed("2\xF8\\"), "");
    EXPECT_EQ(Feed("\\\r"), "*\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 42 fb1"}));
}

TEST_F(CommandProcessTest, TwoConnectionsNeverMixTheirPartialCommands)
{
    mainFrame.readableMessages = {"11", "22"};
    RecordingConnection other;
    CCommandBuffer otherBuffer;
    auto feedOther = [&](const std::string& bytes) {
        processor.Receive(bytes.data(), bytes.size(), otherBuffer, &other);
    };
    std::thread first([&] {
        for (int i = 0; i < 200; ++i) {
            processor.Receive("Y\\1", 3, buffer, &connection);
            processor.Receive("1\xF8\\\\\r", 5, buffer, &connection);
        }
    });
    for (int i = 0; i < 200; ++i) {
        feedOther("Y\\2");
        feedOther("2\xF8\\\\\r");
    }
    first.join();
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += "*\r\n";
    EXPECT_EQ(connection.Take(), expected);
    EXPECT_EQ(other.Take(), expected);
}

TEST_F(CommandProcessTest, MachineIdOfLowerCaseCommands)
{
    processor.SetMachineCode(3);
    EXPECT_EQ(Feed("y\\7\\12\xF8\\\\\r"), "00004193\r\n");
    mainFrame.readableMessages = {"12"};
    EXPECT_EQ(Feed("y\\3\\12\xF8\\\\\r"), "*\r\n");
    processor.SetMachineCode(-1);
    EXPECT_EQ(Feed("y\\7\\12\xF8\\\\\r"), "*\r\n");
}

TEST_F(CommandProcessTest, FrameErrors)
{
    EXPECT_EQ(Feed("Y\\12\r"), "00004190\r\n");
    EXPECT_EQ(Feed("\r"), "00004190\r\n");
    EXPECT_EQ(Feed("Z\\1\\\\\r"), "00004192\r\n");
    EXPECT_EQ(Feed("Y\\\\\r"), "00004191\r\n");
}

TEST_F(CommandProcessTest, NineDigitsAreAnIllegalFileName)
{
    EXPECT_EQ(Feed("Y\\123456789\xF8\\\\\r"), "0000200c\r\n");
    EXPECT_TRUE(mainFrame.TakeCalls().empty());
}

TEST_F(CommandProcessTest, TakeIsBracketedByRemoteBusy)
{
    EXPECT_EQ(Feed("Y\\\xD5\xF9\\\\\r"), "*\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"581(0,1)", "cmd 1543", "581(0,0)"}));
}

TEST_F(CommandProcessTest, KeysFromRemoteIsLoweredOnEveryWayOut)
{
    EXPECT_EQ(Feed("Y\\123456789\xF8\\\\\r"), "0000200c\r\n");
    EXPECT_EQ(mainFrame.keysRaised, 1);
    EXPECT_FALSE(mainFrame.keysFromRemote);
    EXPECT_EQ(Feed("Y\\\xD5\xF7"
                   "9\\\\\r"),
              "000041c5\r\n");
    EXPECT_FALSE(mainFrame.keysFromRemote);
}

TEST_F(CommandProcessTest, FrameBufferKeys)
{
    struct Case
    {
        std::string keys;
        std::vector<std::string> calls;
        std::string reply;
    };
    const Case cases[] = {
        {"\x1B" "2\\\\\\", {"164(27,2)"}, "*\r\n"},
        {"\x1B" "x\\\\", {"164(27,-1)"}, "*\r\n"},
        {"\xFE" "1\\\\\\", {"611(1,2)"}, "*\r\n"},
        {"\xD5\xFE" "2\\\\\\", {"611(2,1)"}, "*\r\n"},
        {"\xD5\xCF\xFE" "1\\\\\\", {"611(1,0)"}, "*\r\n"},
        {"\xF9\\\\", {"cmd 1659"}, "*\r\n"},
        {"\xD5\xCF\xF9\\\\", {"581(0,1)", "cmd 41016", "581(0,0)"}, "*\r\n"},
        {"\xD5\xF7" "2\\\\", {"163(2,0)"}, "*\r\n"},
        {"\xD5\xF3" "2\\\\\\", {"request fb2"}, "*\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Feed("Y\\" + c.keys + "\r"), c.reply) << c.keys;
        EXPECT_EQ(mainFrame.TakeCalls(), c.calls) << c.keys;
    }
}

TEST_F(CommandProcessTest, SelectingFrameBufferZeroWithThreeFrameBuffers)
{
    EXPECT_EQ(Feed("Y\\\xD5\xF7"
                   "0\\\\\r"),
              "000041c5\r\n");
    frameBuffers.existing = {0, 1};
    EXPECT_EQ(Feed("Y\\\xD5\xF7"
                   "0\\\\\r"),
              "*\r\n");
}

TEST_F(CommandProcessTest, RawKeyStringIsNeverAnswered)
{
    EXPECT_EQ(Feed("\x01\xD5\xF9\r"), "");
    EXPECT_EQ(Feed("\x01" "123456789\xF8\r"), "");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"581(0,1)", "cmd 1543", "581(0,0)"}));
}

TEST_F(CommandProcessTest, ReadWaitsForPlayDoneInSteps)
{
    mainFrame.readableMessages = {"5"};
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = 3;
    EXPECT_EQ(Feed("Y\\5\xF8\\\\\r"), "*\r\n");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 5 fb1"}));
}

TEST_F(CommandProcessTest, ReadGivesUpAfterThePlayDoneLimit)
{
    mainFrame.readableMessages = {"5"};
    frameBuffers.busy = {1};
    frameBuffers.busyPolls = 1 << 30;
    processor.SetPlayDoneLimit(50);
    EXPECT_EQ(Feed("Y\\5\xF8\\\\\r"), "000041cd\r\n");
    EXPECT_TRUE(mainFrame.TakeCalls().empty());
    processor.SetPlayDoneLimit(60000);
    processor.Shutdown();
    EXPECT_EQ(Feed("Y\\5\xF8\\\\\r"), "000041cd\r\n");
}

// A read into an output that plays its messages apart from its canvas (an
// overlay output) goes ahead while the output plays: the take replaces what
// is on air. A read into any other busy output waits for its play to end, and
// gives up at the limit. The read key and the V read-and-play wait alike.
TEST_F(CommandProcessTest, ReadsWaitForAPlayOnlyWhereTheOutputCannotReadMeanwhile)
{
    struct Case
    {
        const char* what;
        const char* command;
        bool overlay;
        const char* reply;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"read key, overlay output", "Y\\5\xF8\\\\\r", true, "*\r\n", {"read 5 fb1"}},
        {"read key, output without overlay", "Y\\5\xF8\\\\\r", false, "000041cd\r\n", {}},
        {"V read-and-play, overlay output", "V\\5\\3\\1\\1\\5\\1\\data\\\\\r", true, "*\r\n*V\\3\\\\",
         {"readplay 00000005.orv fb1"}},
        {"V read-and-play, output without overlay", "V\\5\\3\\1\\1\\5\\1\\data\\\\\r", false,
         "*\r\nV\\3\\000041cd\\\\", {}},
    };
    mainFrame.readableMessages = {"5"};
    processor.SetPlayDoneLimit(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameBuffers.busy = {1};
        frameBuffers.busyPolls = 1 << 30;
        frameBuffers.overlays = c.overlay ? std::set<int32_t>{1} : std::set<int32_t>{};
        // The V replies end with their checksum.
        const std::string reply = Feed(c.command);
        EXPECT_EQ(reply.substr(0, std::string(c.reply).size()), c.reply);
        EXPECT_EQ(mainFrame.TakeCalls(), c.calls);
    }
}

TEST_F(CommandProcessTest, WithoutAMainFrameKeysAreAnInvalidOperation)
{
    orvia::ScopedService<orvia::IRemoteMainFrame> none(nullptr);
    EXPECT_EQ(Feed("Y\\1\xF8\\\\\r"), "00004192\r\n");
}

TEST_F(CommandProcessTest, AutomationCommandsAreNotAnswered)
{
    EXPECT_EQ(processor.Dispatch("Y\\\\", &connection, true), 0x4191);
    EXPECT_EQ(connection.Take(), "");
}

TEST_F(CommandProcessTest, VZeroAcknowledgesAndAnswersWithChecksum)
{
    EXPECT_EQ(Feed("V\\0\\\\\r"), "*\r\n*V\\00\\\\f4\r\n");
}

TEST_F(CommandProcessTest, RepeatSendsTheLastTextAgain)
{
    EXPECT_EQ(Feed("V\\0\\\\\r"), "*\r\n*V\\00\\\\f4\r\n");
    EXPECT_EQ(Feed("Q\\\\\r"), "*V\\00\\\\f4\r\n");
    EXPECT_EQ(processor.Dispatch("Q\\\\", nullptr, false), 0x4191);
}

} // namespace

namespace {

// UTF-16LE bytes of a byte text (each byte as its ANSI code page character).
std::string Wide(const std::string& bytes)
{
    std::string wide;
    for (char c : bytes) {
        wide.push_back(c);
        wide.push_back('\0');
    }
    return wide;
}

TEST_F(CommandProcessTest, UnicodeConnectionsCarryUtf16)
{
    processor.SetUnicodeIO(true);
    EXPECT_EQ(Feed(Wide("V\\0\\\\\r")), Wide("*\r\n*V\\00\\\\f4\r\n"));
    // An odd number of bytes leaves the last character incomplete.
    const std::string command = Wide("Y\\9\\\\a7\r");
    EXPECT_EQ(Feed(command.substr(0, 5)), "");
    EXPECT_EQ(Feed(command.substr(5)), Wide("0000400b\r\n"));
    // A backspace removes the character before it; a line feed is dropped.
    mainFrame.readableMessages = {"12"};
    EXPECT_EQ(Feed(Wide("Y\\123\b") + std::string("\xF8\0", 2) + Wide("\\\\\n\r")), Wide("*\r\n"));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"read 12 fb1"}));
    EXPECT_EQ(Feed(Wide(std::string(CCommandBuffer::kCapacity, 'x')) + Wide("V\\0\\\\\r")),
              Wide("00004130\r\n*\r\n*V\\00\\\\f4\r\n"));
}

// UTF-16LE bytes of UTF-16 text.
std::string Utf16Bytes(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

TEST_F(CommandProcessTest, UnicodeChecksumsSumTheCharactersLowBytes)
{
    processor.SetUnicodeIO(true);
    // Greek and Hebrew text: the characters' low bytes sum to 0x9d; the
    // code-page bytes the handlers read ('?' for both scripts) to 0x82. A
    // frame that passes reaches the dispatcher, which knows no Z command.
    const std::u16string command = u"Z\\\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 "
                                   u"\u05e9\u05dc\u05d5\u05dd\\\\";
    struct Case
    {
        const char16_t* checksum;
        const char* reply;
    };
    const Case cases[] = {{u"9d", "00004192\r\n"}, {u"9D", "00004192\r\n"}, {u"82", "0000400b\r\n"}};
    for (const Case& c : cases)
        EXPECT_EQ(Feed(Utf16Bytes(command + c.checksum + u"\r")), Wide(c.reply)) << Wide(c.reply);
}

TEST_F(CommandProcessTest, AUnicodeMachineIdIsReadToItsHundredAndSixtiethCharacter)
{
    processor.SetMachineCode(3);
    mainFrame.readableMessages = {"12"};
    // A machine ID of 100 digits ending in 3: a byte connection reads its
    // first 80 (all zeros), a Unicode connection all of them.
    const std::string id = std::string(99, '0') + "3";
    const std::string command = "y\\" + id + "\\12\xF8\\\\\r";
    EXPECT_EQ(Feed(command), "00004193\r\n");
    processor.SetUnicodeIO(true);
    EXPECT_EQ(Feed(Wide(command)), Wide("*\r\n"));
    const std::string tooLong = "y\\" + std::string(160, '0') + "3\\12\xF8\\\\\r";
    EXPECT_EQ(Feed(Wide(tooLong)), Wide("00004193\r\n")) << "the 161st character is not read";
}

} // namespace

namespace {

TEST_F(CommandProcessTest, CommandTextIsLoggedAsTextNeverAsAFormat)
{
    orvia::test::LogCapture log;
    EXPECT_EQ(Feed("Z\\%s%n%x%s\\\\\r"), "00004192\r\n");
    EXPECT_EQ(log.Count("VLCommand", "Z\\%s%n%x%s\\\\"), 1u);
}

} // namespace

namespace {

// A command from automation is answered on no connection: neither its
// acknowledgement nor a repeat of the last transmission goes out.
TEST_F(CommandProcessTest, CommandsFromAutomationAreAnsweredNowhere)
{
    const std::string refusal = Feed("Z\\x\\\\\r");
    EXPECT_EQ(Feed("Q\\\\\r"), refusal) << "a port's repeat of its last transmission";
    RecordingConnection automation;
    EXPECT_EQ(processor.Dispatch("Q\\\\\r\n", &automation, true), 0);
    EXPECT_EQ(processor.Dispatch("Z\\x\\\\\r\n", &automation, true), 0x4192);
    EXPECT_EQ(automation.Take(), "");
}

// The status events a command fires: every command its own text; a port's
// command that succeeds the completion "*" (and the V reply), one from
// automation nothing more; an error fires its text either way.
TEST_F(CommandProcessTest, OnlyAPortsCommandFiresItsCompletion)
{
    const std::string vZero = "V\\0\\\\\r\n";
    const std::string refused = "Z\\x\\\\\r\n";
    const std::string refusal = std::string("Vexlan Error 00004192 : ") + orvia::vexlan::ErrorText(orvia::vexlan::kInvalidOperation);
    RecordingConnection automation;
    const struct
    {
        const char* what;
        std::string command;
        IVLConnection* on;
        bool fromAutomation;
        std::vector<std::string> fired;
    } cases[] = {
        {"a port's V\\0", vZero, &connection, false, {vZero, "*", "*V\\00\\\\"}},
        {"automation's V\\0", vZero, &automation, true, {vZero}},
        {"a port's error", refused, &connection, false, {refused, refusal}},
        {"automation's error", refused, &automation, true, {refused, refusal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mainFrame.TakeFiredStatuses();
        processor.Dispatch(c.command, c.on, c.fromAutomation);
        EXPECT_EQ(mainFrame.TakeFiredStatuses(), c.fired);
    }
    EXPECT_EQ(automation.Take(), "");
}

} // namespace
