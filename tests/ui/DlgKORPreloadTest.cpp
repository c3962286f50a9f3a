// The message preload time dialog: it opens with the preload in its time
// code at the output's rate (or the control's own for a rate of 0) beside
// the output's least preload, OK takes the edited frames whatever the
// minimum says, Cancel leaves the value; the canvas view's service runs it
// for the view's command and hands back only a confirmed value.

#include "ui/DlgKORPreload.h"
#include "ui/PreloadTimeDialog.h"
#include "ui/controls/TimeCode.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(DlgKORPreload, OpensWithThePreloadAtTheOutputsRateAndOkTakesTheEditedFrames)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        float rate;
        float shownRate;
    };
    CDlgKORPreload untouched(nullptr);
    const float ownRate = untouched.TimeCode()->GetFrameRate();
    const Case cases[] = {{25.0f, 25.0f}, {59.94f, 59.94f}, {0.0f, ownRate}};
    for (const Case& c : cases) {
        CDlgKORPreload dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Message Preload Time"));
        dialog.SetFrameRate(c.rate);
        dialog.SetMinimumPreload(4);
        dialog.SetPreload(50);
        dialog.OnInitDialog();
        EXPECT_FLOAT_EQ(dialog.TimeCode()->GetFrameRate(), c.shownRate) << c.rate;
        EXPECT_EQ(dialog.TimeCode()->GetFrames(), 50) << c.rate;
        EXPECT_EQ(dialog.MinimumText(), QStringLiteral("4 frames"));
        dialog.TimeCode()->SetFrames(3);
        dialog.accept();
        EXPECT_EQ(dialog.GetPreload(), 3) << "below the minimum is taken";
    }
    CDlgKORPreload cancelled(nullptr);
    cancelled.SetPreload(12);
    cancelled.OnInitDialog();
    cancelled.TimeCode()->SetFrames(80);
    cancelled.reject();
    EXPECT_EQ(cancelled.GetPreload(), 12);
}

TEST(PreloadTimeDialog, HandsBackOnlyAConfirmedValue)
{
    orvia::test::WidgetApplication();
    orvia::CPreloadTimeDialog service(nullptr);
    int32_t minimumShown = -1;
    service.SetAnswer([&](CDlgKORPreload& dialog) {
        minimumShown = dialog.MinimumText() == QStringLiteral("0 frames") ? 0 : -1;
        dialog.TimeCode()->SetFrames(dialog.TimeCode()->GetFrames() + 10);
        return true;
    });
    int32_t preload = 30;
    EXPECT_TRUE(service.EditPreload(30.0f, 0, &preload));
    EXPECT_EQ(preload, 40);
    EXPECT_EQ(minimumShown, 0);
    service.SetAnswer([](CDlgKORPreload& dialog) {
        dialog.TimeCode()->SetFrames(99);
        return false;
    });
    EXPECT_FALSE(service.EditPreload(30.0f, 0, &preload));
    EXPECT_EQ(preload, 40);
    EXPECT_FALSE(service.EditPreload(30.0f, 0, nullptr));
}

} // namespace
