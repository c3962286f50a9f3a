// The program's table of message numbers: every number once, under one
// name, with the numbers logs, scripts and plug-ins quote.

#include "platform/messaging/WindowMessages.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace orvia::test {
namespace {

using namespace orvia::msg;

TEST(WindowMessages, NoTwoRowsShareANumberOrAName)
{
    std::set<uint32_t> numbers;
    std::set<std::string_view> names;
    for (const MessageInfo& row : MessageTable()) {
        EXPECT_TRUE(numbers.insert(row.number).second) << "number " << row.number << " twice (" << row.name << ")";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        EXPECT_EQ(MessageName(row.number), row.name);
        // The program's own messages are private (WM_USER + n) or
        // application-wide (WM_APP + n); the framework's keep theirs.
        if (row.name.substr(0, 4) == "UWM_") {
            EXPECT_GE(row.number, WM_USER) << row.name;
        } else {
            EXPECT_LT(row.number, WM_USER) << row.name;
        }
        EXPECT_LT(row.number, kFirstRegisteredMessage) << row.name;
    }
    EXPECT_TRUE(MessageName(WM_USER).empty());
}

// The numbers the remote interface, the playlists and the outputs' reports
// are known by.
TEST(WindowMessages, KeepTheNumbersOthersQuote)
{
    const std::map<uint32_t, uint32_t> pinned = {
        {UWM_READ_MESSAGE, WM_USER + 101},        {UWM_PLAY, WM_USER + 117},
        {UWM_EXTERNAL_UPDATE, WM_USER + 122},     {UWM_REMOTE_READ, WM_USER + 161},
        {UWM_SELECT_FRAMEBUFFER, WM_USER + 163},  {UWM_REMOTE_BUSY, WM_USER + 581},
        {UWM_PLAY_ENDED, WM_USER + 586},          {UWM_FRAMEBUFFER_VIEW_UPDATE, WM_USER + 587},
        {UWM_STOP_FRAMEBUFFER, WM_USER + 611},    {UWM_CANVAS_PLAY, WM_USER + 155},
        {UWM_ANNOUNCE_FRAME_RATE, WM_APP + 0x70}, {UWM_SOCKET_CLOSED, 0x8073u},
        {WM_COMMAND, 0x0111u},
        {WM_SETMESSAGESTRING, 0x0362u},
    };
    for (const auto& [number, expected] : pinned)
        EXPECT_EQ(number, expected) << MessageName(number);
}

} // namespace
} // namespace orvia::test
