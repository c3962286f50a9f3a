// The recall keypad on a serial port: key bytes in, display lines out.

#include "remote/RemoteTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "remote/RecallKeypad.h"
#include "remote/VLCmdProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::test::FakeRemoteFrameBuffers;
using orvia::test::FakeRemoteMainFrame;
using orvia::test::RecordingConnection;

std::string Line(int line, const std::string& text)
{
    return std::string{'\xFE', '\x47', '\x01', static_cast<char>(line)} + text;
}

class RecallKeypadTest : public ::testing::Test
{
protected:
    // The display bytes of a run of keys.
    std::string Keys(const std::string& keys)
    {
        for (char key : keys)
            keypad.OnKey(key);
        return display.Take();
    }

    FakeRemoteMainFrame mainFrame;
    FakeRemoteFrameBuffers frameBuffers;
    orvia::ScopedService<orvia::IRemoteMainFrame> mainFrameSlot{&mainFrame};
    orvia::ScopedService<orvia::IRemoteFrameBuffers> frameBuffersSlot{&frameBuffers};
    CVLCmdProcess processor;
    RecordingConnection display;
    CRecallKeypad keypad{processor, display};
};

TEST_F(RecallKeypadTest, DigitsShowTheNumberAndCSwitchesFrameBuffers)
{
    EXPECT_EQ(Keys("123"), Line(1, "FB:1    MSG:1       ") + Line(1, "FB:1    MSG:12      ") + Line(1, "FB:1    MSG:123     "));
    EXPECT_EQ(Keys("C"), Line(1, "FB:2    MSG:123     "));
    mainFrame.TakeCalls();
    EXPECT_EQ(Keys("C"), Line(1, "FB:1    MSG:123     "));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"215(0,0)", "163(1,0)"}));
}

TEST_F(RecallKeypadTest, NumberBeyondEightDigitsStartsAgain)
{
    Keys("99999999");
    EXPECT_EQ(keypad.Number(), 99999999);
    Keys("9");
    EXPECT_EQ(keypad.Number(), 0);
}

TEST_F(RecallKeypadTest, PlayKeyOnAMissingMessageKeepsTheNumber)
{
    Keys("42");
    mainFrame.playSucceeds = false;
    EXPECT_EQ(Keys("H"), Line(2, "Invalid Message     "));
    EXPECT_EQ(keypad.Number(), 42);
    mainFrame.playSucceeds = true;
    // The next key clears the error first.
    EXPECT_EQ(Keys("H"), Line(2, "                    ") + Line(1, "FB:1    MSG:43      "));
    // After a play the next digit starts a new number.
    EXPECT_EQ(Keys("7"), Line(1, "FB:1    MSG:7       "));
}

TEST_F(RecallKeypadTest, TakeAndAirKeys)
{
    mainFrame.TakeCalls();
    Keys("B");
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"215(0,0)", "cmd 1543"}));
    EXPECT_EQ(Keys("I"), Line(1, "FB:1*   MSG:0       "));
    EXPECT_EQ(mainFrame.TakeCalls(), (std::vector<std::string>{"215(0,0)", "171(0,0)"}));
}

TEST_F(RecallKeypadTest, StartShowsInitializing)
{
    keypad.Begin();
    EXPECT_EQ(display.Take(), Line(1, std::string(20, ' ')) + Line(2, std::string(20, ' ')) +
                                  Line(2, "Initializing...     ") + Line(1, "FB:1    MSG:0       "));
}

} // namespace
