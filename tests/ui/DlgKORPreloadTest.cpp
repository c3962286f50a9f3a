// The message preload time dialog: it opens with the preload in its time
// code at the output's rate (or the control's own for a rate of 0) beside
// the output's least preload, OK takes the edited frames whatever the
// minimum says, Cancel leaves the value; the canvas view's service runs it
// for the view's command and hands back only a confirmed value.

#include "ui/DlgKORPreload.h"
#include "ui/PreloadTimeDialog.h"
#include "ui/controls/TimeCode.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

orvia::ui::CTimeCode* TimeCodeOf(const CDlgKORPreload& dialog)
{
    return dialog.findChild<orvia::ui::CTimeCode*>();
}

QString MinimumOf(const CDlgKORPreload& dialog)
{
    const auto* field = dialog.findChild<QLineEdit*>();
    return field && field->isReadOnly() ? field->text() : QString();
}

TEST(DlgKORPreload, OpensWithThePreloadAtTheOutputsRateAndOkTakesTheEditedFrames)
{
    orvia::test::WidgetApplication();
    struct Case
    {
        float rate;
        float shownRate;
    };
    CDlgKORPreload untouched(nullptr);
    const float ownRate = TimeCodeOf(untouched)->GetFrameRate();
    const Case cases[] = {{25.0f, 25.0f}, {59.94f, 59.94f}, {0.0f, ownRate}};
    for (const Case& c : cases) {
        CDlgKORPreload dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Message Preload Time"));
        dialog.SetFrameRate(c.rate);
        dialog.SetMinimumPreload(4);
        dialog.SetPreload(50);
        dialog.OnInitDialog();
        EXPECT_FLOAT_EQ(TimeCodeOf(dialog)->GetFrameRate(), c.shownRate) << c.rate;
        EXPECT_EQ(TimeCodeOf(dialog)->GetFrames(), 50) << c.rate;
        EXPECT_EQ(MinimumOf(dialog), QStringLiteral("4 frames"));
        TimeCodeOf(dialog)->SetFrames(3);
        dialog.accept();
        EXPECT_EQ(dialog.GetPreload(), 3) << "below the minimum is taken";
    }
    CDlgKORPreload cancelled(nullptr);
    cancelled.SetPreload(12);
    cancelled.OnInitDialog();
    TimeCodeOf(cancelled)->SetFrames(80);
    cancelled.reject();
    EXPECT_EQ(cancelled.GetPreload(), 12);
}

// The operator's answer to the dialog the service opens: the edited frames
// and whether they are confirmed.
void AnswerPreloadDialog(int32_t frames, bool confirm, QString* minimum)
{
    QTimer::singleShot(0, [frames, confirm, minimum] {
        CDlgKORPreload* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* open = dynamic_cast<CDlgKORPreload*>(widget); open && open->isVisible())
                dialog = open;
        }
        ASSERT_NE(dialog, nullptr);
        *minimum = MinimumOf(*dialog);
        TimeCodeOf(*dialog)->SetFrames(frames);
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
}

TEST(PreloadTimeDialog, HandsBackOnlyAConfirmedValue)
{
    orvia::test::WidgetApplication();
    orvia::CPreloadTimeDialog service(nullptr);
    QString minimum;
    int32_t preload = 30;
    AnswerPreloadDialog(40, true, &minimum);
    EXPECT_TRUE(service.EditPreload(30.0f, 0, &preload));
    EXPECT_EQ(preload, 40);
    EXPECT_EQ(minimum, QStringLiteral("0 frames"));
    AnswerPreloadDialog(99, false, &minimum);
    EXPECT_FALSE(service.EditPreload(30.0f, 0, &preload));
    EXPECT_EQ(preload, 40);
    EXPECT_FALSE(service.EditPreload(30.0f, 0, nullptr));
}

} // namespace
