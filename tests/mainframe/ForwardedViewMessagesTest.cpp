// The messages the main frame passes on to the active canvas view: each is
// sent on with its number, parameters and attachment unchanged and the
// view's result is answered; the view's frame is brought forward first for
// all but the template-update request (+600) and entry (+625). Without a
// canvas view the answer is 0 and nothing is sent. The remote interface's
// update records stay the main frame's own.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/HeadlessCanvasView.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/services/ServiceSlot.h"
#include "remote/ports/RemoteMainFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

using ForwardedViewMessagesTest = MainFrameTest;

// The canvas view, noting what reaches its window.
class NotedMessageView : public CHeadlessCanvasView
{
public:
    struct Received
    {
        uint32_t message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        std::string attached;
        bool activatedBefore = false;
    };
    void ActivateFrame() override { ++activations; }
    intptr_t SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                             std::unique_ptr<MessagePayload> payload) override
    {
        const std::string* text = PayloadValue<std::string>(payload.get());
        received.push_back({message, wParam, lParam, text ? *text : std::string(), activations > handled});
        handled = activations;
        return static_cast<intptr_t>(message) + 7;
    }
    std::vector<Received> received;
    int activations = 0;
    int handled = 0;
};

TEST_F(ForwardedViewMessagesTest, EachGoesToTheCanvasViewUnchangedAndItsAnswerComesBack)
{
    NotedMessageView view;
    ScopedService<ICanvasView> viewService(&view);
    struct Case
    {
        uint32_t offset;
        bool activates;
    };
    const Case cases[] = {
        {100, true}, {103, true}, {104, true}, {119, true}, {120, true}, {142, true},
        {231, true}, {232, true}, {233, true}, {234, true}, {600, false}, {625, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const uint32_t message = WM_USER + c.offset;
        view.received.clear();
        const int before = view.activations;
        EXPECT_EQ(Send(message, 11, -3, MakePayload<std::string>("attached")), static_cast<intptr_t>(message) + 7);
        ASSERT_EQ(view.received.size(), 1u);
        EXPECT_EQ(view.received[0].message, message);
        EXPECT_EQ(view.received[0].wParam, 11u);
        EXPECT_EQ(view.received[0].lParam, -3);
        EXPECT_EQ(view.received[0].attached, "attached");
        EXPECT_EQ(view.activations - before, c.activates ? 1 : 0);
        EXPECT_EQ(view.received[0].activatedBefore, c.activates) << "the frame comes forward before the send";
    }
}

TEST_F(ForwardedViewMessagesTest, WithoutACanvasViewTheAnswerIsZero)
{
    for (const uint32_t offset : {100u, 103u, 142u, 232u, 600u, 625u}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(Send(WM_USER + offset, 1, 2), 0);
    }
}

TEST_F(ForwardedViewMessagesTest, TheRemoteInterfacesUpdateRecordsStayTheMainFramesOwn)
{
    NotedMessageView view;
    ScopedService<ICanvasView> viewService(&view);
    RemoteTextUpdate update;
    update.target = "*";
    update.field = 1;
    update.mode = 'B';
    Send(msg::UWM_UPDATE_BITMAP, 0, 0, MakePayload<RemoteTextUpdate>(update));
    EXPECT_TRUE(view.received.empty());
    EXPECT_EQ(view.activations, 0);
}

} // namespace
} // namespace orvia::test
