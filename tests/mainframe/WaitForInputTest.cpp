// The main frame's waits for the operator, as a run's thread sends them:
// the four wait messages are answered alike; lParam 0 is a key wait whose
// answer is the pause dialog's (1 go on, 2 abort; 1 at once without a
// dialog); a pin goes to the GPI manager and the answer is 0 however the
// wait ended, without the key dialog.

#include "mainframe/MainFrameTestSupport.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "mainframe/ports/KeyPauseDialog.h"
#include "platform/messaging/WindowMessages.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class AnsweringKeyPause : public IKeyPauseDialog
{
public:
    int32_t WaitForKey() override
    {
        ++asked;
        return answer;
    }
    int32_t answer = kResume;
    int asked = 0;
};

class WaitForInputTest : public MainFrameTest
{
};

constexpr uint32_t kWaitMessages[] = {msg::UWM_WAIT_ON_UI, msg::UWM_WAIT_ON_UI_2, msg::UWM_WAIT_ON_UI_3,
                                      msg::UWM_WAIT_ON_UI_4};

TEST_F(WaitForInputTest, AKeyWaitAnswersThePauseDialogsResultOnEveryWaitMessage)
{
    EXPECT_EQ(msg::UWM_WAIT_ON_UI_4, msg::UWM_WAIT_ON_UI + 3);
    for (const uint32_t message : kWaitMessages)
        EXPECT_EQ(Send(message, 0, 0), IKeyPauseDialog::kResume) << "headless: goes on at once";

    AnsweringKeyPause pause;
    ScopedService<IKeyPauseDialog> pauseService(&pause);
    for (const int32_t answer : {IKeyPauseDialog::kResume, IKeyPauseDialog::kAbort}) {
        pause.answer = answer;
        for (const uint32_t message : kWaitMessages)
            EXPECT_EQ(Send(message, 77, 0), answer) << message << ": wParam is not read";
    }
    EXPECT_EQ(pause.asked, 8);
}

TEST_F(WaitForInputTest, APinWaitGoesToTheGpiManagerAndAnswersZero)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
    AnsweringKeyPause pause;
    pause.answer = IKeyPauseDialog::kAbort;
    ScopedService<IKeyPauseDialog> pauseService(&pause);
    events::SimulatedGpiBoard board;
    board.AddGenericDevice({8, 4, {4, 4}});
    CDialogLEGpioMgr gpis(&board, nullptr);
    const CGPIPin* pin = gpis.FindPin(2);
    ASSERT_NE(pin, nullptr);

    EXPECT_EQ(Send(msg::UWM_WAIT_ON_UI, 0, reinterpret_cast<intptr_t>(pin)), 0) << "no GPI manager";
    ScopedService<CDialogLEGpioMgr> gpiService(&gpis);
    for (const uint32_t message : kWaitMessages)
        EXPECT_EQ(Send(message, 0, reinterpret_cast<intptr_t>(pin)), 0) << message;
    EXPECT_EQ(pause.asked, 0) << "a pin wait is no key wait";
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
}

} // namespace
} // namespace orvia::test
