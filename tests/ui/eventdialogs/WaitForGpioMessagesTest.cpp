// The GPI wait dialog's messages: which GPI number each one carries (GPI 1
// on WM_USER+508 up to GPI 64 on WM_USER+571, the manager's hand-on on
// WM_USER+602; a non-zero lParam always wins), and that only the awaited
// pin's number ends the wait.

#include "ui/eventdialogs/DialogWaitForLEGpio.h"

#include "events/gpi/GPIPin.h"
#include "platform/messaging/WindowMessages.h"

#include "support/WidgetApplication.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace wait_for_gpio_messages_test {

constexpr uint32_t kWmUser = 0x400;

TEST(WaitForGpioMessages, EachMessageCarriesItsGpiNumber)
{
    struct Case
    {
        const char* what;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        int32_t number;
    };
    const Case cases[] = {
        {"GPI 1", kWmUser + 508, 0, 0, 1},
        {"GPI 64", kWmUser + 571, 0, 0, 64},
        {"lParam wins over the message", kWmUser + 510, 0, 7, 7},
        {"hand-on by wParam", kWmUser + 602, 1531 + 12, 0, 12},
        {"hand-on: lParam wins over wParam", kWmUser + 602, 1531 + 12, 40, 40},
        {"hand-on without a number", kWmUser + 602, 0, 0, 0},
        {"past the range", kWmUser + 572, 0, 5, 0},
        {"before the range", kWmUser + 507, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDialogWaitForLEGpio::GpiNumberOf(c.message, c.wParam, c.lParam), c.number) << c.what;
    EXPECT_EQ(orvia::msg::UWM_GPI_WAIT_INPUT, kWmUser + 602);
}

TEST(WaitForGpioMessages, OnlyTheAwaitedPinEndsTheWait)
{
    orvia::test::WidgetApplication();
    CGPIPin pin;
    pin.number = 3;
    CDialogWaitForLEGpio dialog;
    dialog.SetPin(pin);
    EXPECT_TRUE(dialog.Label()->text().isEmpty()) << "a pin of no device";
    EXPECT_EQ(dialog.OnGpiMessage(kWmUser + 602, 0, 4), 0) << "another pin: the manager goes on";
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.OnGpiMessage(kWmUser + 510, 0, 0), 1) << "WM_USER+510 is GPI 3";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace wait_for_gpio_messages_test
