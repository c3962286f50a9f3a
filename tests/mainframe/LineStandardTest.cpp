// The canvas's line standard as senders ask it (UWM_QUERY_LINE_STANDARD):
// 486 lines, or 576 for a canvas taller than 486.

#include "mainframe/MainFrameTestSupport.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using LineStandardTest = MainFrameTest;

TEST_F(LineStandardTest, TheCanvasHeightGivesTheLineStandard)
{
    const struct
    {
        int32_t width, height, lines;
    } cases[] = {{720, 486, 486}, {720, 480, 486}, {720, 487, 576}, {720, 576, 576}, {1920, 1080, 576}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        frame->SetCanvasResolution(c.width, c.height);
        int32_t lines = 0;
        EXPECT_EQ(Send(msg::UWM_QUERY_LINE_STANDARD, 0, 0,
                       MakePayload<CMainFrame::LineStandardQuery>(CMainFrame::LineStandardQuery{&lines})),
                  1);
        EXPECT_EQ(lines, c.lines);
    }
    EXPECT_EQ(Send(msg::UWM_QUERY_LINE_STANDARD, 0, 0), 0) << "no record";
    EXPECT_EQ(Send(msg::UWM_QUERY_LINE_STANDARD, 0, 0, MakePayload<CMainFrame::LineStandardQuery>()), 0)
        << "a record without its field";
}

} // namespace
} // namespace orvia::test
